#pragma once
// The program's fonts, loaded from Debian's DejaVu files (fonts-dejavu-core and
// -extra) rather than chosen by fontconfig, so that text is drawn the same way on
// every machine that builds the program.
#include <QFont>

namespace vcl {

enum class FontFace { Sans, SansBold, Condensed, CondensedBold };

// Loads the DejaVu files once (later calls do nothing); false when one is missing.
bool LoadFontFiles();

// A font of the face at a height in pixels; loads the files when needed.
QFont FontOf(FontFace face, int pixelSize);

} // namespace vcl
