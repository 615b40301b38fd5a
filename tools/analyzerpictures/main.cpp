// Draws the analyzer's pictures and writes them as PNG files into the folder given
// on the command line; the build compiles them into the program, and a person can
// look at them there.
#include "pictures/Pictures.h"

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
    const bool ok = sonoview::drawAnalyzerIcon().save(out.filePath(QStringLiteral("rta.png")))
                    && sonoview::drawMakerLogo().save(out.filePath(QStringLiteral("zel.png")));
    if (!ok)
        std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
    return ok ? 0 : 1;
}
