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
    // The window is closed and nothing is left to save. After an abandoned start of a
    // capture, or while the first contact with Qt's audio still waits, the process ends
    // here, without Qt's teardown: a thread still waits in Qt's PulseAudio code, and
    // freeing that code's main loop would abort or wait for ever.
    return sonoview::leaveProcess(result);
}
