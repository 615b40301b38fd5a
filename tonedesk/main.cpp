// Tonedesk, the DSP tool: makes the program object (the device link, the setting
// model and the eight windows) and runs it.
#include "platform/vcl/Application.h"
#include "tonedesk/Autotest.h"
#include "tonedesk/Program.h"

#include <QApplication>

#include <cstring>
#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    vcl::TApplication app;
    app.SetTitle(QStringLiteral("Tonedesk"));
    try {
        tonedesk::Program program;
        std::unique_ptr<tonedesk::AutotestConnect> autotest;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], tonedesk::kAutotestConnectOption) == 0)
                autotest = std::make_unique<tonedesk::AutotestConnect>(program);
        }
        if (autotest)
            autotest->Start();
        program.Run();
        return autotest ? autotest->ExitCode() : 0;
    } catch (const std::exception& error) {
        // Shown like any exception, and the program ends with a failure status.
        app.ShowException(error);
        return 1;
    }
}
