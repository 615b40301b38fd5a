/*
 * Registers four font files with Qt on first use and builds fonts from the family names Qt reports
 * for them. Both public functions go through one cached table, so a failed load is not tried
 * again. The application object must exist before the first call.
 */
#include "platform/vcl/FontFiles.h"

#include <QFontDatabase>
#include <QStringList>

namespace vcl {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

struct FaceFile {
    FontFace face;
    const char* file;
};

constexpr FaceFile kFaceFiles[] = {
    {FontFace::Sans, "DejaVuSans.ttf"},
    {FontFace::SansBold, "DejaVuSans-Bold.ttf"},
    {FontFace::Condensed, "DejaVuSansCondensed.ttf"},
    {FontFace::CondensedBold, "DejaVuSansCondensed-Bold.ttf"},
};

struct LoadedFamilies {
    // Indexed by FontFace, so the size must cover each face.
    QString family[4];
    bool complete = true;
};

const LoadedFamilies& Families()
{
    static const LoadedFamilies loaded = [] {
        LoadedFamilies result;
        for (const FaceFile& entry : kFaceFiles) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFolder) + QLatin1String(entry.file));
            const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
            if (names.isEmpty())
                result.complete = false;
            else
                result.family[int(entry.face)] = names.last(); // "DejaVu Sans Condensed" after "DejaVu Sans"
        }
        return result;
    }();
    return loaded;
}

} // namespace

bool LoadFontFiles() { return Families().complete; }

QFont FontOf(FontFace face, int pixelSize)
{
    const bool bold = face == FontFace::SansBold || face == FontFace::CondensedBold;
    QString family = Families().family[int(face)];
    // A face whose file did not load is asked for by this name instead, and Qt substitutes another
    // font if it knows none.
    if (family.isEmpty())
        family = QStringLiteral("DejaVu Sans");
    QFont font(family);
    font.setPixelSize(pixelSize);
    // The regular and bold files can report the same family name; the weight then tells them
    // apart.
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace vcl
