// The align panel's pictures. The face carries eight tiles and the ninth delay row;
// each mask is a crop of the face drawn without the feature it hides. The channel
// letters are labels of the panel (the tiles' rows differ between the layouts), so the
// face and the letter plates carry empty letter boxes.
#include "panels/align/AlignPanelLayout.h"
#include "panels/pictures/ButtonPictures.h"
#include "panels/pictures/FormRecipes.h"
#include "panels/pictures/LogoPictures.h"
#include "panels/pictures/PicturePainter.h"
#include "panels/pictures/PicturePalette.h"

#include <QPainterPath>

#include <array>

namespace panels::pictures {
namespace {

using namespace align_layout;
using vcl::FontFace;

// Says which features one drawing of the face includes. The defaults give the complete face; a
// mask clears a single flag, so its picture differs from the face only where that feature would
// be.
struct AlignFace {
    std::array<bool, kTiles> tileInUse{true, true, true, true, true, true, true, true};
    bool ninthRow = true;
};

void DrawDistanceReadouts(QPainter& painter, int left, const int (&tops)[3])
{
    // Paired by index with tops, so the caller's three rows must come in the order cm, inch, ms.
    const char* units[3] = {"cm", "inch", "ms"};
    for (int k = 0; k < 3; ++k) {
        DrawReadoutWindow(painter, ToRect(DistanceReadoutWindow(left, tops[k])));
        DrawText(painter, QRectF(left + 57, tops[k] - 2, 30, 19), QString::fromLatin1(units[k]), FontFace::Condensed,
                 10, palette::kScale, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void DrawTrackName(QPainter& painter, const PanelBox& track, const QString& name)
{
    // The box is 9 rows high and starts 10 above the track, so the name ends one row clear of it.
    DrawText(painter, QRectF(track.left + 2, track.top - 10, 60, 9), name, FontFace::Condensed, 8, palette::kScaleDim,
             Qt::AlignLeft | Qt::AlignVCenter);
}

void DrawTile(QPainter& painter, Tile tile, bool inUse)
{
    const TileWidgets w = TileAt(tile);
    const QRect plate = ToRect(w.plate);
    DrawSection(painter, plate);
    // An unused tile keeps its plate but gets only the legend. The early return leaves out every
    // socket, groove and window, which is what lets a crop of it cover the working tile.
    if (!inUse) {
        DrawSpacedText(painter, QRectF(plate), QStringLiteral("NOT AVAILABLE"), FontFace::CondensedBold, 11,
                       palette::kScaleDim, Qt::AlignCenter, 130);
        return;
    }
    // A box for the channel letter, then a dark band for the caption label.
    DrawReadoutWindow(painter, ToRect(w.letterBox));
    DrawReadoutWindow(painter, ToRect(CaptionWindow(w)));
    DrawSocket(painter, ToRect(w.mute));
    DrawSocket(painter, ToRect(w.distance));
    DrawSocket(painter, ToRect(w.delay));
    DrawTrackName(painter, w.phaseTrack, QStringLiteral("PHASE"));
    DrawHorizontalGroove(painter, w.phaseTrack, {0, 16, EveryStep(0, 16, 2), {0, 8, 16}});
    DrawTrackName(painter, w.delayTrack, QStringLiteral("DELAY"));
    DrawHorizontalGroove(painter, w.delayTrack, {0, 20, EveryStep(0, 20, 1), {0, 10, 20}});
    const PanelBox phaseWindow = PhaseReadoutWindow(w);
    const int phaseWindowRight = phaseWindow.Right();
    DrawReadoutWindow(painter, ToRect(phaseWindow));
    // The degree sign stands outside the window, 2 pixels past its right edge, so it takes no room
    // from the number.
    DrawText(painter, QRectF(phaseWindowRight + 2, w.phaseReadout.y - 3, 12, 19), QStringLiteral("\u00b0"),
             FontFace::SansBold, 14, palette::kScale, Qt::AlignLeft | Qt::AlignVCenter);
    DrawDistanceReadouts(painter, w.readoutLeft, w.readoutTops);
}

void DrawNinthRow(QPainter& painter, bool present)
{
    // Two columns narrower than its mask, which reaches into the right tiles' edges.
    const QRect plate(kNinthArea.left, kNinthArea.top, kNinthArea.width - 4, kNinthArea.height);
    // The title is left empty when the row is missing, so the mask covers DELAY 9 on the face as
    // well as the groove and readouts.
    DrawSection(painter, plate, present ? QStringLiteral("DELAY 9") : QString());
    if (!present) {
        DrawSpacedText(painter, QRectF(plate), QStringLiteral("NOT AVAILABLE"), FontFace::CondensedBold, 11,
                       palette::kScaleDim, Qt::AlignCenter, 130);
        return;
    }
    DrawHorizontalGroove(painter, kNinthDelayTrack, {0, 20, EveryStep(0, 20, 1), {0, 10, 20}});
    DrawDistanceReadouts(painter, kNinthReadoutLeft, kNinthReadoutTops);
}

// A car seen from above, front up, with its speakers: what the tiles align.
void DrawCarSketch(QPainter& painter, const QRectF& area)
{
    // Antialiasing, pen and brush all change below; save and restore keep them from reaching
    // whatever the caller paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor line(0x3a, 0x44, 0x50);
    const QPointF c = area.center();
    const QRectF body(c.x() - 52, area.top(), 104, area.height());
    painter.setPen(QPen(line, 1.5));
    painter.setBrush(QColor(0x16, 0x1a, 0x1f));
    painter.drawRoundedRect(body, 34, 26);
    painter.setBrush(QColor(0x0d, 0x10, 0x13));
    painter.drawRoundedRect(QRectF(body.left() + 12, body.top() + 52, body.width() - 24, 32), 8, 8); // windscreen
    painter.drawRoundedRect(QRectF(body.left() + 14, body.bottom() - 62, body.width() - 28, 24), 8, 8); // rear window
    painter.setBrush(line);
    // Four wheels, each 4 wide and one pixel clear of the body: the left pair ends at body.left()
    // − 1, the right pair starts at body.right() + 1.
    for (double y : {body.top() + 34, body.bottom() - 48})
        for (double x : {body.left() - 5, body.right() + 1})
            painter.drawRoundedRect(QRectF(x, y, 4, 26), 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::kTitle);
    // Two pairs along the sides, 8 pixels in, and one at the rear centre. In the 240-row area the
    // face gives it, the pairs sit 98 and 162 rows from the top.
    const QPointF speakers[] = {{body.left() + 8, body.top() + 98}, {body.right() - 8, body.top() + 98},
                                {body.left() + 8, body.bottom() - 78}, {body.right() - 8, body.bottom() - 78},
                                {c.x(), body.bottom() - 20}};
    for (const QPointF& at : speakers)
        painter.drawEllipse(at, 4, 4);
    painter.restore();
}

QImage DrawAlignFace(const AlignFace& look)
{
    QImage face = NewPicture(kPanelClientSize);
    QPainter painter(&face);
    PrepareSmoothPainting(painter);
    FillGround(painter, face.rect());
    DrawSocket(painter, ToRect(kDspMenuButton));
    DrawSpacedText(painter, QRectF(kNinthArea.left, 84, kNinthArea.width - 4, 22), QStringLiteral("TIME ALIGNMENT"),
                   FontFace::SansBold, 16, palette::kMetalLight, Qt::AlignCenter, 112);
    DrawText(painter, QRectF(kNinthArea.left, 106, kNinthArea.width - 4, 14),
             QStringLiteral("delay, distance, phase and mute of every output"), FontFace::Condensed, 10,
             palette::kScale, Qt::AlignCenter);
    for (int t = 0; t < kTiles; ++t)
        DrawTile(painter, Tile(t), look.tileInUse[std::size_t(t)]);
    DrawNinthRow(painter, look.ninthRow);
    // The sketch starts 22 rows below the ninth row and takes the width of its plate, whether or
    // not that row is present.
    DrawCarSketch(painter, QRectF(kNinthArea.left, kNinthArea.Bottom() + 22, kNinthArea.width - 4, 240));
    return face;
}

QImage MaskWithout(Tile tile, const PanelBox& place)
{
    // The whole face is drawn again and then cut, rather than the tile alone, so neighbouring
    // edges and ground inside place match the face pixel for pixel.
    AlignFace look;
    look.tileInUse[std::size_t(tile)] = false;
    return Crop(DrawAlignFace(look), place);
}

} // namespace

PictureSet DrawAlignPictures()
{
    PictureSet set;
    set[QStringLiteral("Panel")] = DrawAlignFace({});
    // Each mask's tile and crop box must belong together: the tile decides what is missing, the
    // box where the cut is made. No BlockMask3 is set here; the ninth row's mask is BlockMask4.
    set[QStringLiteral("BlockMask0")] = MaskWithout(Tile::R2, kBlockMask0);
    set[QStringLiteral("BlockMask1")] = MaskWithout(Tile::L3, kBlockMask1);
    set[QStringLiteral("BlockMask2")] = MaskWithout(Tile::R3, kBlockMask2);
    AlignFace withoutNinth;
    withoutNinth.ninthRow = false;
    set[QStringLiteral("BlockMask4")] = Crop(DrawAlignFace(withoutNinth), kNinthArea);

    // Crops of the face (the letters are labels); hidden elsewhere at 1 × 1, hence the
    // transparent top-left pixel.
    const QImage& face = set[QStringLiteral("Panel")];
    // face refers to an entry of set, so both crops are taken before another entry is stored and
    // nothing depends on the reference outliving an insertion.
    QImage channelF = Crop(face, kChannelF);
    QImage channelG = Crop(face, kChannelG);
    ClearTopLeftPixel(channelF);
    ClearTopLeftPixel(channelG);
    set[QStringLiteral("ChannelF")] = channelF;
    set[QStringLiteral("ChannelG")] = channelG;

    set[QStringLiteral("KV20Logo")] = DrawModelLogo({kKV20Logo.width, kKV20Logo.height});
    AddBrandLogos(set, shared_layout::kBrandLogoControlSize);
    AddAboutPlate(set);
    AddTitleButtons(set);
    AddMuteAndModeButtons(set);
    AddHorizontalKnobs(set);
    // The size comes from the box whose socket is painted on the face, so button and socket stay
    // matched when the layout changes.
    const PanelSize menu{kDspMenuButton.width, kDspMenuButton.height};
    set[QStringLiteral("DSPMenu")] = DrawLabelledButton(menu, QStringLiteral("DSP MENU"), Face::Normal);
    set[QStringLiteral("DSPMenuPressed")] = DrawLabelledButton(menu, QStringLiteral("DSP MENU"), Face::Pressed);
    return set;
}

} // namespace panels::pictures
