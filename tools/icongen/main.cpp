// Draws the menu icons of Tonedesk and VQ-File-Update (256 x 256 PNG) into the
// folder given on the command line, from the pictures their windows show: the
// maker's picture and the updater's picture. The install puts them into the
// desktop's icon theme; Sonoview's icon is the analyzer's own window icon.
#include "devicelink/pictures/MakerPicture.h"
#include "tools/picturefiles/PictureFiles.h"
#include "updater/UpdaterPicture.h"

int main(int argc, char** argv)
{
    return tools::WritePictureFiles(argc, argv, "icons", [] {
        constexpr int kSize = 256;
        return std::vector<tools::PictureFile>{
            {QStringLiteral("veltrona-tonedesk.png"), devicelink::DrawMakerPicture(kSize, kSize)},
            {QStringLiteral("veltrona-vq-file-update.png"), updater::DrawUpdaterPicture(kSize, kSize)},
        };
    });
}
