// Tonedesk, the DSP tool: makes the program object (the device link, the setting
// model and the eight windows) and runs it.
#include "platform/vcl/Application.h"
#include "tonedesk/Program.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    vcl::TApplication app;
    app.SetTitle(QStringLiteral("Tonedesk"));
    try {
        tonedesk::Program program;
        program.Run();
        return program.ExitStatus();
    } catch (const std::exception& error) {
        // Shown like any exception, and the program ends with a failure status.
        app.ShowException(error);
        return 1;
    }
}
