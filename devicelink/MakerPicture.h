#pragma once
// The maker's picture of the connect window, drawn by code: the Veltrona word mark
// over a sound wave, on a transparent ground.
#include <QImage>

namespace devicelink {

QImage DrawMakerPicture(int width, int height);

} // namespace devicelink
