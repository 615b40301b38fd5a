/*
 * Makes the output folder if needed and saves the caller's pictures there one by one; the first
 * failed save ends the run, leaving earlier files in place.
 */
#include "tools/picturefiles/PictureFiles.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace tools {

int WritePictureFiles(int argc, char** argv, const char* what,
                      const std::function<std::vector<PictureFile>()>& draw)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    for (const PictureFile& picture : draw()) {
        if (!picture.image.save(out.filePath(picture.fileName))) {
            std::fprintf(stderr, "cannot write the %s into %s\n", what, argv[1]);
            return 1;
        }
    }
    return 0;
}

} // namespace tools
