// Draws the analyzer's pictures and writes them as PNG files into the folder given
// on the command line; the analyzer's build compiles them into the program, and a
// person can look at them there.
#include "pictures/Pictures.h"
#include "tools/picturefiles/PictureFiles.h"

int main(int argc, char** argv)
{
    return tools::WritePictureFiles(argc, argv, "pictures", [] {
        return std::vector<tools::PictureFile>{
            {QStringLiteral("rta.png"), sonoview::drawAnalyzerIcon()},
            {QStringLiteral("zel.png"), sonoview::drawMakerLogo()},
        };
    });
}
