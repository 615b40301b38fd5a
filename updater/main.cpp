// VQ-File-Update: programs a processor with one program file (and its companion)
// chosen by the user, then ends.
#include "platform/vcl/Application.h"
#include "updater/UpdateSession.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    vcl::TApplication app;
    app.SetTitle(QStringLiteral("VQ-File-Update"));
    try {
        updater::UpdateSession session;
        updater::TForm1 window(session);
        window.Show();
        app.Run();
        // A run that did not program what was asked ends with a status that says why.
        return int(session.ExitStatus());
    } catch (const std::exception& error) {
        app.ShowException(error);
        return 1;
    }
}
