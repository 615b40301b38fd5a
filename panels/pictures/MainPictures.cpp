// The main panel's pictures. The face (background) is drawn once from the layout
// constants; the placed pictures over it are crops of the same face, so they fit
// without seams, and the channel mask is a crop of the face without the sockets
// of the channels it hides.
#include "panels/main/MainPanelLayout.h"
#include "panels/pictures/ButtonPictures.h"
#include "panels/pictures/FormRecipes.h"
#include "panels/pictures/LogoPictures.h"
#include "panels/pictures/PictureCatalog.h"
#include "panels/pictures/PicturePainter.h"
#include "panels/pictures/PicturePalette.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>

namespace panels::pictures {
namespace {

using namespace main_layout;
using vcl::FontFace;

void DrawUnit(QPainter& painter, int left, int top, const QString& unit)
{
    DrawText(painter, QRectF(left, top, 30, 19), unit, FontFace::Condensed, 10, palette::kScale,
             Qt::AlignLeft | Qt::AlignVCenter);
}

// A row without a unit centres its name in the 22 pixels beside the track. With a unit, the name
// moves up and the unit goes below it, and both layouts end 22 pixels under the track's top.
void DrawRowLabel(QPainter& painter, int left, int trackTop, const QString& name, const QString& unit)
{
    const int width = 84;
    if (unit.isEmpty()) {
        DrawText(painter, QRectF(left, trackTop, width, 22), name, FontFace::Condensed, 11, palette::kScale,
                 Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    DrawText(painter, QRectF(left, trackTop - 1, width, 13), name, FontFace::Condensed, 11, palette::kScale,
             Qt::AlignLeft | Qt::AlignVCenter);
    DrawText(painter, QRectF(left, trackTop + 11, width, 11), unit, FontFace::Condensed, 9, palette::kScaleDim,
             Qt::AlignLeft | Qt::AlignVCenter);
}

// The flag only selects where the tracks and readout windows lie. Labels, units and ticks are
// common to both filters, so a change to them shows in both sections.
void DrawCrossoverSection(QPainter& painter, const QRect& area, const QString& title, bool highPass)
{
    DrawSection(painter, area, title);
    const int labelLeft = area.left() + 9;
    // These names, the units and the ticks below are indexed by the same row number as the track
    // functions. Reordering one array without the others would put a label beside the wrong
    // slider.
    const QString names[kCrossoverRows] = {QStringLiteral("Frequency"), QStringLiteral("Type"),
                                           QStringLiteral("Slope"), QStringLiteral("Q")};
    const QString units[kCrossoverRows] = {QStringLiteral("Hz"), QString(), QStringLiteral("dB/oct"), QString()};
    // Frequency ticks mark tenths of the range, whatever its resolution. The slope's
    // range depends on the filter type: its ticks come with the slope track pictures.
    const GrooveTicks ticks[kCrossoverRows] = {
        {0, 10, EveryStep(0, 10, 1), {0, 5, 10}},
        {1, 5, EveryStep(1, 5, 1), {1, 5}},
        {0, 7, {}, {}},
        {5, 20, EveryStep(5, 20, 1), {5, 10, 15, 20}},
    };
    // The slope row has empty tick lists, so its groove is drawn bare here; DrawMainPictures adds
    // the ticks for each maximum later.
    for (int row = 0; row < kCrossoverRows; ++row) {
        const PanelBox track = highPass ? HighPassTrack(row) : LowPassTrack(row);
        DrawRowLabel(painter, labelLeft, track.top, names[row], units[row]);
        DrawHorizontalGroove(painter, track, ticks[row]);
        DrawReadoutWindow(painter, ToRect(highPass ? HighPassReadoutWindow(row) : LowPassReadoutWindow(row)));
    }
}

// The socket count affects nothing but the loop at the end. Faces drawn with different counts
// therefore match everywhere else, which is what lets a crop of one cover part of another.
void DrawChannelStrip(QPainter& painter, int channelSockets)
{
    // Open to the right edge of the window: the mask's crops then fit at every place.
    const QRect strip(142, 76, 1024 - 142 + 8, 72);
    // The strip is 890 pixels wide from column 142, so its right border falls 8 pixels beyond
    // column 1024.
    DrawSection(painter, strip);
    // The title's divider ends before the first link button's socket.
    constexpr int kClearOfSocket = 7;
    DrawSectionTitleEndingAt(painter, QPoint(strip.left() + 10, strip.top() + 5), QStringLiteral("CHANNELS"),
                             LinkButton(0).left - kClearOfSocket);
    // Each channel has two sockets, one for its own button and one for its link button, so hiding
    // a channel means leaving out both.
    for (int c = 0; c < channelSockets; ++c) {
        DrawSocket(painter, ToRect(ChannelButton(c)));
        DrawSocket(painter, ToRect(LinkButton(c)));
    }
}

void DrawPhaseDelaySection(QPainter& painter)
{
    const QRect area(685, 158, 334, 168);
    DrawSection(painter, area, QStringLiteral("PHASE  \u00b7  DELAY"));
    DrawSocket(painter, ToRect(kOverviewButton));
    // Phase has a tick at every second value, delay at each value; both have longer ones at the
    // ends and in the middle.
    DrawHorizontalGroove(painter, kPhaseTrack, {0, 16, EveryStep(0, 16, 2), {0, 8, 16}});
    DrawHorizontalGroove(painter, kDelayTrack, {0, 20, EveryStep(0, 20, 1), {0, 10, 20}});
    // The phase readout's window with its degree mark (the Degree picture is a crop of it).
    DrawReadoutWindow(painter, ToRect(kPhaseReadoutWindow));
    DrawText(painter, QRectF(kPhaseReadout.x + 62, kPhaseReadout.y - 3, 16, 19), QStringLiteral("\u00b0"),
             FontFace::SansBold, 14, palette::kScale, Qt::AlignLeft | Qt::AlignVCenter);
    const std::pair<PanelBox, const char*> distances[] = {
        {kCentimetreReadoutWindow, "cm"}, {kInchReadoutWindow, "inch"}, {kMillisecondReadoutWindow, "ms"}};
    // The window comes first because the unit is written inside it, 61 pixels from its left edge;
    // in the other order the window would cover the text.
    for (const auto& [window, unit] : distances) {
        DrawReadoutWindow(painter, ToRect(window));
        DrawUnit(painter, window.left + 61, window.top, QString::fromLatin1(unit));
    }
    DrawSocket(painter, ToRect(kDistanceButton));
    DrawSocket(painter, ToRect(kDelayButton));
}

// Gives the distance from the left edge of the curve box on a logarithmic scale. A frequency of
// kCurveLeftHz gives 0, twice that gives one kCurvePixelsPerOctave and four times gives two; lower
// frequencies come out negative. The frequency must be above zero.
double CurveX(double hz) { return kCurvePixelsPerOctave * std::log2(hz / kCurveLeftHz); }

void DrawCurveDisplay(QPainter& painter)
{
    const QRect box = ToRect(kCurveBox);
    // The window is one pixel larger than the box on each side, and the clip below is the box
    // itself, so grid lines cannot run over the frame.
    DrawReadoutWindow(painter, box.adjusted(-1, -1, 1, 1));
    painter.save();
    // Without smoothing, the one-pixel grid lines stay one pixel wide and keep their full colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(box);
    const QColor minor(0x1c, 0x22, 0x2a);
    const QColor zero(0x3a, 0x5a, 0x7a);
    // Every 3 dB, 0 dB brighter.
    for (int db = -27; db <= 12; db += 3) {
        // Rows count downwards, so positive levels are subtracted from the 0 dB row: +12 dB lies
        // above it and -27 dB below.
        const int y = box.top() + kCurveZeroDbY - int(db * kCurvePixelsPerDb);
        painter.setPen(db == 0 ? zero : minor);
        painter.drawLine(box.left(), y, box.right(), y);
    }
    const std::pair<double, const char*> octaves[] = {{31.5, "31.5"}, {63, "63"},  {125, "125"}, {250, "250"},
                                                      {500, "500"},   {1000, "1k"}, {2000, "2k"}, {4000, "4k"},
                                                      {8000, "8k"},   {16000, "16k"}};
    for (const auto& [hz, text] : octaves) {
        // Rounding to the nearest column keeps a line within half a pixel of its true place; plain
        // truncation could be off by almost a whole one.
        const int x = box.left() + int(std::lround(CurveX(hz)));
        painter.setPen(minor);
        painter.drawLine(x, box.top(), x, box.bottom());
        DrawText(painter, QRectF(x + 2, box.bottom() - 12, 30, 11), QString::fromLatin1(text), FontFace::Condensed,
                 9, palette::kScaleDim, Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int db : {6, 0, -6, -12, -18, -24}) {
        // This is the grid's own formula, and the labelled levels are all multiples of 3, so each
        // label stands directly above an existing line. If one formula changes, the other must
        // follow.
        const int y = box.top() + kCurveZeroDbY - int(db * kCurvePixelsPerDb);
        // The hyphen is replaced by the real minus sign, which matches the plus sign in width and
        // height better.
        const QString text = db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db).replace('-', QChar(0x2212));
        // The unit once, on the 0 dB line: the lowest label then ends well before the
        // first frequency beside it.
        DrawText(painter, QRectF(box.left() + 3, y - 11, 30, 11), db == 0 ? text + QStringLiteral(" dB") : text,
                 FontFace::Condensed,
                 9, db == 0 ? palette::kScale : palette::kScaleDim, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // This also lifts the clip. Without it, the sections drawn afterwards with the same painter
    // would be cut off at the curve box.
    painter.restore();
}

void DrawMasterSection(QPainter& painter)
{
    const QRect area(838, 332, 181, 224);
    DrawSection(painter, area);
    DrawSocket(painter, ToRect(kEqBypassButton));
    DrawSocket(painter, ToRect(kMuteButton));
    DrawText(painter, QRectF(920, 336, 95, 14), QStringLiteral("MASTER"), FontFace::CondensedBold, 10, palette::kTitle,
             Qt::AlignRight | Qt::AlignVCenter);
    DrawReadoutWindow(painter, ToRect(kMasterVolumeReadoutWindow));
    // The level bar's frame, ticks every 15 pixels and the threshold marked in red.
    const QRect bar = ToRect(kLevelBar);
    DrawReadoutWindow(painter, bar.adjusted(-1, -1, 1, 1));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Heights are counted up from the edge under the bar; QRect's bottom is the last row inside,
    // hence the added 1. Ticks at 0, 45, 90 and so on are 3 pixels longer to the left than those
    // between.
    for (int up = 0; up <= bar.height(); up += 15) {
        painter.setPen(up % 45 == 0 ? palette::kScale : palette::kScaleDim);
        const int y = bar.bottom() + 1 - up;
        painter.drawLine(bar.left() - (up % 45 == 0 ? 8 : 5), y, bar.left() - 3, y);
    }
    constexpr int kLevelThreshold = 135;
    // At 135 the mark falls on a long tick (3 times 45) and has the same columns, so it must be
    // painted after the loop to replace that tick with red.
    painter.fillRect(QRect(bar.left() - 8, bar.bottom() + 1 - kLevelThreshold - 1, 6, 2), palette::kLedRed);
    painter.restore();
    DrawVerticalGroove(painter, kMasterVolumeTrack,
                       {kMasterVolumeMin, kMasterVolumeMax, EveryStep(0, 30, 3), {0, 15, 30}});
    DrawText(painter, QRectF(kLevelBar.left - 14, kLevelBar.Bottom() + 1, 28, 10), QStringLiteral("LEVEL"),
             FontFace::Condensed, 8, palette::kScaleDim, Qt::AlignCenter);
    DrawText(painter, QRectF(kMasterVolumeTrack.left + 12, kMasterVolumeTrack.Bottom() - 4, 40, 10),
             QStringLiteral("VOLUME"), FontFace::Condensed, 8, palette::kScaleDim, Qt::AlignCenter);
}

// Below 1000 the number stands as it is, and whole thousands become "16k". Otherwise multiples of
// 100 get one decimal and the rest two: 2500 gives "2.5k", 1250 gives "1.25k".
QString BandLabel(int hz)
{
    if (hz < 1000)
        return QString::number(hz);
    if (hz % 1000 == 0)
        return QStringLiteral("%1k").arg(hz / 1000);
    return QString::number(hz / 1000.0, 'f', hz % 100 == 0 ? 1 : 2).remove(QRegularExpression(QStringLiteral("0+$"))) +
           QStringLiteral("k");
}

void DrawEqualiserSection(QPainter& painter)
{
    const QRect area(5, 560, 849, 200);
    DrawSection(painter, area, QStringLiteral("GRAPHIC EQUALISER"));
    // One frequency for each band, from left to right in the order of EqBandTrack. If kEqBands
    // grew without new entries here, the extra bands would be filled with 0 and labelled so.
    constexpr int nominal[kEqBands] = {25,   32,   40,   50,   63,   80,   100,  125,   160,   200,
                                       250,  315,  400,  500,  630,  800,  1000, 1250,  1600,  2000,
                                       2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    // Ticks every 3 dB; 0 dB (value 6) and the ends marked longer.
    const GrooveTicks ticks{kEqBandMin, kEqBandMax, EveryStep(0, 21, 3), {0, 6, 21}};
    for (int b = 0; b < kEqBands; ++b) {
        const PanelBox track = EqBandTrack(b);
        DrawVerticalGroove(painter, track, ticks);
        DrawText(painter, QRectF(track.left - 3, track.Bottom() + 3, track.width + 8, 11), BandLabel(nominal[b]),
                 FontFace::Condensed, 9, palette::kScale, Qt::AlignCenter);
    }
    const PanelBox first = EqBandTrack(0);
    // One scale in the left margin serves all the bands, placed by the first band's track.
    for (int db : {6, 0, -6, -15}) {
        // Slider values count decibels down from the top of the range: +6 dB is value 0, 0 dB is 6
        // and -15 dB is 21.
        const int value = kEqBandTopDb - db;
        // The label is centred on the row where the knob's centre lies at that value, so it lines
        // up with the knob rather than with a plain fraction of the track's height.
        const int y = VerticalKnobCentre(first, kEqBandMin, kEqBandMax, value);
        const QString text = db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db).replace('-', QChar(0x2212));
        DrawText(painter, QRectF(area.left() + 4, y - 6, first.left - area.left() - 8, 12), text, FontFace::Condensed,
                 9, db == 0 ? palette::kScale : palette::kScaleDim, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The unit shares the row of the band labels, which also start 3 pixels under the tracks.
    DrawText(painter, QRectF(area.left() + 4, first.Bottom() + 3, 28, 11), QStringLiteral("Hz"), FontFace::Condensed, 9,
             palette::kScaleDim, Qt::AlignRight | Qt::AlignVCenter);
}

void DrawFineSection(QPainter& painter)
{
    const QRect area(862, 560, 157, 200);
    DrawSection(painter, area);
    // A dark field for the "Parametric Filter" caption or the EQ Fine Setting button.
    DrawReadoutWindow(painter, ToRect(kFineEqButton));
    // The order must be that of FineTrack and FineReadoutWindow, since one index selects the name,
    // the track and the window.
    const char* names[kFineSliders] = {"GAIN", "FREQ", "Q"};
    for (int k = 0; k < kFineSliders; ++k) {
        const PanelBox track = FineTrack(k);
        DrawReadoutWindow(painter, ToRect(FineReadoutWindow(k)));
        DrawVerticalGroove(painter, track, {0, 10, EveryStep(0, 10, 1), {0, 5, 10}});
        DrawText(painter, QRectF(track.left - 10, track.Bottom() + 4, track.width + 20, 11), QString::fromLatin1(names[k]),
                 FontFace::Condensed, 9, palette::kScale, Qt::AlignCenter);
    }
}

// The lettering lies straight on the ground with no section behind it. Both texts are left-aligned
// and their boxes overlap, so the first must end before column 110, where the second begins.
void DrawTitleStrip(QPainter& painter)
{
    DrawSpacedText(painter, QRectF(8, 3, 120, 20), QStringLiteral("TONEDESK"), FontFace::SansBold, 14,
                   palette::kMetalLight, Qt::AlignLeft | Qt::AlignVCenter, 110);
    DrawText(painter, QRectF(110, 3, 140, 20), QStringLiteral("DSP TOOL"), FontFace::CondensedBold, 10, palette::kTitle,
             Qt::AlignLeft | Qt::AlignVCenter);
}

// Paints the whole window from back to front. The ground comes first because it fills the entire
// picture, and each section's frame comes before the sockets, grooves and text that lie on it.
// Whatever depends on the channel count is confined to the channel strip.
QImage DrawMainFace(int channelSockets)
{
    QImage face = NewPicture(kPanelClientSize);
    QPainter painter(&face);
    PrepareSmoothPainting(painter);
    FillGround(painter, face.rect());
    DrawTitleStrip(painter);
    DrawChannelStrip(painter, channelSockets);
    DrawSocket(painter, ToRect(kConfigureButton));
    // Each section ends 3 columns right of its readout windows.
    DrawCrossoverSection(painter, QRect(5, 158, HighPassReadoutWindow(0).Right() + 3 - 5, 168),
                         QStringLiteral("HIGH PASS"), true);
    DrawCrossoverSection(painter, QRect(345, 158, LowPassReadoutWindow(0).Right() + 3 - 345, 168),
                         QStringLiteral("LOW PASS"), false);
    DrawSocket(painter, ToRect(kHighPassBypassButton));
    DrawSocket(painter, ToRect(kLowPassBypassButton));
    DrawPhaseDelaySection(painter);
    DrawCurveDisplay(painter);
    DrawMasterSection(painter);
    DrawEqualiserSection(painter);
    DrawFineSection(painter);
    return face;
}

} // namespace

// Fills the set under the names by which the pictures are looked up. Assigning to a name replaces
// an earlier picture, so a name also used by one of the shared recipes would be won by whichever
// runs later.
PictureSet DrawMainPictures()
{
    PictureSet set;
    // This face has the sockets of every channel and is the source of the crops below; only the
    // channel mask needs a second face, drawn with fewer.
    const QImage face = DrawMainFace(kMaxChannels);
    set[QStringLiteral("Panel")] = face;
    // The crop rectangles are layout constants, so a picture that is moved in the layout takes its
    // new background along without a change here.
    set[QStringLiteral("BassEQ")] = Crop(face, kBassEq);
    set[QStringLiteral("HighEQ")] = Crop(face, kHighEq);
    set[QStringLiteral("Parametrik")] = Crop(face, kParametrik);
    set[QStringLiteral("EQDisp")] = Crop(face, kEqDisplay);
    set[QStringLiteral("QFacDisplay")] = Crop(face, kQFactorPlate);
    set[QStringLiteral("Degree")] = Crop(face, kDegreePlate);
    // The widest mask covers channels 5 to 7; narrower placements show its left part.
    set[QStringLiteral("ChannelMask")] = Crop(DrawMainFace(kMinChannels), ChannelMask(kMinChannels));
    // The slope groove with a tick at each value of the slider's range (both slope rows
    // lie on the same rows of the face, so one picture serves both).
    for (int maximum : kSlopeMaxima) {
        QImage track = Crop(face, HighPassTrack(kSlopeRow));
        // The painter works on the crop, whose own corner is 0, 0; the groove is therefore given
        // at the origin and not at its place on the panel.
        QPainter painter(&track);
        // The range ends at the maximum, so the last tick stays at the right end of the groove and
        // fewer steps lie further apart. A maximum of 3 gives ticks at 0, 1, 2 and 3, the outer
        // two longer.
        DrawHorizontalGroove(painter, {0, 0, kCrossoverTrackSize.width, kCrossoverTrackSize.height},
                             {0, maximum, EveryStep(0, maximum, 1), {0, maximum}});
        // The painter lets go of the image before the set takes it, because copies of a QImage
        // share their pixels.
        painter.end();
        set[SlopeTrackName(maximum)] = track;
    }

    set[QStringLiteral("KV20Logo")] = DrawModelLogo({kKV20Logo.width, kKV20Logo.height});
    AddBrandLogos(set, kBrandLogoPictureSize);
    AddAboutPlate(set);
    AddTitleButtons(set);
    AddCommandButtons(set);
    AddSlotButtons(set);
    AddMuteAndModeButtons(set);
    AddHorizontalKnobs(set);

    // The fine-equaliser face: normal and on alike; the caption band ends inside the
    // 128 pixels the button shows of it.
    QImage fine = DrawCaptionButton({138, 26}, Face::Normal, palette::kLedBlue, kFineEqButton.width - kCaptionBandInset);
    ClearTopLeftPixel(fine); // hidden at 1 × 1 on generation 0
    set[QStringLiteral("FineEQ")] = fine;

    // The size of the first button stands for all channels, so the channel buttons must be equal
    // in size. The three faces have the same caption band, which keeps the caption in place when
    // the state changes.
    const PanelSize channel{ChannelButton(0).width, ChannelButton(0).height};
    set[QStringLiteral("Channel0")] = DrawCaptionButton(channel, Face::Normal, palette::kLedBlue, channel.width - kCaptionBandInset);
    set[QStringLiteral("Channel1")] = DrawCaptionButton(channel, Face::On, palette::kLedBlue, channel.width - kCaptionBandInset);
    set[QStringLiteral("ChannelPressed")] = DrawCaptionButton(channel, Face::Pressed, palette::kLedBlue, channel.width - kCaptionBandInset);
    set[QStringLiteral("Link0")] = DrawLinkButton({LinkButton(0).width, LinkButton(0).height}, false);
    set[QStringLiteral("Link1")] = DrawLinkButton({LinkButton(0).width, LinkButton(0).height}, true);

    const PanelSize configure{kConfigureButton.width, kConfigureButton.height};
    set[QStringLiteral("Configure")] = DrawLabelledButton(configure, QStringLiteral("CONFIGURATION"), Face::Normal);
    set[QStringLiteral("ConfigurePressed")] = DrawLabelledButton(configure, QStringLiteral("CONFIGURATION"), Face::Pressed);
    // The size is taken from the high-pass button, and no separate low-pass pictures are made
    // here; a bypass button of another size would not fit them.
    const PanelSize bypass{kHighPassBypassButton.width, kHighPassBypassButton.height};
    set[QStringLiteral("Bypass0")] = DrawLabelledButton(bypass, QStringLiteral("BYPASS"), Face::Normal, palette::kLedAmber);
    set[QStringLiteral("Bypass1")] = DrawLabelledButton(bypass, QStringLiteral("BYPASS"), Face::On, palette::kLedAmber);
    set[QStringLiteral("BypassPressed")] = DrawLabelledButton(bypass, QStringLiteral("BYPASS"), Face::Pressed, palette::kLedAmber);
    const PanelSize overview{kOverviewButton.width, kOverviewButton.height};
    set[QStringLiteral("Overview0")] = DrawLabelledButton(overview, QStringLiteral("ALIGN"), Face::Normal);
    set[QStringLiteral("OverviewPressed")] = DrawLabelledButton(overview, QStringLiteral("ALIGN"), Face::Pressed);

    // One set of knobs serves the vertical sliders, whatever their range, since the ticks belong
    // to the face and not to the knob.
    set[QStringLiteral("SliderVertical")] = DrawVerticalKnob(KnobLook::Normal);
    set[QStringLiteral("SliderVerticalActive")] = DrawVerticalKnob(KnobLook::Active);
    set[QStringLiteral("SliderVerticalOff")] = DrawVerticalKnob(KnobLook::Off);
    return set;
}

} // namespace panels::pictures
