// vq-file-update-autotest: VQ-File-Update's main() with the driver of
// UpdaterAutotest.h on it. Usage: vq-file-update-autotest --autotest-update VQ1|VQ2 FILE
#include "drivers/UpdaterAutotest.h"
#include "platform/vcl/Application.h"
#include "updater/UpdateSession.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[1], updater::kAutotestUpdateOption) != 0 ||
        (std::strcmp(argv[2], "VQ1") != 0 && std::strcmp(argv[2], "VQ2") != 0)) {
        std::fprintf(stderr, "usage: %s %s VQ1|VQ2 FILE\n", argv[0], updater::kAutotestUpdateOption);
        return 2;
    }
    QApplication qt(argc, argv);
    vcl::TApplication app;
    app.SetTitle(QStringLiteral("VQ-File-Update"));
    try {
        updater::UpdateSession session;
        updater::TForm1 window(session);
        updater::AutotestUpdate autotest(session, window, std::strcmp(argv[2], "VQ2") == 0 ? 2 : 1, argv[3]);
        window.Show();
        autotest.Start();
        app.Run();
        std::printf("autotest: %s\n", session.Closed() ? "stopped" : "still running");
        std::fflush(stdout);
        return int(session.ExitStatus());
    } catch (const std::exception& error) {
        app.ShowException(error);
        return 1;
    }
}
