// Draws the menu icons of Tonedesk and VQ-File-Update (256 x 256 PNG) into the
// folder given on the command line, from the pictures their windows show: the
// maker's picture and the updater's picture. The install puts them into the
// desktop's icon theme; Sonoview's icon is the analyzer's own window icon.
#include "devicelink/pictures/MakerPicture.h"
#include "updater/UpdaterPicture.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    constexpr int kSize = 256;
    const bool ok =
        devicelink::DrawMakerPicture(kSize, kSize).save(out.filePath(QStringLiteral("veltrona-tonedesk.png"))) &&
        updater::DrawUpdaterPicture(kSize, kSize)
            .save(out.filePath(QStringLiteral("veltrona-vq-file-update.png")));
    if (!ok)
        std::fprintf(stderr, "cannot write the icons into %s\n", argv[1]);
    return ok ? 0 : 1;
}
