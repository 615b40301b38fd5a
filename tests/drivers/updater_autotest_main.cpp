// vq-file-update-autotest: VQ-File-Update's main() with the driver of
// UpdaterAutotest.h on it.
// Usage: vq-file-update-autotest --autotest-update VQ1|VQ2 FILE [--autotest-deadline-ms=N]
#include "drivers/UpdaterAutotest.h"
#include "platform/vcl/Application.h"
#include "updater/UpdateSession.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

// Checks the arguments before any Qt object exists and returns 2 for wrong usage, apart from the 1
// of an exception.
int main(int argc, char** argv)
{
    const size_t deadlinePrefix = std::strlen(updater::kAutotestDeadlineOption);
    // argc includes the program name, so 4 means no deadline option and 5 means one, which must
    // come last.
    if ((argc != 4 && argc != 5) || std::strcmp(argv[1], updater::kAutotestUpdateOption) != 0 ||
        (std::strcmp(argv[2], "VQ1") != 0 && std::strcmp(argv[2], "VQ2") != 0) ||
        (argc == 5 && std::strncmp(argv[4], updater::kAutotestDeadlineOption, deadlinePrefix) != 0)) {
        std::fprintf(stderr, "usage: %s %s VQ1|VQ2 FILE [%sN]\n", argv[0], updater::kAutotestUpdateOption,
                     updater::kAutotestDeadlineOption);
        return 2;
    }
    // Reads the number just past the prefix: "--autotest-deadline-ms=5000" gives 5000. Text
    // without leading digits gives 0, which fires the deadline as soon as the loop runs.
    const int deadlineMs = argc == 5 ? std::atoi(argv[4] + deadlinePrefix) : updater::AutotestUpdate::kDeadlineMs;
    QApplication qt(argc, argv);
    vcl::TApplication app;
    app.SetTitle(QStringLiteral("VQ-File-Update"));
    try {
        updater::UpdateSession session;
        updater::TForm1 window(session);
        // The check above left only VQ1 and VQ2, so whatever is not VQ2 is type 1.
        updater::AutotestUpdate autotest(session, window, std::strcmp(argv[2], "VQ2") == 0 ? 2 : 1, argv[3],
                                         deadlineMs);
        window.Show();
        autotest.Start();
        app.Run();
        std::printf("autotest: %s\n", session.Closed() ? "stopped" : "still running");
        std::fflush(stdout);
        return int(session.ExitStatus());
    } catch (const std::exception& error) {
        // app lives outside the try block, so it can still show the error after the session,
        // window and driver have been unwound.
        app.ShowException(error);
        return 1;
    }
}
