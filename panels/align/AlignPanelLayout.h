#pragma once
// Where the align panel's tiles, widgets and masks lie. One tile per output row;
// the builder places the row's widgets by its tile, the pictures draw the tile's
// grooves and readout windows at the same places.
#include "panels/PanelBox.h"
#include "panels/SharedPanelLayout.h"

namespace panels::align_layout {

enum class Tile { L0, R0, L1, R1, L2, R2, L3, R3 };
constexpr int kTiles = 8;

// A tile's widgets. The right column's widgets sit 666 to 668 pixels right of the
// left column's, while the tile plates (and the masks over them) sit 664 apart.
struct TileWidgets {
    PanelBox plate;
    PanelBox letterBox; // the row's channel letter, centred
    PanelPoint caption;
    PanelBox mute;
    PanelBox distance;
    PanelBox delay;
    PanelBox phaseTrack;
    PanelPoint phaseReadout;
    PanelBox delayTrack;
    int readoutLeft;
    int readoutTops[3]; // centimetres, inch, milliseconds
};

constexpr int kTileRowStep = 173;
constexpr int kTilePlateTops[4] = {73, 246, 419, 591};
constexpr PanelSize kTilePlateSize{340, 163};
constexpr PanelSize kTrackSize{201, 22};

constexpr TileWidgets TileAt(Tile tile)
{
    const int index = int(tile);
    const int row = index / 2;
    const bool right = index % 2 == 1;
    const int dy = kTileRowStep * row;
    const int plateLeft = right ? 676 : 12;
    return TileWidgets{
        {plateLeft, kTilePlateTops[row], kTilePlateSize.width, kTilePlateSize.height},
        {plateLeft + 8, kTilePlateTops[row] + 7, 22, 20},
        {right ? 767 : 100, 82 + dy},
        {right ? 936 : 270, 78 + dy, 71, 23},
        {right ? 683 : 17, 202 + dy, 98, 24},
        {right ? 788 : 122, 202 + dy, 98, 24},
        {right ? 684 : 18, 112 + dy, kTrackSize.width, kTrackSize.height},
        {right ? 920 : 252, 115 + dy},
        {right ? 684 : 18, 143 + dy, kTrackSize.width, kTrackSize.height},
        right ? 928 : 260,
        {151 + dy, 177 + dy, 203 + dy},
    };
}

// The dark windows behind a tile's labels: a label's text starts 4 columns inside a
// readout window and 5 inside the caption's band, which ends 8 columns before the mute
// button; the phase window ends 14 columns inside the plate, before its degree mark.
constexpr PanelBox DistanceReadoutWindow(int left, int top) { return {left - 4, top - 2, 58, 19}; }
constexpr PanelBox CaptionWindow(const TileWidgets& w)
{
    return {w.caption.x - 5, w.caption.y - 3, w.mute.left - 8 - (w.caption.x - 5), 20};
}
constexpr PanelBox PhaseReadoutWindow(const TileWidgets& w)
{
    return {w.phaseReadout.x - 4, w.phaseReadout.y - 2, w.plate.Right() - 1 - 14 - (w.phaseReadout.x - 4), 19};
}

// Which tile holds which output row.
constexpr Tile kStandardRowTiles[8] = {Tile::L0, Tile::R0, Tile::L1, Tile::R1, Tile::L2, Tile::R2, Tile::L3, Tile::R3};
constexpr Tile kAlternativeRowTiles[8] = {Tile::L0, Tile::R0, Tile::L1, Tile::R1, Tile::L2, Tile::L3, Tile::R3, Tile::R2};

// Masks over tiles without a row (each also placed at 1 × 1 at the same place to hide it).
constexpr PanelBox kBlockMask0{676, 419, 340, 163};    // R2
constexpr PanelBox kBlockMask1{12, 591, 340, 163};     // L3 (standard layout)
constexpr PanelBox kBlockMask1Alt{676, 591, 340, 163}; // R3 (alternative layout, count 6)
constexpr PanelBox kBlockMask2{676, 591, 340, 163};    // R3
// Channel letter plates of the alternative layout over L3 and R3, hidden at 2, 590.
constexpr PanelBox kChannelF{6, 585, 300, 50};
constexpr PanelBox kChannelG{671, 586, 300, 50};
constexpr PanelPoint kChannelLetterHiddenPlace{2, 590};

// The ninth delay row between the tile columns, and its mask.
constexpr PanelBox kNinthArea{358, 328, 320, 163};
constexpr PanelBox kNinthDelayTrack{372, 369, 280, 22};
constexpr int kNinthReadoutLeft = 565;
constexpr int kNinthReadoutTops[3] = {406, 432, 458};

constexpr PanelBox kDspMenuButton{14, 23, 147, 28};
constexpr PanelBox kKV20Logo{431, 135, 155, 45};
constexpr PanelPoint kBrandLogo{775, 12};
constexpr PanelBox kAboutBox{344, 200, 337, 171};
constexpr PanelPoint kVersionLabel{420, 345};

} // namespace panels::align_layout
