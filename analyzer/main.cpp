// Sonoview, the real-time analyzer: one window; a capture starts on a thread of its
// own (capture/AudioInput.h).
#include "capture/AudioInput.h"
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
    // The window is closed and nothing is left to save. The process ends here, without
    // Qt's teardown of its audio engines, which PulseAudio may abort (see leaveProcess).
    return sonoview::leaveProcess(result);
}
