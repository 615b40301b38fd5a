#pragma once
// The brand logos (invented word marks with emblems for the names the panels use),
// the model logo and the about plate.
#include "panels/PanelBox.h"

#include <QImage>

namespace panels::pictures {

enum class Brand { Corva, Kesh, Pelta };

// A logo plate filling the picture; its top-left pixel is transparent, so that a
// logo hidden at 1 × 1 leaves the background showing.
QImage DrawBrandLogo(Brand brand, PanelSize size);

// The "KV20" model logo on a transparent ground.
QImage DrawModelLogo(PanelSize size);

// The about plate: the maker's picture, the program's name and purpose, a copyright
// line, and a dark field where the white version label lands.
QImage DrawAboutPlate();

} // namespace panels::pictures
