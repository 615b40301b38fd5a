// Pictures that more than one form carries: title buttons, commands, slot buttons,
// mute and delay-mode buttons, horizontal knobs, brand logos and the about plate.
#include "panels/SharedPanelLayout.h"
#include "panels/pictures/ButtonPictures.h"
#include "panels/pictures/FormRecipes.h"
#include "panels/pictures/LogoPictures.h"
#include "panels/pictures/PicturePalette.h"

namespace panels::pictures {
namespace {

PanelSize SizeOf(const PanelBox& box) { return {box.width, box.height}; }

// Files the resting face under the bare name and the pressed one with a suffix: "Reset" gives
// "Reset" and "ResetPressed". A picture already stored under the same key is replaced.
void AddPressable(PictureSet& set, const QString& name, PanelSize size, const QString& label)
{
    set[name] = DrawLabelledButton(size, label, Face::Normal);
    set[name + QStringLiteral("Pressed")] = DrawLabelledButton(size, label, Face::Pressed);
}

// Here the resting face has a suffix too: "Mute" gives "Mute0", "Mute1" for the on state and
// "MutePressed", with nothing under plain "Mute". Look-ups must use these exact keys, since
// Picture answers any other name with a null image.
void AddThreeFaces(PictureSet& set, const QString& name, PanelSize size, const QString& label, const QColor& led)
{
    set[name + QStringLiteral("0")] = DrawLabelledButton(size, label, Face::Normal, led);
    set[name + QStringLiteral("1")] = DrawLabelledButton(size, label, Face::On, led);
    set[name + QStringLiteral("Pressed")] = DrawLabelledButton(size, label, Face::Pressed, led);
}

} // namespace

void AddTitleButtons(PictureSet& set)
{
    using namespace shared_layout;
    // Each row ties a key to its glyph and layout box. Only the box's width and height are used,
    // so moving a button leaves its picture unchanged while resizing it does not.
    const std::pair<const char*, std::pair<TitleGlyph, PanelBox>> buttons[] = {
        {"Line", {TitleGlyph::Minimize, kMinimizeButton}},
        {"Small", {TitleGlyph::Third, kThirdTitleButton}},
        {"Close", {TitleGlyph::Close, kCloseButton}},
    };
    for (const auto& [name, look] : buttons) {
        const QString key = QString::fromLatin1(name);
        set[key] = DrawTitleButton(SizeOf(look.second), look.first, Face::Normal);
        set[key + QStringLiteral("Pressed")] = DrawTitleButton(SizeOf(look.second), look.first, Face::Pressed);
    }
}

void AddCommandButtons(PictureSet& set)
{
    using namespace shared_layout;
    AddPressable(set, QStringLiteral("Reset"), SizeOf(kResetButton), QStringLiteral("RESET"));
    AddPressable(set, QStringLiteral("Save"), SizeOf(kSaveButton), QStringLiteral("SAVE"));
    AddPressable(set, QStringLiteral("Store"), SizeOf(kStoreButton), QStringLiteral("STORE"));
}

void AddSlotButtons(PictureSet& set)
{
    // One set of three faces is drawn, at the size of the first slot button, so it fits the others
    // only while they share that size.
    const PanelSize size = SizeOf(shared_layout::kSlotButtons[0]);
    // Measured back from the right edge, so the band follows a change in the button's width.
    const int bandRight = size.width - kCaptionBandInset;
    set[QStringLiteral("Name0")] = DrawCaptionButton(size, Face::Normal, palette::kLedBlue, bandRight);
    set[QStringLiteral("Name1")] = DrawCaptionButton(size, Face::On, palette::kLedBlue, bandRight);
    set[QStringLiteral("NamePressed")] = DrawCaptionButton(size, Face::Pressed, palette::kLedBlue, bandRight);
}

// These sizes are written out here and do not follow shared_layout, unlike those of the command
// buttons.
void AddMuteAndModeButtons(PictureSet& set)
{
    AddThreeFaces(set, QStringLiteral("Mute"), {71, 23}, QStringLiteral("MUTE"), palette::kLedRed);
    AddThreeFaces(set, QStringLiteral("Distance"), {98, 24}, QStringLiteral("DISTANCE"), palette::kLedBlue);
    AddThreeFaces(set, QStringLiteral("Delay"), {98, 24}, QStringLiteral("DELAY"), palette::kLedBlue);
}

// No size is passed: DrawHorizontalKnob settles it. The normal look has the bare key, the other
// two a suffix.
void AddHorizontalKnobs(PictureSet& set)
{
    set[QStringLiteral("SliderHorizontal")] = DrawHorizontalKnob(KnobLook::Normal);
    set[QStringLiteral("SliderHorizontalActive")] = DrawHorizontalKnob(KnobLook::Active);
    set[QStringLiteral("SliderHorizontalOff")] = DrawHorizontalKnob(KnobLook::Off);
}

// The caller chooses the size, so each form can carry the logos at its own; within one set all
// three share it.
void AddBrandLogos(PictureSet& set, PanelSize size)
{
    set[QStringLiteral("Corva")] = DrawBrandLogo(Brand::Corva, size);
    set[QStringLiteral("Kesh")] = DrawBrandLogo(Brand::Kesh, size);
    set[QStringLiteral("Pelta")] = DrawBrandLogo(Brand::Pelta, size);
}

void AddAboutPlate(PictureSet& set) { set[QStringLiteral("Copy_right")] = DrawAboutPlate(); }

} // namespace panels::pictures
