// VQ-File-Update: programs a processor with one program file (and its companion)
// chosen by the user, then ends.
#include "platform/vcl/Application.h"
#include "updater/Autotest.h"
#include "updater/UpdateSession.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    vcl::TApplication app;
    app.SetTitle(QStringLiteral("VQ-File-Update"));
    try {
        updater::UpdateSession session;
        updater::TForm1 window(session);
        std::unique_ptr<updater::AutotestUpdate> autotest;
        for (int i = 1; i + 2 < argc; ++i) {
            if (std::strcmp(argv[i], updater::kAutotestUpdateOption) == 0)
                autotest = std::make_unique<updater::AutotestUpdate>(
                    session, window, std::strcmp(argv[i + 1], "VQ2") == 0 ? 2 : 1, argv[i + 2]);
        }
        window.Show();
        if (autotest)
            autotest->Start();
        app.Run();
        if (autotest) {
            std::printf("autotest: %s\n", session.Closed() ? "stopped" : "still running");
            std::fflush(stdout);
        }
        // A failed update ends with a failure status, so scripts can tell.
        const updater::UpdateOutcome outcome = session.Outcome();
        const bool failed = outcome == updater::UpdateOutcome::WriteFailed ||
                            outcome == updater::UpdateOutcome::Missing || outcome == updater::UpdateOutcome::Unusable;
        return failed ? 1 : 0;
    } catch (const std::exception& error) {
        app.ShowException(error);
        return 1;
    }
}
