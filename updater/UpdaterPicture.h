#pragma once
// The picture at the top of the updater's window, drawn by code: the maker's word
// mark over a chip taking in a file, on a transparent ground.
#include <QImage>

namespace updater {

QImage DrawUpdaterPicture(int width, int height);

} // namespace updater
