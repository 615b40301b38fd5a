#include "platform/vcl/Screenshot.h"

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

} // namespace vcl
