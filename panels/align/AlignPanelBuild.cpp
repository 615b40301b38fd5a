// BuildAlignPanel: the widgets of the align panel, created once at the hand-over in the
// order the actions and refreshers rely on (the mute buttons one after another, the
// captions one after another).
#include "panels/align/AlignPanel.h"
#include "panels/DelayPhaseReadouts.h"
#include "panels/LabelFaces.h"
#include "panels/align/AlignPanelLayout.h"

#include "devicelink/session/ProcessorValues.h"
#include "settingmodel/AlignEdits.h"
#include "settingmodel/ModelRules.h"

#include <algorithm>

namespace panels {

namespace {

using namespace align_layout;

// Readouts and captions: 255, 51, 0 in the 0x00BBGGRR form.
constexpr vcl::TColor kReadoutColour = 13311;
constexpr vcl::TColor kVersionColour = 0xFFFFFF;
constexpr vcl::TColor kLetterColour = 0xEFC292; // red 146, green 194, blue 239
// The delay sliders of family 2 end here, whatever the model's range limit.
constexpr int kFamily2DelayMaximum = 450;
// Rows that always get their buttons, and rows that always get sliders and readouts.
constexpr int kRowsWithButtons = 5;
// One less than the rows with buttons: with a count of 4, row 4 gets mute, distance and delay
// buttons but no sliders, readouts, caption or letter.
constexpr int kRowsWithSliders = 4;

// Indexed by row, not by tile. The two tables swap rows 5 and 6 because the layouts put those rows
// in other tiles; in both, L3 reads "Lineout Left" and R2 and R3 read "Lineout Right". A change to
// the row tiles needs the matching change here.
const char* const kStandardCaptions[8] = {"Front Left", "Front Right", "Rear Left", "Rear Right",
                                          "Subwoofer",  "Lineout Right", "Lineout Left", "Lineout Right"};
const char* const kAlternativeCaptions[8] = {"Front Left", "Front Right", "Rear Left", "Rear Right",
                                             "Subwoofer",  "Lineout Left", "Lineout Right", "Lineout Right"};

void Place(PanelWidgetKit& kit, vcl::TImage* picture, const PanelBox& box)
{
    kit.PlacePicture(*picture, box.left, box.top, box.width, box.height);
}

// Hides a picture by shrinking it to one pixel at the box's corner; the box's width and height are
// ignored.
void Hide1x1(PanelWidgetKit& kit, vcl::TImage* picture, const PanelBox& box)
{
    kit.PlacePicture(*picture, box.left, box.top, 1, 1);
}

// The masks over the tiles that hold no row (in both layouts the 340 × 163 masks cover
// exactly those), and the letter plates of the alternative layout with seven rows.
void PlaceTileMasks(PanelWidgetKit& kit, const FormPictures& p, int count, bool alternative)
{
    // Both letter plates start hidden, and only the alternative layout with seven rows places them
    // at full size below.
    Hide1x1(kit, p["ChannelF"], {kChannelLetterHiddenPlace.x, kChannelLetterHiddenPlace.y, 1, 1});
    Hide1x1(kit, p["ChannelG"], {kChannelLetterHiddenPlace.x, kChannelLetterHiddenPlace.y, 1, 1});
    // The masks follow from the row tiles. With six rows, the standard layout fills R2 with row 5
    // and leaves L3 and R3 to cover; the alternative one puts row 5 in L3 and leaves R2 and R3, so
    // BlockMask1 moves to the right column. Any other count than 5, 6 or 7 covers no tile.
    switch (count) {
    case 5:
        Place(kit, p["BlockMask0"], kBlockMask0);
        Place(kit, p["BlockMask1"], kBlockMask1);
        Place(kit, p["BlockMask2"], kBlockMask2);
        break;
    case 6:
        if (alternative) {
            Place(kit, p["BlockMask0"], kBlockMask0);
            Place(kit, p["BlockMask1"], kBlockMask1Alt);
        } else {
            Place(kit, p["BlockMask1"], kBlockMask1);
            Place(kit, p["BlockMask2"], kBlockMask2);
        }
        break;
    case 7:
        if (alternative) {
            Place(kit, p["ChannelF"], kChannelF);
            Place(kit, p["ChannelG"], kChannelG);
            Place(kit, p["BlockMask0"], kBlockMask0);
        } else {
            Place(kit, p["BlockMask2"], kBlockMask2);
        }
        break;
    default:
        Hide1x1(kit, p["BlockMask0"], kBlockMask0);
        Hide1x1(kit, p["BlockMask1"], kBlockMask1);
        Hide1x1(kit, p["BlockMask2"], kBlockMask2);
        break;
    }
}

} // namespace

// Needs Attach first: without the model and the processor it returns with nothing created and
// built_ still false, so a later call can do the work. The widget indices stored in rows_ and the
// other members are what the actions and refreshers use to find their widgets.
void TForm5::BuildAlignPanel()
{
    // Once: nothing is destroyed or rebuilt later.
    if (built_ || !model_ || !processor_)
        return;
    const settingmodel::DeviceDescription& description = model_->Description();
    const std::string firmware = processor_->GetFirmwareFileName();
    const int family = description.GetDeviceFamily(settingmodel::kDescriptionFamily, firmware);
    count_ = model_->LoopChannelCount(); // at most 8
    // The family and the firmware must both allow the alternative layout; either one alone keeps
    // the standard tiles.
    alternativeLayout_ = settingmodel::RulesOfFamily(family).alternativeAlignLayout &&
                         settingmodel::RulesOfFirmware(firmware).alternativeAlignLayout;
    const Tile* rowTiles = alternativeLayout_ ? kAlternativeRowTiles : kStandardRowTiles;
    const FormPictures& p = pictures_;
    // True for the first rows whatever the count, then for the rows below the count. With a count
    // of 6 and 4 as the fixed part, rows 0 to 5 pass and rows 6 and 7 do not. The rows that pass
    // have no gaps, which the consecutive mute buttons and captions depend on.
    const auto has = [this](int row, int always) { return row < always || count_ > row; };

    // Every label takes its font from DummyLabel.
    vcl::TFont font = DummyLabel->Font();
    // Has to happen before the first label is created, or that label would take the old height.
    font.Height = kRunTimeLabelHeight;
    DummyLabel->SetFont(font);

    Place(Kit, p["Panel"], {0, 0, kPanelClientSize.width, kPanelClientSize.height});
    // The logo needs the consent of both the brand and the family; otherwise it shrinks to 1 × 1
    // at its place.
    const bool kv20Logo = settingmodel::RulesOfBrand(description.GetBrandVariant()).kv20Logo &&
                          settingmodel::RulesOfFamily(family).kv20LogoOnAlign;
    Kit.PlacePicture(*p["KV20Logo"], kKV20Logo.left, kKV20Logo.top, kv20Logo ? kKV20Logo.width : 1,
                     kv20Logo ? kKV20Logo.height : 1);

    // Turns a member function into a widget action that receives the widget's index. The returned
    // lambda holds this and the handler by value, so it stays valid after the build; the helpers
    // below capture by reference and may be used only within this function.
    const auto action = [this](void (TForm5::*handler)(int)) { return [this, handler](int i) { (this->*handler)(i); }; };
    const auto button = [&](const PanelBox& box, const char* normal, const char* on, const char* pressed, int state,
                            WidgetAction click) {
        return Kit.CreateImageButton(box.left, box.top, box.width, box.height, p[normal], on ? p[on] : nullptr,
                                     pressed ? p[pressed] : nullptr, state, std::move(click), {},
                                     QStringLiteral("0"), vcl::clBlack);
    };
    const auto slider = [&](const PanelBox& track, int maximum, WidgetAction change) {
        return Kit.CreateImageSlider(track.left, track.top, track.width, track.height, 0, maximum, 0, false,
                                     p["SliderHorizontal"], p["SliderHorizontalActive"], kHorizontalKnobSize.width,
                                     kHorizontalKnobSize.height, std::move(change), p["SliderHorizontalOff"]);
    };
    const auto label = [&](const QString& text, int x, int y) {
        return Kit.CreatePanelLabel(text, x, y, kReadoutColour);
    };

    button(shared_layout::kMinimizeButton, "Line", nullptr, "LinePressed", 0, action(&TForm5::MinimizeApplication));
    button(shared_layout::kThirdTitleButton, "Small", nullptr, "SmallPressed", 0, {});
    button(shared_layout::kCloseButton, "Close", nullptr, "ClosePressed", 0, action(&TForm5::CloseAlignPanel));
    button(kDspMenuButton, "DSPMenu", nullptr, "DSPMenuPressed", 0, action(&TForm5::ShowMainPanel));

    // The mute buttons get a loop of their own so that their indices run without a break:
    // AlignMuteAction finds the row by subtracting rows_[0].mute. If the first index were 4,
    // button 6 would be row 2. Creating any other button inside this loop would shift the rows
    // after it.
    for (int row = 0; row < kOutputRows; ++row)
        if (has(row, kRowsWithButtons))
            rows_[std::size_t(row)].mute =
                button(TileAt(rowTiles[row]).mute, "Mute0", "Mute1", "MutePressed", 0, action(&TForm5::AlignMuteAction));
    for (int row = 0; row < kOutputRows; ++row) {
        if (!has(row, kRowsWithButtons))
            continue;
        const TileWidgets tile = TileAt(rowTiles[row]);
        // Distance starts off and delay starts on. Each row has its own pair, but their actions
        // ignore the index and switch the mode for the whole panel.
        rows_[std::size_t(row)].distance = button(tile.distance, "Distance0", "Distance1", "DistancePressed", 0,
                                                  action(&TForm5::AlignDistanceModeAction));
        rows_[std::size_t(row)].delay =
            button(tile.delay, "Delay0", "Delay1", "DelayPressed", 1, action(&TForm5::AlignDelayModeAction));
    }

    // The range limit of the identified model; on family 2 every delay slider ends at 450.
    const int delayMaximum = family == 2 ? kFamily2DelayMaximum : processor_->GetDeviceRangeLimit();
    // Rows skipped here keep NoWidget in their slider fields, which RowOfDelaySlider and
    // RowOfPhaseSlider test before comparing indices.
    for (int row = 0; row < kOutputRows; ++row) {
        if (!has(row, kRowsWithSliders))
            continue;
        const TileWidgets tile = TileAt(rowTiles[row]);
        AlignRowWidgets& r = rows_[std::size_t(row)];
        // The end of the phase slider depends on whether the row has stepped phase, so two rows
        // can have different ranges.
        r.phaseSlider = slider(tile.phaseTrack, PhaseSliderMaximum(HasSteppedPhase(*model_, row)),
                               action(&TForm5::AlignPhaseSliderAction));
        r.delaySlider = slider(tile.delayTrack, delayMaximum, action(&TForm5::AlignDelaySliderAction));
        r.phaseReadout = label(QStringLiteral("0"), tile.phaseReadout.x, tile.phaseReadout.y);
        // The three readouts show the same delay in centimetres, inch and milliseconds, from top
        // to bottom. In tile L1, one row step of 173 down, their tops are 151 + 173 = 324, then
        // 350 and 376. The "0" texts stand until a refresher runs.
        r.readoutTop = label(QStringLiteral("0"), tile.readoutLeft, tile.readoutTops[0]);
        r.readoutMiddle = label(QStringLiteral("0"), tile.readoutLeft, tile.readoutTops[1]);
        r.readoutBottom = label(QStringLiteral("0"), tile.readoutLeft, tile.readoutTops[2]);
    }

    const char* const* captions = alternativeLayout_ ? kAlternativeCaptions : kStandardCaptions;
    // Only the first caption's index and the number of captions are kept, so no other label may be
    // created in this loop.
    for (int row = 0; row < kOutputRows; ++row) {
        if (!has(row, kRowsWithSliders))
            continue;
        const PanelPoint at = TileAt(rowTiles[row]).caption;
        const int index = label(QString::fromLatin1(captions[row]), at.x, at.y);
        if (row == 0)
            captionRow0_ = index;
        ++captionCount_;
    }

    PlaceTileMasks(Kit, p, count_, alternativeLayout_);

    // With a ninth delay the mask shrinks and row 8 gets a slider and three readouts, but no
    // phase, mute or mode buttons. Without one the mask covers the area and row 8 keeps NoWidget
    // throughout.
    if (description.HasNinthDelay() != 0) {
        Hide1x1(Kit, p["BlockMask4"], kNinthArea);
        AlignRowWidgets& r = rows_[kNinthDelayRow];
        r.delaySlider = slider(kNinthDelayTrack, delayMaximum, action(&TForm5::AlignDelaySliderAction));
        r.readoutTop = label(QStringLiteral("0"), kNinthReadoutLeft, kNinthReadoutTops[0]);
        r.readoutMiddle = label(QStringLiteral("0"), kNinthReadoutLeft, kNinthReadoutTops[1]);
        r.readoutBottom = label(QStringLiteral("0"), kNinthReadoutLeft, kNinthReadoutTops[2]);
    } else {
        Place(Kit, p["BlockMask4"], kNinthArea);
    }

    // The brand's logo opens the about box; the other two stay hidden at 1 × 1.
    // In the order of settingmodel::BrandLogo.
    const char* const logos[3] = {"Corva", "Kesh", "Pelta"};
    // The enum value is used as an index into logos, so the order of the names decides which logo
    // gets the full size.
    const int shown = int(settingmodel::RulesOfBrand(description.GetBrandVariant()).logo);
    for (int k = 0; k < 3; ++k) {
        const PanelSize size = k == shown ? shared_layout::kBrandLogoControlSize : PanelSize{1, 1};
        brandLogos_[std::size_t(k)] =
            button(BoxAt(kBrandLogo, size), logos[k], nullptr, logos[k], 0, action(&TForm5::ShowAboutBox));
    }
    aboutBox_ = button(kAboutBox, "Copy_right", nullptr, nullptr, 0, action(&TForm5::HideAboutBox));
    // Lands inside the about box: 344 + 76 = 420 across and 200 + 145 = 345 down, with the offsets
    // of kVersionInAboutPlate. Moving the box means moving this label too.
    versionLabel_ = Kit.CreatePanelLabel(QString::fromStdString(settingmodel::GetVersionText()), kVersionLabel.x,
                                         kVersionLabel.y, kVersionColour);

    // The channel letter of every row in its tile's box. The rows take other tiles in the
    // alternative layout, so the letters are labels rather than part of the face.
    for (int row = 0; row < kOutputRows; ++row) {
        if (!has(row, kRowsWithSliders))
            continue;
        // The letter follows the row and the box follows the tile: row 5 is F, drawn in R2 in the
        // standard layout and in L3 in the alternative one.
        const PanelBox box = TileAt(rowTiles[row]).letterBox;
        vcl::TLabel& letter = *Kit.PanelLabel(Kit.CreatePanelLabel(QString(QChar('A' + row)), box.left, box.top,
                                                                   kLetterColour)).Label;
        vcl::TFont letterFont = letter.Font();
        letterFont.Name = QStringLiteral("DejaVu Sans");
        letterFont.Bold = true;
        letter.SetFont(letterFont);
        // Centred only after the font is set, because the label's size depends on it. A letter 12
        // pixels wide in the box of 22 moves right by (22 - 12) / 2 = 5.
        letter.SetLeft(box.left + (box.width - letter.Width()) / 2);
        letter.SetTop(box.top + (box.height - letter.Height()) / 2);
    }
    // From here on FormActivate refreshes the panel, so every widget index must be stored by now.
    built_ = true;
    // The about box and its version label start hidden; both must exist before this call, which
    // ignores its argument.
    HideAboutBox(aboutBox_);
}

} // namespace panels
