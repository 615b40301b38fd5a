// Writes every picture of the panels, the connect window and the updater as PNG,
// and one contact sheet per form (each picture framed, with its name and size), for
// a person to review. Usage: picturedump <output folder>
#include "devicelink/pictures/MakerPicture.h"
#include "updater/UpdaterPicture.h"
#include "panels/pictures/PictureCatalog.h"
#include "platform/vcl/FontFiles.h"
#include "tools/contactsheet/ContactSheet.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool WriteSet(const QDir& out, const QString& folder, const panels::pictures::PictureSet& set)
{
    out.mkpath(folder);
    for (const auto& [name, image] : set) {
        if (!image.save(out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "picturedump: cannot write %s/%s.png\n", qPrintable(folder), qPrintable(name));
            return false;
        }
    }
    return tools::ContactSheet(folder, {set.begin(), set.end()}).save(out.filePath(folder + QStringLiteral("-sheet.png")));
}

} // namespace

int main(int argc, char** argv)
{
    // Everything is drawn into images: no display is needed unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturedump <output folder>\n");
        return 2;
    }
    if (!vcl::LoadFontFiles()) {
        std::fprintf(stderr, "picturedump: the DejaVu font files are missing (fonts-dejavu-core, -extra)\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    for (panels::pictures::Form form : panels::pictures::kForms)
        if (!WriteSet(out, panels::pictures::FormName(form), panels::pictures::DrawFormPictures(form)))
            return 1;
    const panels::pictures::PictureSet windows{
        {QStringLiteral("ConnectImage1"), devicelink::DrawMakerPicture(123, 54)},
        {QStringLiteral("ConnectImage1Scaled"), devicelink::DrawMakerPicture(98, 43)},
        {QStringLiteral("UpdaterImage1"), updater::DrawUpdaterPicture(123, 54)},
    };
    if (!WriteSet(out, QStringLiteral("Windows"), windows))
        return 1;
    std::printf("picturedump: pictures written to %s\n", qPrintable(out.absolutePath()));
    return 0;
}
