#include "platform/win/Desktop.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>

namespace win {

QWidget* FindWindowByTitle(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isWindow() && widget->windowTitle().compare(title, Qt::CaseInsensitive) == 0)
            return widget;
    return nullptr;
}

void BringWindowToForeground(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
}

bool StartProgram(const QString& path, const QStringList& arguments, const QString& workingDirectory)
{
    if (path.isEmpty())
        return false;
    // startDetached with a program and a list runs the program itself (execve), never /bin/sh.
    return QProcess::startDetached(path, arguments, workingDirectory);
}

} // namespace win
