// BuildAlignPanel on every sample description and on the layouts no sample has: which
// tile each row takes, its widgets at the tile's places, the masks over the empty tiles,
// the ninth delay row, the slider ranges, the default captions, the logos and the about box.
#include "AlignTestFixture.h"

#include "panels/SharedPanelLayout.h"
#include "panels/align/AlignPanelLayout.h"
#include "panels/config/RoleNames.h"
#include "settingmodel/OutputRoles.h"

namespace {

using namespace aligntest;
using namespace panels::align_layout;
using panels::NoWidget;
using panels::PanelBox;

// The masks a build shows (a mask at 1 × 1 counts as hidden).
enum Mask { kMask0, kMask1, kMask2, kMask4, kChannelFMask, kChannelGMask };

// One expected build: what Connect is given (model, descriptionFile, patch) and what the built
// panel must then show. The sample cases leave descriptionFile empty and the patch at its default;
// the patched ones name a file and a loop count, and -1 as the second patch value goes with an
// unchanged ninth delay: ORVEL with {6, -1} still expects the ninth row, with {5, 0} it does not.
struct BuildCase {
    const char* name;
    const char* model;
    const char* descriptionFile; // patched when loopChannels is set
    DescriptionPatch patch;
    int rows;
    bool alternative;
    bool ninthDelay;
    bool delayTo450; // family 2: every delay slider ends at 450, else at the model's range limit
    // Only the masks that must be visible, each with its rectangle; a mask left out here is
    // expected to be shrunk away, so a forgotten entry fails the test just as a wrong one does.
    std::vector<std::pair<Mask, PanelBox>> masks;
    // One caption for each of the case's rows, compared only where the description has no device
    // configuration; elsewhere the test derives the caption from the output's role.
    std::vector<const char*> captions;
    const char* brandLogo; // the one logo shown
    bool kv20Logo;
    // googletest picks this up by argument-dependent lookup and prints the case's name in failures
    // in place of the struct's raw bytes.
    friend void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }
};

// The two caption lists must stay above kBuildCases: they are filled at run time, in the order of
// definition within the file, and the table copies from them.
const std::vector<const char*> kStandard = {"Front Left", "Front Right", "Rear Left", "Rear Right",
                                            "Subwoofer",  "Lineout Right", "Lineout Left", "Lineout Right"};
// Differs from the standard list only at rows 5 and 6, where left and right change places; row 7
// has the same caption in both.
const std::vector<const char*> kAlternative = {"Front Left", "Front Right", "Rear Left", "Rear Right",
                                               "Subwoofer",  "Lineout Left", "Lineout Right", "Lineout Right"};

// Copies the first n captions. n must not exceed the list's length, as the end iterator is not
// checked; FirstCaptions(kStandard, 6) ends with the first "Lineout Right".
std::vector<const char*> FirstCaptions(const std::vector<const char*>& all, int n)
{
    return {all.begin(), all.begin() + n};
}

// In the standard layout the block masks follow the row count: five rows need masks 0, 1 and 2,
// six need 1 and 2, seven need 2, eight none, while KV62's four rows expect none of them. kMask4
// is listed exactly in the cases without a ninth delay. A new case has to state both.
const BuildCase kBuildCases[] = {
    {"KV20_six_rows_standard", "KV20", "", {}, 6, false, false, false,
     {{kMask1, kBlockMask1}, {kMask2, kBlockMask2}, {kMask4, kNinthArea}}, FirstCaptions(kStandard, 6), "Corva", true},
    {"ORVEL_eight_rows_alternative_ninth", "ORVEL", "", {}, 8, true, true, false, {}, kAlternative, "Kesh", false},
    {"TARN_eight_rows_alternative", "TARN", "", {}, 8, true, false, false, {{kMask4, kNinthArea}}, kAlternative, "Kesh",
     false},
    {"LUMIK_eight_rows_ninth", "LUMIK", "", {}, 8, false, true, false, {}, kStandard, "Kesh", false},
    {"KV22_family2_every_delay_to_450", "KV22", "", {}, 8, false, false, true, {{kMask4, kNinthArea}}, kStandard, "Kesh",
     false},
    {"KV62_four_rows", "KV62", "", {}, 4, false, false, false, {{kMask4, kNinthArea}}, FirstCaptions(kStandard, 4),
     "Corva", true},
    {"CORVA_eight_rows_ninth", "CORVA", "", {}, 8, false, true, false, {}, kStandard, "Corva", true},
    {"PELTA_family1_keeps_the_standard_layout", "PELTA", "", {}, 6, false, false, false,
     {{kMask1, kBlockMask1}, {kMask2, kBlockMask2}, {kMask4, kNinthArea}}, FirstCaptions(kStandard, 6), "Pelta",
     false},
    // Layouts of no sample: the loop count (and the ninth delay) patched.
    {"five_rows_standard", "KV20", "A6.ZEL", {5, -1}, 5, false, false, false,
     {{kMask0, kBlockMask0}, {kMask1, kBlockMask1}, {kMask2, kBlockMask2}, {kMask4, kNinthArea}},
     FirstCaptions(kStandard, 5), "Corva", true},
    {"seven_rows_standard", "CORVA", "I6.ZEL", {7, -1}, 7, false, true, false, {{kMask2, kBlockMask2}},
     FirstCaptions(kStandard, 7), "Corva", true},
    {"five_rows_alternative", "ORVEL", "B6.ZEL", {5, 0}, 5, true, false, false,
     {{kMask0, kBlockMask0}, {kMask1, kBlockMask1}, {kMask2, kBlockMask2}, {kMask4, kNinthArea}},
     FirstCaptions(kAlternative, 5), "Kesh", false},
    {"six_rows_alternative_row5_in_L3", "ORVEL", "B6.ZEL", {6, -1}, 6, true, true, false,
     {{kMask0, kBlockMask0}, {kMask1, kBlockMask1Alt}}, FirstCaptions(kAlternative, 6), "Kesh", false},
    {"seven_rows_alternative_letter_plates", "TARN", "D6.ZEL", {7, -1}, 7, true, false, false,
     {{kChannelFMask, kChannelF}, {kChannelGMask, kChannelG}, {kMask0, kBlockMask0}, {kMask4, kNinthArea}},
     FirstCaptions(kAlternative, 7), "Kesh", false},
};

// Indexed by the Mask enumerators, so the order must match theirs: kMask4 has the value 3, not 4,
// and stands for the fourth name.
const char* const kMaskNames[] = {"BlockMask0", "BlockMask1", "BlockMask2", "BlockMask4", "ChannelF", "ChannelG"};

// "left,top widthxheight", so that a failure shows the rectangles.
std::string Text(const PanelBox& b)
{
    return std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) + "x" +
           std::to_string(b.height);
}

// The widget's place within its parent, in the same text form as an expected PanelBox, so that one
// string comparison covers all four numbers.
std::string BoxOf(const QWidget& w)
{
    return Text({w.x(), w.y(), w.width(), w.height()});
}

class AlignBuild : public AlignTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(AlignBuild, RowsTakeTheirTilesAndMasksCoverTheRest)
{
    const BuildCase& c = GetParam();
    Connect(c.model, c.descriptionFile, c.patch);
    panels::TForm5& panel = Panel();
    // Fatal on purpose: the checks below look up rows and widgets that exist only once the panel
    // is built.
    ASSERT_TRUE(panel.Built()) << "the hand-over did not build the align panel";
    EXPECT_FALSE(panel.isVisible()) << "the hand-over shows the main panel, not this one";
    EXPECT_EQ(panel.DummyLabel->Font().Height, -13) << "the labels' font";
    EXPECT_EQ(panel.RowCount(), c.rows);
    EXPECT_EQ(panel.UsesAlternativeLayout(), c.alternative);
    const panels::PanelWidgetKit& kit = panel.Kit;
    // The limit comes from the connected session and not from a literal, so the check follows
    // whatever range the model reports; only the family-2 case pins 450.
    const int delayMaximum = c.delayTo450 ? 450 : program->Session().GetDeviceRangeLimit();
    const Tile* tiles = c.alternative ? kAlternativeRowTiles : kStandardRowTiles;

    // Runs over every possible output row, not only the case's own, so that widgets made for a
    // surplus row are caught as well.
    for (int row = 0; row < panels::TForm5::kOutputRows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const panels::AlignRowWidgets& r = panel.Row(row);
        const TileWidgets tile = TileAt(tiles[row]);
        // The minimum differs by widget: sliders exist for at least four rows, buttons for at
        // least five. On KV62 with 4 rows, row 4 therefore has its mute, Distance and Delay
        // buttons but no slider and no caption; with 5 rows or more the two limits coincide.
        const bool sliders = row < std::max(c.rows, 4);
        const bool buttons = row < std::max(c.rows, 5);
        // Comparing the two truth values checks presence and absence at once. It is fatal because
        // the widget numbers index the kit right afterwards.
        ASSERT_EQ(r.mute != NoWidget, buttons) << "mute button";
        ASSERT_EQ(r.delaySlider != NoWidget, sliders) << "delay slider";
        if (buttons) {
            EXPECT_EQ(BoxOf(*kit.Button(r.mute).Image), Text(tile.mute)) << "mute";
            EXPECT_EQ(BoxOf(*kit.Button(r.distance).Image), Text(tile.distance)) << "Distance";
            EXPECT_EQ(BoxOf(*kit.Button(r.delay).Image), Text(tile.delay)) << "Delay";
            EXPECT_EQ(r.mute, panel.Row(0).mute + row) << "the mute buttons are made one after another";
        }
        if (!sliders) {
            EXPECT_EQ(panel.CaptionLabel(row), NoWidget);
            continue;
        }
        EXPECT_EQ(BoxOf(*kit.Slider(r.phaseSlider).Track), Text(tile.phaseTrack)) << "phase track";
        EXPECT_EQ(BoxOf(*kit.Slider(r.delaySlider).Track), Text(tile.delayTrack)) << "delay track";
        EXPECT_EQ(kit.GetSliderMax(r.delaySlider), delayMaximum);
        // Reads the position recorded in the kit's label entry rather than the geometry of the
        // label widget.
        const auto at = [&](int label) {
            const auto& entry = kit.PanelLabel(label);
            return std::make_pair(entry.X, entry.Y);
        };
        EXPECT_EQ(at(r.phaseReadout), std::make_pair(tile.phaseReadout.x, tile.phaseReadout.y));
        EXPECT_EQ(at(r.readoutTop), std::make_pair(tile.readoutLeft, tile.readoutTops[0]));
        EXPECT_EQ(at(r.readoutMiddle), std::make_pair(tile.readoutLeft, tile.readoutTops[1]));
        EXPECT_EQ(at(r.readoutBottom), std::make_pair(tile.readoutLeft, tile.readoutTops[2]));
        // The row's channel letter in its tile's box, whichever layout put the row there.
        const QRect letterBox(tile.letterBox.left, tile.letterBox.top, tile.letterBox.width, tile.letterBox.height);
        // Collects every visible label that lies wholly inside the letter box, so a missing
        // letter, a second one and a wrong one all fail. isVisibleTo is needed because the panel
        // itself is still hidden, which makes isVisible false for all its children.
        std::vector<QString> letters;
        for (int l = 0; l < kit.LabelCount(); ++l) {
            const vcl::TLabel& label = *kit.PanelLabel(l).Label;
            if (letterBox.contains(label.geometry()) && label.isVisibleTo(&panel))
                letters.push_back(label.Caption());
        }
        // Letters go by row and not by tile: row 2 must show "C" wherever the layout in use puts
        // it.
        EXPECT_EQ(letters, std::vector<QString>{QString(QChar('A' + row))}) << "the letter in the tile's box";
        if (row < c.rows) {
            const int caption = panel.CaptionLabel(row);
            ASSERT_NE(caption, NoWidget);
            EXPECT_EQ(at(caption), std::make_pair(tile.caption.x, tile.caption.y));
            // With the configuration flag the configuration panel names the outputs by
            // their roles at the hand-over; the default captions stand elsewhere.
            const QString expected =
                Model().Description().HasDeviceConfiguration()
                    ? panels::OutputRoleName(Model().GetOutputType(row)) +
                          panels::ChannelLetterSuffix(settingmodel::OutputRoleLayout(Model()), row)
                    : QString::fromLatin1(c.captions[std::size_t(row)]);
            EXPECT_EQ(LabelText(caption).toStdString(), expected.toStdString());
            EXPECT_EQ(kit.PanelLabel(caption).Color, vcl::TColor(13311));
        }
    }

    const panels::AlignRowWidgets& ninth = panel.Row(panels::TForm5::kNinthDelayRow);
    // Fatal, since the block below may only use the row's widget numbers when the row was made.
    ASSERT_EQ(ninth.delaySlider != NoWidget, c.ninthDelay) << "the ninth delay row";
    if (c.ninthDelay) {
        EXPECT_EQ(BoxOf(*kit.Slider(ninth.delaySlider).Track), Text(kNinthDelayTrack));
        EXPECT_EQ(kit.GetSliderMax(ninth.delaySlider), delayMaximum);
        EXPECT_EQ(kit.PanelLabel(ninth.readoutBottom).Y, kNinthReadoutTops[2]);
    }

    for (int m = 0; m < 6; ++m) {
        SCOPED_TRACE(kMaskNames[m]);
        const QWidget& mask = *panel.Pictures()[QString::fromLatin1(kMaskNames[m])];
        PanelBox expected{};
        // An empty rectangle stays in expected when the case does not list this mask; its zero
        // width then selects the hidden branch.
        for (const auto& [which, box] : c.masks)
            if (which == m)
                expected = box;
        if (expected.width != 0) {
            EXPECT_TRUE(mask.isVisibleTo(&panel));
            EXPECT_EQ(BoxOf(mask), Text(expected));
        } else {
            // An unused mask is recognised by its area, not by its visibility: it may remain a
            // visible widget as long as it covers at most one pixel.
            EXPECT_LE(mask.width() * mask.height(), 1) << "a mask over a tile that holds a row";
        }
    }

    // The brand's logo at 152 × 46, the others hidden; the about box and version hidden.
    const char* const logos[] = {"Corva", "Kesh", "Pelta"};
    // The logos array must be in the order of BrandLogoButton's index. A hidden logo keeps its
    // place and is only narrowed to one pixel, which is why the position is checked for all three.
    for (int k = 0; k < 3; ++k) {
        const QWidget& logo = *kit.Button(panel.BrandLogoButton(k)).Image;
        const bool shown = std::string(logos[k]) == c.brandLogo;
        EXPECT_EQ(logo.width(), shown ? 152 : 1) << logos[k];
        EXPECT_EQ(logo.pos(), QPoint(775, 12)) << logos[k];
    }
    EXPECT_EQ(panel.Pictures()["KV20Logo"]->width(), c.kv20Logo ? 155 : 1);
    EXPECT_FALSE(kit.Button(panel.AboutBoxButton()).Image->isVisibleTo(&panel));
    EXPECT_FALSE(kit.PanelLabel(panel.VersionLabel()).Label->isVisibleTo(&panel));
}

// The phase slider's range follows the row's subwoofer flag at every refresh: 16 all-pass
// steps on a subwoofer output with a variable phase, the polarity on any other.
TEST_P(AlignBuild, PhaseRangeFollowsTheSubwooferFlag)
{
    const BuildCase& c = GetParam();
    Connect(c.model, c.descriptionFile, c.patch);
    panels::TForm5& panel = Panel();
    // Even rows become subwoofer outputs and odd rows do not, whatever the setting said, so both
    // answers occur on each model. The flags go into the model alone; the sliders learn of them
    // through the activation below.
    for (int row = 0; row < panel.RowCount(); ++row)
        Model().SetSubwooferChannel(row, row % 2 == 0 ? 1 : 0);
    panel.Show();
    app->ActivateForm(panel);
    for (int row = 0; row < panel.RowCount(); ++row) {
        // Both conditions are needed: row 0 gets 16 steps only if its description offers a
        // variable phase, and row 1 stays at 1 even if it does.
        const bool variable = row % 2 == 0 && Model().Description().HasVariablePhase(row) != 0;
        EXPECT_EQ(panel.Kit.GetSliderMax(panel.Row(row).phaseSlider), variable ? 16 : 1) << "row " << row;
    }
}

// Runs both tests on each table entry. The entry's name becomes part of the test's name, so it
// must be unique and made of letters, digits and underscores only, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Descriptions, AlignBuild, ::testing::ValuesIn(kBuildCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
