/*
 * Paints the pictures for buttons, toggles and slider knobs, each into a new image. Buttons with a
 * pressed face share one order: plate first, then a one-pixel shift, then the contents, so that
 * the plate stays put while its contents move. The on state leaves the plate as it is and shows in
 * an LED, a frame or a green mark. Both knob painters leave the cap and its centre line to one
 * helper and add the glow of the active look themselves.
 */
#include "panels/pictures/ButtonPictures.h"

#include "panels/pictures/PicturePainter.h"
#include "panels/pictures/PicturePalette.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace panels::pictures {
namespace {

constexpr int kBandHeight = 15;

// On maps to the normal plate; the callers show it by lighting an LED or a frame instead.
PlateState PlateOf(Face face) { return face == Face::Pressed ? PlateState::Pressed : PlateState::Normal; }

// Contents of a pressed face move one pixel down and right.
QPointF ContentShift(Face face) { return face == Face::Pressed ? QPointF(1, 1) : QPointF(0, 0); }

} // namespace

QImage DrawLabelledButton(PanelSize size, const QString& label, Face face, const QColor& indicator)
{
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    const QRectF area(0, 0, size.width, size.height);
    DrawPlate(painter, area, PlateOf(face), size.height > 30 ? 5 : 3);
    painter.translate(ContentShift(face));
    QRectF text = area.adjusted(3, 0, -3, 0);
    // An invalid colour, the default, means no LED and a label centred on the whole plate.
    // Otherwise the LED spans 7 to 11 across and the label's box starts at 13, so the text centres
    // in what is left.
    if (indicator.isValid()) {
        const double ledHeight = size.height > 30 ? 14 : 9;
        const QRectF led(7, (size.height - ledHeight) / 2, 4, ledHeight);
        DrawLed(painter, led, indicator, face == Face::On);
        text.setLeft(led.right() + 2);
    }
    // Height picks the text size: 31 and up gives 12, 25 to 30 gives 11, less gives 10.
    const int pixelSize = size.height > 30 ? 12 : (size.height >= 25 ? 11 : 10);
    // A translucent black copy one row lower goes down first as a shadow. Size and spacing must
    // equal those of the label drawn over it, or the two would drift apart.
    DrawSpacedText(painter, text.translated(0, 1), label, vcl::FontFace::CondensedBold, pixelSize, QColor(0, 0, 0, 160),
                   Qt::AlignCenter, 106);
    DrawSpacedText(painter, text, label, vcl::FontFace::CondensedBold, pixelSize, palette::kEngraved, Qt::AlignCenter,
                   106);
    return picture;
}

QImage DrawCaptionButton(PanelSize size, Face face, const QColor& accent, int bandRight)
{
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    const QRectF area(0, 0, size.width, size.height);
    DrawPlate(painter, area, PlateOf(face), 3);
    painter.translate(ContentShift(face));
    // The band keeps its darkness in every face so the caption colour reads the same.
    const QRectF band(kCaptionOffset.x - 2, kCaptionOffset.y - 1, bandRight - kCaptionOffset.x + 2, kBandHeight + 1);
    // With the caption at (5, 7) the band starts at (3, 6), is 16 high and ends at bandRight; the
    // half-pixel inset centres the one-pixel outline on whole pixels.
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(palette::kCaptionBand);
    painter.drawRoundedRect(band.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    const bool on = face == Face::On;
    if (on) {
        QColor frame = accent;
        frame.setAlpha(200);
        painter.setPen(QPen(frame, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(1.5, 1.5, -1.5, -1.5), 2.5, 2.5);
    }
    const double stripTop = band.bottom() + 2;
    // The strip is left out on plates too low for it. With the band ending at 22 the strip takes
    // 24 to 26, so the plate must be at least 27 high; the row kept free below it takes the
    // pressed face's shift.
    if (stripTop + 2 <= size.height - 1)
        DrawLed(painter, QRectF(band.left() + 2, stripTop, band.width() - 4, 2), accent, on);
    return picture;
}

QImage DrawTitleButton(PanelSize size, TitleGlyph glyph, Face face)
{
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    DrawPlate(painter, QRectF(0, 0, size.width, size.height), PlateOf(face), 3);
    painter.translate(ContentShift(face));
    const QPointF centre(size.width / 2.0, size.height / 2.0);
    const QColor ink = glyph == TitleGlyph::Close && face == Face::Pressed ? palette::kLedRed : palette::kEngraved;
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case TitleGlyph::Minimize:
        painter.drawLine(QPointF(centre.x() - 4.5, centre.y() + 3), QPointF(centre.x() + 4.5, centre.y() + 3));
        break;
    case TitleGlyph::Third:
        painter.drawRect(QRectF(centre.x() - 4, centre.y() - 4, 8, 8));
        break;
    case TitleGlyph::Close:
        painter.drawLine(centre + QPointF(-4, -4), centre + QPointF(4, 4));
        painter.drawLine(centre + QPointF(-4, 4), centre + QPointF(4, -4));
        break;
    }
    return picture;
}

QImage DrawLinkButton(PanelSize size, bool on)
{
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    DrawPlate(painter, QRectF(0, 0, size.width, size.height), PlateState::Normal, 2.5);
    const QColor ink = on ? palette::kLedGreen : palette::kScaleDim;
    painter.setPen(QPen(ink, 1.4));
    painter.setBrush(Qt::NoBrush);
    const double midY = size.height / 2.0;
    // Two interlocking links.
    painter.drawRoundedRect(QRectF(3.5, midY - 2.5, 8, 5), 2.5, 2.5);
    painter.drawRoundedRect(QRectF(size.width - 11.5, midY - 2.5, 8, 5), 2.5, 2.5);
    // The bar runs from the middle of one link to the middle of the other: a wide translucent
    // stroke for the glow, then the thin bright one on top.
    if (on) {
        QColor halo = palette::kLedGreen;
        halo.setAlpha(90);
        painter.setPen(QPen(halo, 3));
        painter.drawLine(QPointF(8, midY), QPointF(size.width - 8, midY));
        painter.setPen(QPen(palette::kLedGreen.lighter(130), 1.4));
        painter.drawLine(QPointF(8, midY), QPointF(size.width - 8, midY));
    }
    return picture;
}

QImage DrawTickToggle(PanelSize size, bool on)
{
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    DrawPlate(painter, QRectF(0, 0, size.width, size.height), PlateState::Normal, 3);
    const QRectF box(6.5, 5.5, size.width - 13, size.height - 12);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(palette::kCaptionBand);
    painter.drawRoundedRect(box, 2, 2);
    if (on) {
        QPainterPath tick;
        tick.moveTo(box.left() + 3, box.center().y());
        tick.lineTo(box.left() + box.width() * 0.42, box.bottom() - 3);
        tick.lineTo(box.right() - 2.5, box.top() + 2.5);
        QColor halo = palette::kLedGreen;
        halo.setAlpha(80);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(halo, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        painter.setPen(QPen(palette::kLedGreen, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    }
    return picture;
}

namespace {

void PaintKnobCap(QPainter& painter, const QRectF& cap, bool vertical, KnobLook look)
{
    QPainterPath shape;
    shape.addRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    // The off knob is flat and returns before the centre line, so it has neither metal shading nor
    // a mark.
    if (look == KnobLook::Off) {
        painter.fillPath(shape, palette::kKnobOff);
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.drawPath(shape);
        return;
    }
    // Brushed metal, lit from above.
    QLinearGradient metal(0, cap.top(), 0, cap.bottom());
    metal.setColorAt(0.0, palette::kMetalLight);
    metal.setColorAt(0.45, QColor(0xb4, 0xba, 0xc2));
    metal.setColorAt(0.55, QColor(0x9a, 0xa1, 0xaa));
    metal.setColorAt(1.0, palette::kMetalDark);
    painter.fillPath(shape, metal);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.drawPath(shape);
    // The centre line that reads against the ticks.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor line = look == KnobLook::Active ? QColor(0x10, 0x5a, 0xb0) : QColor(0x1a, 0x1c, 0x20);
    painter.setPen(QPen(line, 1));
    if (vertical) {
        // Whole-number arithmetic puts the line on one exact row: a cap 16 high gets it on row 8,
        // with the pale highlight on row 9.
        const int y = int(cap.top()) + int(cap.height()) / 2;
        painter.drawLine(int(cap.left()) + 2, y, int(cap.right()) - 3, y);
        painter.setPen(QColor(255, 255, 255, 120));
        painter.drawLine(int(cap.left()) + 2, y + 1, int(cap.right()) - 3, y + 1);
    } else {
        const int x = int(cap.left()) + int(cap.width()) / 2;
        painter.drawLine(x, int(cap.top()) + 2, x, int(cap.bottom()) - 3);
        painter.setPen(QColor(255, 255, 255, 120));
        painter.drawLine(x + 1, int(cap.top()) + 2, x + 1, int(cap.bottom()) - 3);
    }
    // Switched on whatever it was on entry, so the helper expects a caller that paints with
    // antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, true);
}

} // namespace

QImage DrawHorizontalKnob(KnobLook look)
{
    QImage picture = NewPicture(kHorizontalKnobSize);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    const QRectF cap(1, 0, kHorizontalKnobSize.width - 2, kHorizontalKnobSize.height);
    if (look == KnobLook::Active) {
        // A light-blue halo inside the picture's own bounds.
        QColor halo = palette::kLedBlue;
        halo.setAlpha(150);
        painter.setPen(QPen(halo, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(0.5, 0.5, kHorizontalKnobSize.width - 1, kHorizontalKnobSize.height - 1), 3, 3);
        // The picture keeps its size in every look, so the active cap gives up one pixel on each
        // side to make room for the halo.
        PaintKnobCap(painter, cap.adjusted(1, 1, -1, -1), false, look);
    } else {
        PaintKnobCap(painter, cap, false, look);
    }
    return picture;
}

QImage DrawVerticalKnob(KnobLook look)
{
    const PanelSize size = look == KnobLook::Active ? kVerticalKnobSize : kVerticalKnobPictureSize;
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    const QRectF cap(0, 0, kVerticalKnobPictureSize.width, kVerticalKnobPictureSize.height);
    if (look == KnobLook::Active) {
        // The glow first, then the normal knob unchanged on top at the same place.
        QColor halo = palette::kLedBlue;
        // The faint outer ring goes down before the stronger inner one. For a 23 × 16 cap, ring 2
        // reaches 25 across and 18 down, ring 1 reaches 24 and 17; the knob then covers the rest,
        // leaving two columns and two rows of glow.
        for (int ring = 2; ring >= 1; --ring) {
            halo.setAlpha(ring == 2 ? 90 : 200);
            painter.setPen(Qt::NoPen);
            painter.setBrush(halo);
            painter.drawRoundedRect(QRectF(1, 1, cap.width() + ring - 1, cap.height() + ring - 1), 3, 3);
        }
        // One level of recursion: the normal look takes the other branch. Reusing its picture
        // keeps the knob from shifting or changing when it becomes active.
        painter.drawImage(0, 0, DrawVerticalKnob(KnobLook::Normal));
    } else {
        PaintKnobCap(painter, cap, true, look);
    }
    return picture;
}

} // namespace panels::pictures
