// Sonoview, the real-time analyzer: one window, one thread.
#include "window/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int result = 0;
    {
        MainWindow window;
        window.show();
        window.installStartShortcut();
        result = app.exec();
    }
    return result;
}
