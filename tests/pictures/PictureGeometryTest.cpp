// The quirks of the panels' geometry that the pictures must allow for: pictures
// hidden at 1 × 1 show their top-left pixel, masks are placed at partial sizes, caption
// labels sit on the buttons' faces, the active vertical knob is larger than the
// normal one, and the sliders' tracks are invisible areas over grooves drawn on the
// backgrounds.
#include "panels/align/AlignPanelLayout.h"
#include "panels/main/MainPanelLayout.h"
#include "panels/pictures/PictureCatalog.h"
#include "panels/pictures/PicturePalette.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <sstream>

namespace {

using panels::PanelBox;
using panels::pictures::Form;
using panels::pictures::Picture;

// Bringing both sides to ARGB32 makes pixel() values comparable as plain QRgb numbers, whatever
// format a picture was drawn in. The format is not premultiplied, so a translucent pixel keeps its
// own colour next to its alpha.
QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Form and picture name joined by a dot, for failure messages only; the dot would be refused in a
// test's name.
std::string Name(Form form, const char* name)
{
    return panels::pictures::FormName(form).toStdString() + "." + name;
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterised test,
// hence the underscore here where Name() has a dot.
std::string TestName(Form form, const char* name)
{
    return panels::pictures::FormName(form).toStdString() + "_" + name;
}

// --- Hidden at 1 × 1: the top-left pixel is transparent or the background there. ---

struct HiddenPlacement {
    // The form gives both the picture and the "Panel" background it is compared with.
    Form form;
    const char* name;
    int x;
    int y;
};

// x and y are pixels of the form's Panel, where the picture's top-left pixel lands. Several
// pictures may share a spot, as ChannelF and ChannelG do at 2, 590, but a form and name pair may
// appear only once: the test name is built from these two alone, and GoogleTest refuses
// duplicates.
const HiddenPlacement kHiddenPlacements[] = {
    {Form::Main, "FineEQ", 874, 567},     {Form::Align, "KV20Logo", 431, 135}, {Form::Align, "ChannelF", 2, 590},
    {Form::Align, "ChannelG", 2, 590},    {Form::Align, "BlockMask0", 676, 419}, {Form::Align, "BlockMask1", 12, 591},
    {Form::Align, "BlockMask2", 676, 591}, {Form::Align, "BlockMask4", 358, 328}, {Form::Align, "Corva", 775, 12},
    {Form::Align, "Kesh", 775, 12},       {Form::Align, "Pelta", 775, 12},     {Form::Config, "OutputSel5", 241, 437},
};

class HiddenPicture : public ::testing::TestWithParam<HiddenPlacement> {};

// At 1 × 1 only pixel 0, 0 of the picture can show, so one comparison per placement settles it.
// For FineEQ, its pixel 0, 0 must have alpha 0 or equal pixel 874, 567 of the main Panel. The
// QColor comparison includes alpha, so a half-transparent pixel does not pass just because its
// colour agrees.
TEST_P(HiddenPicture, TopLeftPixelMatchesTheBackgroundBeneath)
{
    const HiddenPlacement& p = GetParam();
    const QColor shown = Argb(Picture(p.form, QString::fromLatin1(p.name))).pixelColor(0, 0);
    const QColor beneath = Argb(Picture(p.form, QStringLiteral("Panel"))).pixelColor(p.x, p.y);
    EXPECT_TRUE(shown.alpha() == 0 || shown == beneath)
        << Name(p.form, p.name) << " hidden at 1×1 at " << p.x << "," << p.y << " shows " << shown.name().toStdString()
        << " over the background's " << beneath.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Placements, HiddenPicture, ::testing::ValuesIn(kHiddenPlacements),
                         [](const auto& param) { return TestName(param.param.form, param.param.name); });

// --- Masks: crops of the background without their feature, seamless at their edges. ---

struct MaskPlacement {
    // The place carries its own width and height because a mask may be shown at less than its full
    // size; only that part of the picture is checked.
    Form form;
    const char* name;
    PanelBox place;
};

// The same picture is listed once for each spot it is placed at, since a crop that blends in at
// one spot can leave a seam at another. Del1 starts at column 242 and is cut at the panel's right
// edge: 1024 − 242 = 782 columns, while the inventory test expects the picture itself to be 800
// wide.
const MaskPlacement kMaskPlacements[] = {
    {Form::Main, "ChannelMask", panels::main_layout::ChannelMask(5)},
    {Form::Main, "ChannelMask", panels::main_layout::ChannelMask(6)},
    {Form::Main, "ChannelMask", panels::main_layout::ChannelMask(7)},
    {Form::Align, "BlockMask0", panels::align_layout::kBlockMask0},
    {Form::Align, "BlockMask1", panels::align_layout::kBlockMask1},
    {Form::Align, "BlockMask1", panels::align_layout::kBlockMask1Alt},
    {Form::Align, "BlockMask2", panels::align_layout::kBlockMask2},
    {Form::Align, "BlockMask4", panels::align_layout::kNinthArea},
    {Form::Config, "Del2", {6, 305, 177, 140}},
    {Form::Config, "Del1", {242, 305, 1024 - 242, 140}},
};

class MaskCrop : public ::testing::TestWithParam<MaskPlacement> {};

// Two opposite demands are made on a mask: its first and last placed rows must equal the
// background exactly, and the placed area as a whole must differ from it. The left and right edges
// are not compared. The place must lie inside both pictures, because QImage::pixel() gives no
// usable value outside an image.
TEST_P(MaskCrop, EdgesMatchTheBackgroundAndTheFeatureIsGone)
{
    const MaskPlacement& m = GetParam();
    const QImage mask = Argb(Picture(m.form, QString::fromLatin1(m.name)));
    const QImage panel = Argb(Picture(m.form, QStringLiteral("Panel")));
    const PanelBox& p = m.place;
    int seams = 0;
    std::ostringstream first;
    // The && evaluates seams++ only for a pixel that differs, so every mismatch is counted while
    // just the first one is written to the message.
    for (int x = 0; x < p.width; ++x)
        for (int y : {0, p.height - 1})
            if (mask.pixel(x, y) != panel.pixel(p.left + x, p.top + y) && seams++ == 0)
                first << " first at " << x << "," << y;
    EXPECT_EQ(seams, 0) << Name(m.form, m.name) << " placed at " << p.left << "," << p.top << " " << p.width << "×"
                        << p.height << " leaves a seam along its top or bottom edge:" << first.str();
    // An exact copy of the background would pass the seam check with 0 mismatches, so the same
    // crop is taken from both pictures and must not be equal.
    const QImage under = panel.copy(p.left, p.top, p.width, p.height);
    EXPECT_NE(mask.copy(0, 0, p.width, p.height), under)
        << Name(m.form, m.name) << " shows the background unchanged: it hides nothing";
}

// The position is part of the name because ChannelMask and BlockMask1 are each listed at more than
// one place and would otherwise give duplicate names. The coordinates must not be negative, as a
// minus sign is not allowed there.
INSTANTIATE_TEST_SUITE_P(Placements, MaskCrop, ::testing::ValuesIn(kMaskPlacements), [](const auto& param) {
    return TestName(param.param.form, param.param.name) + "_at_" + std::to_string(param.param.place.left) +
           "_" + std::to_string(param.param.place.top);
});

// --- Caption bands stay dark in every face. ---

struct CaptionFace {
    Form form;
    const char* name;
};

// Each face must be at least 66 columns wide and 21 rows high, or the scan below reads outside the
// picture.
const CaptionFace kCaptionFaces[] = {
    {Form::Main, "Channel0"},     {Form::Main, "Channel1"},   {Form::Main, "ChannelPressed"},
    {Form::Main, "Name0"},        {Form::Main, "Name1"},      {Form::Main, "NamePressed"},
    {Form::Main, "FineEQ"},       {Form::Config, "InputKeys"}, {Form::Config, "OutputKeys"},
    {Form::Config, "Name1"},
};

class CaptionBand : public ::testing::TestWithParam<CaptionFace> {};

// Rows 8 to 20 and columns 6 to 65 make 13 × 60 = 780 pixels, each of which must have a lightness
// below 40 on the scale of 0 to 255. ASSERT ends the test at the first bright pixel instead of
// reporting hundreds.
TEST_P(CaptionBand, StaysDarkUnderTheCaption)
{
    const CaptionFace& c = GetParam();
    const QImage face = Argb(Picture(c.form, QString::fromLatin1(c.name)));
    // The caption label starts at 5, 7 and is about 15 rows high; check its first 60 columns.
    for (int y = 8; y <= 20; ++y)
        for (int x = 6; x < 66; ++x) {
            const QColor colour = face.pixelColor(x, y);
            ASSERT_LT(colour.lightness(), 40) << Name(c.form, c.name) << " is bright under the caption at " << x << ","
                                              << y << " (" << colour.name().toStdString() << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Faces, CaptionBand, ::testing::ValuesIn(kCaptionFaces),
                         [](const auto& param) { return TestName(param.param.form, param.param.name); });

// --- The active vertical knob is the normal knob plus a glow. ---

TEST(VerticalKnob, ActiveIsTheNormalKnobPlusAGlowRightAndBelow)
{
    const QImage normal = Argb(Picture(Form::Main, QStringLiteral("SliderVertical")));
    const QImage active = Argb(Picture(Form::Main, QStringLiteral("SliderVerticalActive")));
    // Both pictures are compared from the same origin, so the active knob can be drawn at the same
    // position without a jump; its extra columns and rows lie to the right and below. Only fully
    // opaque pixels must match, since the glow may show through the softer edge pixels.
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            if (qAlpha(normal.pixel(x, y)) == 255) {
                ASSERT_EQ(active.pixel(x, y), normal.pixel(x, y))
                    << "the active knob moves or changes the normal knob at " << x << "," << y;
            }
    // Each comparison adds 0 or 1, so these count the pixels with any opacity in the last column
    // and the last row. At the inventory's 25 × 18 for the active knob, more than 8 of 18 rows and
    // more than 10 of 25 columns must glow.
    int glowRight = 0;
    int glowBelow = 0;
    for (int y = 0; y < active.height(); ++y)
        glowRight += qAlpha(active.pixel(active.width() - 1, y)) > 0;
    for (int x = 0; x < active.width(); ++x)
        glowBelow += qAlpha(active.pixel(x, active.height() - 1)) > 0;
    EXPECT_GT(glowRight, 8) << "no glow along the active knob's right edge";
    EXPECT_GT(glowBelow, 10) << "no glow along the active knob's bottom edge";
}

// --- A groove under every slider track's centre line, on the composed backgrounds. ---

struct Placed {
    const char* name;
    PanelBox place;
};

// Draws the pictures over the form's Panel in list order, so a later one covers an earlier one
// where they overlap.
QImage Composed(Form form, std::initializer_list<Placed> placed)
{
    QImage face = Argb(Picture(form, QStringLiteral("Panel")));
    QPainter painter(&face);
    for (const Placed& p : placed)
        painter.drawImage(p.place.left, p.place.top, Picture(form, QString::fromLatin1(p.name)));
    return face;
}

struct Track {
    std::string name;
    PanelBox box;
    bool vertical;
};

// The knob's centre cannot come nearer to a track's end than half a knob, so only the stretch
// between those two points needs a groove. The ASSERTs leave just this function, so a caller's
// loop goes on to the next track and each bad track reports its first missing pixel.
void ExpectGrooveUnder(const QImage& face, const Track& track)
{
    const QRgb groove = panels::pictures::palette::kGroove.rgb();
    const PanelBox& b = track.box;
    if (track.vertical) {
        const int x = b.left + b.width / 2;
        for (int y = b.top + panels::kVerticalKnobSize.height / 2; y <= b.Bottom() - panels::kVerticalKnobSize.height / 2; ++y)
            ASSERT_EQ(face.pixel(x, y), groove) << track.name << ": no groove under the centre line at " << x << "," << y;
    } else {
        const int y = b.top + b.height / 2;
        for (int x = b.left + panels::kHorizontalKnobSize.width / 2; x <= b.Right() - panels::kHorizontalKnobSize.width / 2; ++x)
            ASSERT_EQ(face.pixel(x, y), groove) << track.name << ": no groove under the centre line at " << x << "," << y;
    }
}

TEST(SliderGrooves, MainPanelHasAGrooveUnderEveryTrack)
{
    using namespace panels::main_layout;
    // These plates cover parts of the Panel, so a track lying over one needs its groove in the
    // plate's picture.
    const QImage face = Composed(Form::Main, {{"BassEQ", kBassEq}, {"HighEQ", kHighEq}, {"Parametrik", kParametrik},
                                              {"EQDisp", kEqDisplay}, {"QFacDisplay", kQFactorPlate},
                                              {"Degree", kDegreePlate}});
    std::vector<Track> tracks;
    for (int row = 0; row < kCrossoverRows; ++row) {
        tracks.push_back({"high-pass row " + std::to_string(row), HighPassTrack(row), false});
        tracks.push_back({"low-pass row " + std::to_string(row), LowPassTrack(row), false});
    }
    tracks.push_back({"phase", kPhaseTrack, false});
    tracks.push_back({"delay", kDelayTrack, false});
    tracks.push_back({"master volume", kMasterVolumeTrack, true});
    for (int k = 0; k < kFineSliders; ++k)
        tracks.push_back({"fine slider " + std::to_string(k), FineTrack(k), true});
    for (int b = 0; b < kEqBands; ++b)
        tracks.push_back({"equaliser band " + std::to_string(b), EqBandTrack(b), true});
    for (const Track& track : tracks)
        ExpectGrooveUnder(face, track);
}

// The slope slider's range follows the filter type; its track picture has one tick per
// value, where the knob's centre stands for it, and no other.
TEST(SliderGrooves, SlopeTrackTicksAreWhereTheKnobStops)
{
    using namespace panels::main_layout;
    // Only the size matters for the ticks, so the track is put at 0, 0 and picture columns equal
    // track columns.
    const PanelBox track{0, 0, kCrossoverTrackSize.width, kCrossoverTrackSize.height};
    for (int maximum : kSlopeMaxima) {
        SCOPED_TRACE("slope range 0 to " + std::to_string(maximum));
        const QImage picture = Argb(Picture(Form::Main, panels::pictures::SlopeTrackName(maximum)));
        ASSERT_EQ(picture.size(), QSize(track.width, track.height));
        std::vector<int> ticks;
        const int row = 6; // every tick reaches this row above the slot
        // Collects the columns whose colour is exactly one of the two tick colours, from left to
        // right. A tick two columns wide would be listed twice and fail the comparison.
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, row);
            if (colour == panels::pictures::palette::kScale || colour == panels::pictures::palette::kScaleDim)
                ticks.push_back(x);
        }
        // KnobOffset gives the knob's offset in the track and half a knob's width moves that to
        // its centre. A maximum of 2 gives three stops, for 0, 1 and 2. Comparing whole vectors
        // catches a missing, an extra and a shifted tick alike.
        std::vector<int> stops;
        for (int value = 0; value <= maximum; ++value)
            stops.push_back(panels::KnobOffset(track.width, panels::kHorizontalKnobSize.width, 0, maximum, value) +
                            panels::kHorizontalKnobSize.width / 2);
        EXPECT_EQ(ticks, stops);
    }
}

TEST(SliderGrooves, AlignPanelHasAGrooveUnderEveryTrack)
{
    using namespace panels::align_layout;
    // No plates are laid over this form, so the grooves must all be in the Panel itself.
    const QImage face = Composed(Form::Align, {});
    std::vector<Track> tracks;
    // Each tile brings a phase and a delay track; the ninth block adds only a delay track.
    for (int t = 0; t < kTiles; ++t) {
        const TileWidgets w = TileAt(Tile(t));
        tracks.push_back({"tile " + std::to_string(t) + " phase", w.phaseTrack, false});
        tracks.push_back({"tile " + std::to_string(t) + " delay", w.delayTrack, false});
    }
    tracks.push_back({"ninth delay", kNinthDelayTrack, false});
    for (const Track& track : tracks)
        ExpectGrooveUnder(face, track);
}

} // namespace
