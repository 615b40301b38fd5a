/*
 * Renders widgets into images and writes them as PNG files. SaveShownWindowsPng walks the
 * application's top-level widgets, skips the hidden ones and passes the rest through SaveWidgetPng
 * to GrabWidget. A picture that can't be saved is left out of the returned list.
 */
#include "platform/vcl/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace vcl {

QImage GrabWidget(QWidget& widget)
{
    if (!widget.testAttribute(Qt::WA_WState_Polished))
        widget.ensurePolished();
    QImage image = widget.grab().toImage();
    image.setDevicePixelRatio(1.0);
    return image;
}

bool SaveWidgetPng(QWidget& widget, const QString& path)
{
    return GrabWidget(widget).save(path, "PNG");
}

QStringList SaveShownWindowsPng(const QString& folder)
{
    QStringList written;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QString name = window->windowTitle().isEmpty() ? QStringLiteral("window") : window->windowTitle();
        // The title "Log: a/b" becomes "Log_ a_b".
        for (QChar& c : name)
            if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char(' '))
                c = QLatin1Char('_');
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (SaveWidgetPng(*window, path))
            written << path;
    }
    return written;
}

} // namespace vcl
