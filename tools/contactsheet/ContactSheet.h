#pragma once
// One picture that shows many, for a person to review: each picture framed, with its
// name and size under it, tallest first, left to right in rows.
#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace tools {

using NamedPicture = std::pair<QString, QImage>;

QImage ContactSheet(const QString& title, std::vector<NamedPicture> pictures, int sheetWidth = 1480);

} // namespace tools
