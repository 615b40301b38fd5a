#pragma once
// The painting primitives every picture is made of: the textured ground, recessed
// sections, readout windows, slider grooves with their ticks, button plates, LEDs
// and text. Everything is deterministic: textures come from a fixed-seed generator.
#include "panels/PanelBox.h"
#include "platform/vcl/FontFiles.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <vector>

namespace panels::pictures {

QRect ToRect(const PanelBox& box);

// A new picture of exactly this size, fully transparent.
QImage NewPicture(PanelSize size);
QImage NewPicture(int width, int height);

// A painter with anti-aliased shapes and text.
void PrepareSmoothPainting(QPainter& painter);

// The window ground: anthracite brushed along the rows. Its colour depends on the
// row only, so a crop of it fits at any column of the same rows.
void FillGround(QPainter& painter, const QRect& area);

// A recessed section with rounded corners and, when given, a title in small
// capitals with a thin divider; the interior's shade depends on the row only.
void DrawSection(QPainter& painter, const QRect& area, const QString& title = {});
// The title of a section alone, for titles placed apart from a section's corner.
void DrawSectionTitle(QPainter& painter, const QPoint& at, const QString& title, int dividerLength);
// The same with the divider ending at x = dividerEnd, clear of what sits after it;
// without a divider where there is no room for one.
void DrawSectionTitleEndingAt(QPainter& painter, const QPoint& at, const QString& title, int dividerEnd);

// A dark display window behind a readout label, with an inner shadow.
void DrawReadoutWindow(QPainter& painter, const QRect& area);

// Slider grooves: a dark slot under the track's centre line along the knob's
// travel, with ticks at the knob-centre positions of the given values.
struct GrooveTicks {
    int minimum = 0;
    int maximum = 1;
    std::vector<int> values;   // values to mark
    std::vector<int> emphasis; // values marked longer and brighter
};
void DrawHorizontalGroove(QPainter& painter, const PanelBox& track, const GrooveTicks& ticks);
void DrawVerticalGroove(QPainter& painter, const PanelBox& track, const GrooveTicks& ticks);
// Every value from minimum to maximum, and every step-th one.
std::vector<int> EveryStep(int minimum, int maximum, int step);

// The knob-centre position of a value along a track (x for horizontal, y for vertical).
int HorizontalKnobCentre(const PanelBox& track, int minimum, int maximum, int value);
int VerticalKnobCentre(const PanelBox& track, int minimum, int maximum, int value);

// Button plates.
enum class PlateState { Normal, Pressed };
void DrawPlate(QPainter& painter, const QRectF& area, PlateState state, double radius = 3.0);
// An indicator LED (a short bar), lit or dark.
void DrawLed(QPainter& painter, const QRectF& area, const QColor& colour, bool lit);
// A dark socket in which a button sits, a little larger than the button.
void DrawSocket(QPainter& painter, const QRect& buttonArea);

// Text in one of the DejaVu faces.
void DrawText(QPainter& painter, const QRectF& area, const QString& text, vcl::FontFace face, int pixelSize,
              const QColor& colour, int flags = Qt::AlignCenter);
// The font of DrawSpacedText: spaced out by the percentage, every gap the same.
QFont SpacedFont(vcl::FontFace face, int pixelSize, double spacingPercent);
// Text spaced out a little, for small-capital legends.
void DrawSpacedText(QPainter& painter, const QRectF& area, const QString& text, vcl::FontFace face, int pixelSize,
                    const QColor& colour, int flags, double spacingPercent = 108.0);

// A crop of a picture; parts outside the picture are ground.
QImage Crop(const QImage& picture, const PanelBox& box);

// Makes the top-left pixel fully transparent, so a picture hidden at 1 × 1 shows the
// background beneath it at that pixel, wherever it is placed.
void ClearTopLeftPixel(QImage& picture);

} // namespace panels::pictures
