/*
 * Paints the building blocks of the pictures on a painter the caller supplies, and creates, crops
 * and edits the images themselves. The drawing routines wrap their pen, font, clip and hint
 * changes in save and restore, so none disturbs the next; the order of calls matters only because
 * later pieces cover earlier ones. Ticks and slots take their positions from the knob-centre
 * functions, which keeps marks and knob in line. Titles are measured with the same font they are
 * drawn in, and the divider starts from that width.
 */
#include "panels/pictures/PicturePainter.h"

#include "panels/pictures/PicturePalette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <array>
#include <random>

namespace panels::pictures {
namespace {

// The grain repeats after this many rows.
constexpr int kTextureRows = 1024;

// Row brightness offsets of the brushed ground, from a fixed seed: the pictures
// are the same bytes on every run.
const std::array<int, kTextureRows>& RowGrain()
{
    static const std::array<int, kTextureRows> grain = [] {
        std::array<int, kTextureRows> rows{};
        // The standard fixes the sequence of std::mt19937 but leaves the mapping of
        // uniform_int_distribution to the library, so another standard library may give other
        // rows. A changed seed or spread alters the ground of every picture.
        std::mt19937 generator(0x5EED2014u);
        std::uniform_int_distribution<int> spread(-3, 3);
        for (int& row : rows)
            row = spread(generator);
        return rows;
    }();
    return grain;
}

// Adds the same amount to red, green and blue and keeps the alpha. The clamp is needed because
// QColor turns invalid when a component lies outside 0 to 255: a blue of 4 shifted by -6 becomes
// 0.
QColor Shifted(const QColor& colour, int by)
{
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(clamp(colour.red() + by), clamp(colour.green() + by), clamp(colour.blue() + by), colour.alpha());
}

} // namespace

QRect ToRect(const PanelBox& box) { return QRect(box.left, box.top, box.width, box.height); }

QImage NewPicture(PanelSize size) { return NewPicture(size.width, size.height); }

QImage NewPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves the pixels of a new image uninitialised, so without this fill stray memory
    // would show wherever nothing is painted.
    picture.fill(Qt::transparent);
    return picture;
}

// Unlike the drawing routines, this leaves its changes on the painter: the hints stay set until
// the caller restores or ends it.
void PrepareSmoothPainting(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void FillGround(QPainter& painter, const QRect& area)
{
    const auto& grain = RowGrain();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // QRect::bottom() is the last row inside the rectangle, hence <=; an area of zero height
    // paints nothing.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // A faint sheen towards the top of the window, and the brushing grain.
        const int sheen = y < 200 ? (200 - y) / 50 : 0;
        // The sheen uses whole division: row 0 is lifted by 4, rows 1 to 50 by 3, and from row 151
        // on by nothing. Both sheen and grain go by the painter's own y, not by the distance from
        // the area's top, so neighbouring areas painted separately join without a seam.
        const QColor row = Shifted(palette::kBase, grain[std::size_t(y) % kTextureRows] + sheen);
        painter.fillRect(QRect(area.left(), y, area.width(), 1), row);
    }
    painter.restore();
}

void DrawSection(QPainter& painter, const QRect& area, const QString& title)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel outline on pixel centres; on whole coordinates
    // anti-aliasing would smear it over two rows or columns.
    const QRectF outer = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outer, 6, 6);
    QLinearGradient shade(0, area.top(), 0, area.bottom());
    shade.setColorAt(0.0, Shifted(palette::kSection, -3));
    shade.setColorAt(1.0, Shifted(palette::kSection, 2));
    painter.fillPath(shape, shade);
    // Recessed: the shadow falls on the top-left edge, the light catches the bottom-right.
    painter.setPen(QPen(palette::kSectionShadow, 1));
    // The shadow goes round the whole outline first; the lip below then covers its right and
    // bottom sides.
    painter.drawPath(shape);
    QPainterPath lip;
    // Only the left and top sides move in. Right and bottom stay on the outline, so the light
    // lands exactly on the shadow drawn there.
    lip.addRoundedRect(outer.adjusted(1, 1, 0, 0), 6, 6);
    QPainterPath lowerRight;
    lowerRight.addRect(QRectF(outer.center().x(), outer.top(), outer.width(), outer.height()));
    lowerRight.addRect(QRectF(outer.left(), outer.center().y(), outer.width(), outer.height() / 2 + 1));
    // The two rectangles, right half and lower half, overlap in the lower-right quarter. A painter
    // path fills by the odd-even rule, which would leave that quarter out of the clip;
    // simplified() merges them into one L-shaped area.
    painter.setClipPath(lowerRight.simplified());
    painter.setPen(QPen(palette::kSectionLight, 1));
    painter.drawPath(lip);
    // Ends the clip before the title is drawn, as the title sits in the upper left, outside the
    // clipped area.
    painter.restore();
    if (!title.isEmpty())
        DrawSectionTitle(painter, QPoint(area.left() + 10, area.top() + 5), title, 0);
}

namespace {
constexpr int kTitlePixels = 10;
constexpr double kTitleSpacing = 112;

// The face, size and spacing must match those DrawTitle paints with, or the divider would run into
// the title or stand off from it.
double TitleWidth(const QString& title)
{
    return QFontMetricsF(SpacedFont(vcl::FontFace::CondensedBold, kTitlePixels, kTitleSpacing)).horizontalAdvance(title);
}

// The width is cut to whole pixels and followed by a gap of 6: a title at x = 20 that is 53.4 wide
// puts the divider at 79.
int DividerStart(const QPoint& at, const QString& title) { return at.x() + int(TitleWidth(title)) + 6; }

// The title and, when the length is positive, its divider.
void DrawTitle(QPainter& painter, const QPoint& at, const QString& title, int dividerLength)
{
    DrawSpacedText(painter, QRectF(at.x(), at.y(), TitleWidth(title) + 4, 13), title, vcl::FontFace::CondensedBold,
                   kTitlePixels, palette::kTitle, Qt::AlignLeft | Qt::AlignVCenter, kTitleSpacing);
    if (dividerLength <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int from = DividerStart(at, title);
    painter.setPen(QColor(palette::kTitle.red(), palette::kTitle.green(), palette::kTitle.blue(), 70));
    painter.drawLine(from, at.y() + 7, from + dividerLength, at.y() + 7);
    painter.restore();
}
} // namespace

// A length of zero or less means the default of 40, not "no divider"; DrawSection passes 0 to get
// it.
void DrawSectionTitle(QPainter& painter, const QPoint& at, const QString& title, int dividerLength)
{
    DrawTitle(painter, at, title, dividerLength > 0 ? dividerLength : 40);
}

void DrawSectionTitleEndingAt(QPainter& painter, const QPoint& at, const QString& title, int dividerEnd)
{
    // A divider too short to read as one is left out.
    constexpr int kShortestDivider = 12;
    // The length is measured from where the divider starts, so its far end falls exactly on
    // dividerEnd. With a start of 79, an end of 100 gives 21 pixels; an end of 90 gives 11, below
    // the shortest, and no divider. DrawTitle is called directly because DrawSectionTitle would
    // turn the 0 into 40.
    const int length = dividerEnd - DividerStart(at, title);
    DrawTitle(painter, at, title, length >= kShortestDivider ? length : 0);
}

void DrawReadoutWindow(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, palette::kReadout);
    painter.setPen(palette::kSectionShadow);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(QColor(0x1a, 0x1a, 0x1a));
    painter.drawLine(area.left() + 1, area.top() + 1, area.right(), area.top() + 1);
    painter.setPen(palette::kSectionLight);
    // The light edge lies one pixel outside the area, below and to the right, so the caller has to
    // leave that row and column free.
    painter.drawLine(area.left(), area.bottom() + 1, area.right() + 1, area.bottom() + 1);
    painter.drawLine(area.right() + 1, area.top(), area.right() + 1, area.bottom() + 1);
    painter.restore();
}

std::vector<int> EveryStep(int minimum, int maximum, int step)
{
    std::vector<int> values;
    // A step of zero or less counts as 1, otherwise the loop would not end. The maximum is
    // included only when a step lands on it: 0 to 10 by 4 gives 0, 4, 8. A minimum above the
    // maximum gives an empty list.
    for (int v = minimum; v <= maximum; v += std::max(1, step))
        values.push_back(v);
    return values;
}

// Takes the knob's offset along the track and adds half its width, rounded down, so an 11-pixel
// knob would add 5. Ticks and slot ends both come from here and move with the knob size.
int HorizontalKnobCentre(const PanelBox& track, int minimum, int maximum, int value)
{
    return track.left + KnobOffset(track.width, kHorizontalKnobSize.width, minimum, maximum, value) +
           kHorizontalKnobSize.width / 2;
}

int VerticalKnobCentre(const PanelBox& track, int minimum, int maximum, int value)
{
    return track.top + KnobOffset(track.height, kVerticalKnobSize.height, minimum, maximum, value) +
           kVerticalKnobSize.height / 2;
}

namespace {

// Only asked about entries of ticks.values, so an emphasised value that is missing from values
// gets no tick at all.
bool Emphasised(const GrooveTicks& ticks, int value)
{
    return std::find(ticks.emphasis.begin(), ticks.emphasis.end(), value) != ticks.emphasis.end();
}

} // namespace

void DrawHorizontalGroove(QPainter& painter, const PanelBox& track, const GrooveTicks& ticks)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The knob centres at the two ends of the range. The slot runs 3 pixels past each: centres at
    // 20 and 120 give a slot over columns 17 to 123.
    const int first = HorizontalKnobCentre(track, ticks.minimum, ticks.maximum, ticks.minimum);
    const int last = HorizontalKnobCentre(track, ticks.minimum, ticks.maximum, ticks.maximum);
    // Ticks above and below the slot.
    for (int value : ticks.values) {
        const int x = HorizontalKnobCentre(track, ticks.minimum, ticks.maximum, value);
        const bool strong = Emphasised(ticks, value);
        painter.setPen(strong ? palette::kScale : palette::kScaleDim);
        const int reach = strong ? 5 : 3;
        // Counted from track.top, a strong tick covers rows 3 to 7 and 14 to 18, a weak one rows 5
        // to 7 and 14 to 16. Both grow away from the slot, so their inner ends stay aligned.
        painter.drawLine(x, track.top + 8 - reach, x, track.top + 7);
        painter.drawLine(x, track.top + 14, x, track.top + 13 + reach);
    }
    // The slot: four rows centred on the track's centre line, a lit lower lip.
    const QRect slot(first - 3, track.top + 9, last - first + 7, 4);
    painter.fillRect(slot, palette::kGroove);
    painter.setPen(palette::kGrooveEdge);
    // The slot fills rows 9 to 12, so the lip takes row 13, between the slot and the lower ticks.
    painter.drawLine(slot.left(), slot.bottom() + 1, slot.right(), slot.bottom() + 1);
    painter.setPen(palette::kSectionShadow);
    painter.drawLine(slot.left(), slot.top() - 1, slot.right(), slot.top() - 1);
    painter.restore();
}

void DrawVerticalGroove(QPainter& painter, const PanelBox& track, const GrooveTicks& ticks)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int first = VerticalKnobCentre(track, ticks.minimum, ticks.maximum, ticks.minimum);
    const int last = VerticalKnobCentre(track, ticks.minimum, ticks.maximum, ticks.maximum);
    for (int value : ticks.values) {
        const int y = VerticalKnobCentre(track, ticks.minimum, ticks.maximum, value);
        const bool strong = Emphasised(ticks, value);
        painter.setPen(strong ? palette::kScale : palette::kScaleDim);
        const int reach = strong ? 6 : 4;
        // Counted from track.left, a strong tick covers columns 2 to 7 and 16 to 21, a weak one
        // columns 4 to 7 and 16 to 19, leaving the slot and its two edges free between them.
        painter.drawLine(track.left + 8 - reach, y, track.left + 7, y);
        painter.drawLine(track.left + 16, y, track.left + 15 + reach, y);
    }
    // Four columns centred under the vertical knob picture (23 wide at the track's left).
    const QRect slot(track.left + 10, first - 3, 4, last - first + 7);
    painter.fillRect(slot, palette::kGroove);
    painter.setPen(palette::kGrooveEdge);
    painter.drawLine(slot.right() + 1, slot.top(), slot.right() + 1, slot.bottom());
    painter.setPen(palette::kSectionShadow);
    painter.drawLine(slot.left() - 1, slot.top(), slot.left() - 1, slot.bottom());
    painter.restore();
}

void DrawPlate(QPainter& painter, const QRectF& area, PlateState state, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outer, radius, radius);
    const bool pressed = state == PlateState::Pressed;
    QLinearGradient face(0, area.top(), 0, area.bottom());
    // Pressing swaps the gradient's ends, dark above and light below, so the plate seems to tilt
    // inwards. The light end is taken down by 6 to keep the pressed face darker overall.
    face.setColorAt(0.0, pressed ? palette::kPlateBottom : palette::kPlateTop);
    face.setColorAt(1.0, pressed ? Shifted(palette::kPlateTop, -6) : palette::kPlateBottom);
    painter.fillPath(shape, face);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.drawPath(shape);
    // Bevel: light along the top edge when raised, along the bottom when pressed in.
    QPainterPath bevel;
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    if (pressed) {
        // The bevel stops one radius short at both ends, so the straight line stays out of the
        // rounded corners.
        bevel.moveTo(inner.left() + radius, inner.bottom());
        bevel.lineTo(inner.right() - radius, inner.bottom());
    } else {
        bevel.moveTo(inner.left() + radius, inner.top());
        bevel.lineTo(inner.right() - radius, inner.top());
    }
    painter.setPen(QPen(pressed ? Shifted(palette::kPlateBevel, -20) : palette::kPlateBevel, 1));
    painter.drawPath(bevel);
    painter.restore();
}

void DrawLed(QPainter& painter, const QRectF& area, const QColor& colour, bool lit)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (lit) {
        QColor halo = colour;
        halo.setAlpha(70);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        // The halo reaches 1.5 pixels beyond the area on every side; too close to the picture's
        // edge it is cut off.
        painter.drawRoundedRect(area.adjusted(-1.5, -1.5, 1.5, 1.5), 2.5, 2.5);
        QLinearGradient glow(0, area.top(), 0, area.bottom());
        glow.setColorAt(0.0, colour.lighter(150));
        glow.setColorAt(1.0, colour);
        painter.setBrush(glow);
    } else {
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(palette::kLedDark);
    }
    // Shared by both branches: a lit bar is filled with the glow and has no outline, as the pen
    // was switched off for the halo, while a dark one gets a black outline.
    painter.drawRoundedRect(area, 1.5, 1.5);
    painter.restore();
}

void DrawSocket(QPainter& painter, const QRect& buttonArea)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The socket extends 2.5 pixels past the button on every side and its fill is opaque, so it
    // has to be drawn before the button.
    const QRectF socket = QRectF(buttonArea).adjusted(-2.5, -2.5, 2.5, 2.5);
    painter.setPen(QPen(palette::kSectionShadow, 1));
    painter.setBrush(QColor(0x0d, 0x0f, 0x12));
    painter.drawRoundedRect(socket, 4, 4);
    painter.setPen(QPen(palette::kSectionLight, 1));
    painter.drawLine(QPointF(socket.left() + 4, socket.bottom() + 1), QPointF(socket.right() - 4, socket.bottom() + 1));
    painter.restore();
}

void DrawText(QPainter& painter, const QRectF& area, const QString& text, vcl::FontFace face, int pixelSize,
              const QColor& colour, int flags)
{
    painter.save();
    painter.setFont(vcl::FontOf(face, pixelSize));
    painter.setPen(colour);
    painter.drawText(area, flags, text);
    painter.restore();
}

QFont SpacedFont(vcl::FontFace face, int pixelSize, double spacingPercent)
{
    QFont font = vcl::FontOf(face, pixelSize);
    // The same whole number of pixels after every letter. A percentage would add a share
    // of each letter's own advance, rounded letter by letter, so that some gaps came out
    // a pixel wider than the others ("DISTAN CE").
    const double extra = QFontMetricsF(font).averageCharWidth() * (spacingPercent - 100.0) / 100.0;
    // With an average letter of 6 pixels, 112 percent gives 0.72, rounded to 1. At 108 percent the
    // 0.48 would round to 0, so anything above 100 gets at least one pixel. Below 100 the result
    // may be negative and draws the letters together.
    const double pixels = spacingPercent > 100.0 ? std::max(1.0, std::round(extra)) : std::round(extra);
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixels);
    return font;
}

void DrawSpacedText(QPainter& painter, const QRectF& area, const QString& text, vcl::FontFace face, int pixelSize,
                    const QColor& colour, int flags, double spacingPercent)
{
    painter.save();
    painter.setFont(SpacedFont(face, pixelSize, spacingPercent));
    painter.setPen(colour);
    painter.drawText(area, flags, text);
    painter.restore();
}

QImage Crop(const QImage& picture, const PanelBox& box)
{
    const QRect inside = ToRect(box) & picture.rect();
    // A box wholly inside the picture is copied as it is, transparency included; only a box that
    // sticks out needs the ground painted first.
    if (inside == ToRect(box))
        return picture.copy(inside);
    QImage crop = NewPicture(box.width, box.height);
    QPainter painter(&crop);
    FillGround(painter, QRect(0, 0, box.width, box.height));
    // Shifts the overlapping part to its place in the crop: for a box with left = -5 the overlap
    // starts at picture column 0 and is drawn at column 5, leaving columns 0 to 4 as ground.
    painter.drawImage(inside.topLeft() - QPoint(box.left, box.top), picture, inside);
    return crop;
}

void ClearTopLeftPixel(QImage& picture)
{
    // A null image has no pixel to set. Any other needs a format with an alpha channel to hold the
    // transparency, as the images from NewPicture have.
    if (!picture.isNull())
        picture.setPixelColor(0, 0, Qt::transparent);
}

} // namespace panels::pictures
