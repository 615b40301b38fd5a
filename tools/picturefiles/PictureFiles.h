#pragma once
// The whole of a build-time drawing tool, `<program> <output folder>`: the pictures
// are drawn offscreen and written as PNG files into the folder.
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace tools {

struct PictureFile {
    QString fileName;
    QImage image;
};

// Draws the pictures once the GUI is up (`what` names them in the error message) and
// writes them; returns the exit code: 0 written, 1 not written, 2 wrong usage.
int WritePictureFiles(int argc, char** argv, const char* what,
                      const std::function<std::vector<PictureFile>()>& draw);

} // namespace tools
