// tonedesk-autotest: Tonedesk's main() with the driver of TonedeskAutotest.h on it.
#include "drivers/TonedeskAutotest.h"
#include "platform/vcl/Application.h"
#include "tonedesk/Program.h"

#include <QApplication>

#include <exception>

// Declaration order matters: the driver is destroyed first, while the program it refers to and the
// application it detaches from still exist. The exit code is read before that, once Run has
// returned.
int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    vcl::TApplication app;
    app.SetTitle(QStringLiteral("Tonedesk"));
    try {
        tonedesk::Program program;
        tonedesk::AutotestConnect autotest(program);
        autotest.Start();
        program.Run();
        return autotest.ExitCode();
    } catch (const std::exception& error) {
        app.ShowException(error);
        return 1;
    }
}
