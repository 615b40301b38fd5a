#pragma once
// One recipe per form, and the pictures that several forms share.
#include "panels/PanelBox.h"
#include "panels/pictures/PictureCatalog.h"

namespace panels::pictures {

PictureSet DrawMainPictures();
PictureSet DrawAlignPictures();
PictureSet DrawConfigPictures();

// Shared by the forms that have them.
void AddTitleButtons(PictureSet& set);
void AddCommandButtons(PictureSet& set);
void AddSlotButtons(PictureSet& set);
void AddMuteAndModeButtons(PictureSet& set);
void AddHorizontalKnobs(PictureSet& set);
void AddBrandLogos(PictureSet& set, PanelSize size);
void AddAboutPlate(PictureSet& set);

} // namespace panels::pictures
