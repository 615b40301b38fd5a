/*
 * Paints the brand logos, the model logo and the about plate in code rather than loading them from
 * image files. Each drawing function starts from a fresh picture, paints from back to front and
 * returns the image, so nothing is kept between calls. A brand value selects a name and an accent
 * colour, which the plate, the emblem and the word mark then share. Word marks are built as
 * outlines, so that they can be squeezed to fit and filled with a gradient. Both logo functions
 * end their painter before clearing the top-left pixel, since that step works on the finished
 * image.
 */
#include "panels/pictures/LogoPictures.h"

#include "devicelink/pictures/MakerPicture.h"
#include "panels/SharedPanelLayout.h"
#include "panels/pictures/PicturePainter.h"
#include "panels/pictures/PicturePalette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace panels::pictures {
namespace {

struct BrandLook {
    const char* name;
    QColor accent;
};

// A new brand needs a case here and another in PaintEmblem; without one it gets no accent of its
// own and no emblem.
BrandLook LookOf(Brand brand)
{
    switch (brand) {
    case Brand::Corva: return {"CORVA", QColor(0xe8, 0x4a, 0x2a)};
    case Brand::Kesh: return {"KESH", QColor(0x3c, 0xc8, 0xb4)};
    case Brand::Pelta: return {"PELTA", QColor(0xe0, 0xb0, 0x40)};
    }
    return {"", QColor()};
}

// Each brand's emblem inside a square.
void PaintEmblem(QPainter& painter, Brand brand, const QRectF& square, const QColor& accent)
{
    // The cases leave different pens and brushes behind; the save and restore pair gives the
    // caller its own back.
    painter.save();
    const QPointF c = square.center();
    const double r = square.width() / 2;
    switch (brand) {
    case Brand::Corva: { // a wing: three swept feathers
        painter.setPen(Qt::NoPen);
        for (int feather = 0; feather < 3; ++feather) {
            QPainterPath path;
            // The feathers sit at -0.55 r, 0 and +0.55 r from the centre. The first curve sweeps
            // up to the right tip and the second returns lower down, which closes a thin blade.
            const double dy = (feather - 1) * r * 0.55;
            path.moveTo(c.x() - r, c.y() + dy + r * 0.2);
            path.quadTo(c.x(), c.y() + dy - r * 0.5, c.x() + r, c.y() + dy - r * 0.35);
            path.quadTo(c.x(), c.y() + dy, c.x() - r, c.y() + dy + r * 0.2);
            QColor shade = accent;
            // The alpha falls from 255 to 195 to 135, so the lower feathers fade into the plate.
            shade.setAlpha(255 - feather * 60);
            painter.setBrush(shade);
            painter.drawPath(path);
        }
        break;
    }
    case Brand::Kesh: { // a faceted diamond
        QPainterPath diamond;
        diamond.moveTo(c.x(), c.y() - r);
        diamond.lineTo(c.x() + r * 0.8, c.y());
        diamond.lineTo(c.x(), c.y() + r);
        diamond.lineTo(c.x() - r * 0.8, c.y());
        diamond.closeSubpath();
        QLinearGradient facet(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
        facet.setColorAt(0.0, accent.lighter(150));
        facet.setColorAt(1.0, accent.darker(160));
        painter.setPen(QPen(accent.lighter(170), 1));
        painter.setBrush(facet);
        painter.drawPath(diamond);
        // The two inner edges reuse the outline's pen and join opposite corners, which makes four
        // facets.
        painter.drawLine(QPointF(c.x() - r * 0.8, c.y()), QPointF(c.x() + r * 0.8, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
        break;
    }
    case Brand::Pelta: { // a crescent shield
        QPainterPath shield;
        shield.addEllipse(c, r, r * 0.9);
        QPainterPath bite;
        // The bite spans 1.35 r to 0.15 r above the centre, while the shield's top is at 0.9 r.
        // Subtracting it therefore opens the upper edge and leaves two horns, rather than punching
        // a hole.
        bite.addEllipse(QPointF(c.x(), c.y() - r * 0.75), r * 0.75, r * 0.6);
        QRadialGradient gold(c, r);
        gold.setColorAt(0.0, accent.lighter(140));
        gold.setColorAt(1.0, accent.darker(140));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gold);
        painter.drawPath(shield.subtracted(bite));
        break;
    }
    }
    painter.restore();
}

} // namespace

QImage DrawBrandLogo(Brand brand, PanelSize size)
{
    const BrandLook look = LookOf(brand);
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    // A black glass plate with a thin accent rule along its foot.
    const QRectF plate(0.5, 0.5, size.width - 1, size.height - 1);
    QLinearGradient glass(0, 0, 0, size.height);
    glass.setColorAt(0.0, QColor(0x22, 0x26, 0x2b));
    glass.setColorAt(0.5, QColor(0x0e, 0x10, 0x12));
    glass.setColorAt(1.0, QColor(0x08, 0x09, 0x0a));
    painter.setPen(QPen(QColor(0x3a, 0x40, 0x48), 1));
    painter.setBrush(glass);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so its straight sides stay
    // sharp under antialiasing.
    painter.drawRoundedRect(plate, 5, 5);
    painter.setPen(QPen(look.accent, 1.2));
    painter.drawLine(QPointF(8, size.height - 5), QPointF(size.width - 8, size.height - 5));

    // The emblem is centred in the space above the accent rule, then lowered by 1 pixel. At height
    // 40 it is 23.2 pixels square and starts at 6.9.
    const double emblemSize = size.height * 0.58;
    const QRectF emblem(size.width * 0.07, (size.height - 5 - emblemSize) / 2 + 1, emblemSize, emblemSize);
    PaintEmblem(painter, brand, emblem, look.accent);

    // The subtracted 9% is the 5% gap after the emblem plus a 4% margin, so the words' field ends
    // at 96% of the width.
    const QRectF words(emblem.right() + size.width * 0.05, 2, size.width - emblem.right() - size.width * 0.09,
                       size.height - 8);
    QFont font = vcl::FontOf(vcl::FontFace::SansBold, int(size.height * 0.47));
    font.setLetterSpacing(QFont::PercentageSpacing, 118);
    QPainterPath text;
    const QString name = QString::fromLatin1(look.name);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(name);
    // Long names are narrowed and short ones keep their width: a name 120 wide in a field of 90
    // gets 0.75. The metrics come after the letter spacing is set, so the spacing is counted.
    const double scale = std::min(1.0, words.width() / width);
    text.addText(0, 0, font, name);
    QTransform place;
    // The outline starts at the baseline's origin. Half the capital height below the centre
    // therefore centres the capitals, and the scale, applied to the points before this shift,
    // leaves the offset alone.
    place.translate(words.left() + (words.width() - width * scale) / 2, words.center().y() + metrics.capHeight() / 2);
    place.scale(scale, 1.0);
    QLinearGradient chrome(0, words.top(), 0, words.bottom());
    chrome.setColorAt(0.0, QColor(0xf4, 0xf6, 0xf8));
    chrome.setColorAt(0.6, QColor(0xa8, 0xae, 0xb6));
    chrome.setColorAt(1.0, QColor(0xd8, 0xdc, 0xe0));
    painter.fillPath(place.map(text), chrome);
    painter.end();
    ClearTopLeftPixel(picture);
    return picture;
}

QImage DrawModelLogo(PanelSize size)
{
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    const double h = size.height;
    // A slanted red bar, then the model name in italic bold silver.
    QPainterPath bar;
    bar.moveTo(h * 0.25, h * 0.15);
    bar.lineTo(h * 0.55, h * 0.15);
    bar.lineTo(h * 0.35, h * 0.85);
    bar.lineTo(h * 0.05, h * 0.85);
    bar.closeSubpath();
    painter.fillPath(bar, QColor(0xe8, 0x30, 0x24));
    QFont font = vcl::FontOf(vcl::FontFace::SansBold, int(h * 0.66));
    font.setItalic(true);
    QPainterPath name;
    name.addText(0, 0, font, QStringLiteral("KV20"));
    const QFontMetricsF metrics(font);
    // The 0.9 h held back at the right is the place for the "DSP" lettering; the rest covers the
    // bar and its gap.
    const double room = size.width - h * 0.65 - h * 0.9;
    const double scale = std::min(1.0, room / metrics.horizontalAdvance(QStringLiteral("KV20")));
    QTransform place;
    place.translate(h * 0.62, h * 0.5 + metrics.capHeight() / 2);
    place.scale(scale, 1.0);
    QLinearGradient chrome(0, 0, 0, h);
    chrome.setColorAt(0.0, QColor(0xf4, 0xf6, 0xf8));
    chrome.setColorAt(0.6, QColor(0xa0, 0xa6, 0xae));
    chrome.setColorAt(1.0, QColor(0xd0, 0xd4, 0xd8));
    painter.fillPath(place.map(name), chrome);
    // The scaled width is used, so "DSP" follows the name even when it was squeezed. The name then
    // ends at least 0.93 h before the right edge.
    const double nameRight = h * 0.62 + metrics.horizontalAdvance(QStringLiteral("KV20")) * scale;
    DrawText(painter, QRectF(nameRight + 3, h * 0.18, size.width - nameRight - 3, h * 0.64), QStringLiteral("DSP"),
             vcl::FontFace::CondensedBold, int(h * 0.36), palette::kTitle, Qt::AlignLeft | Qt::AlignBottom);
    painter.end();
    ClearTopLeftPixel(picture);
    return picture;
}

QImage DrawAboutPlate()
{
    const PanelSize size = shared_layout::kAboutPlateSize;
    QImage picture = NewPicture(size);
    QPainter painter(&picture);
    PrepareSmoothPainting(painter);
    QLinearGradient ground(0, 0, 0, size.height);
    ground.setColorAt(0.0, QColor(0x26, 0x2b, 0x31));
    ground.setColorAt(1.0, QColor(0x12, 0x14, 0x17));
    painter.setPen(QPen(QColor(0x4a, 0x52, 0x5c), 1));
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width - 1, size.height - 1), 7, 7);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.5, 2.5, size.width - 5, size.height - 5), 6, 6);

    // The picture takes rows 10 to 64; the text lines below start at 66, 92 and 112, so a taller
    // picture would mean moving all of them.
    painter.drawImage(QPointF((size.width - 123) / 2.0, 10), devicelink::DrawMakerPicture(123, 54));
    DrawSpacedText(painter, QRectF(0, 66, size.width, 24), QStringLiteral("Tonedesk"), vcl::FontFace::SansBold, 20,
                   palette::kMetalLight, Qt::AlignHCenter | Qt::AlignVCenter, 104);
    DrawText(painter, QRectF(0, 92, size.width, 16), QStringLiteral("DSP tool for Veltrona processors"),
             vcl::FontFace::Condensed, 12, palette::kTitle, Qt::AlignHCenter | Qt::AlignVCenter);
    DrawText(painter, QRectF(0, 112, size.width, 14), QStringLiteral("\u00a9 Veltrona. Licensed under the GPL, version 3 or later."),
             vcl::FontFace::Condensed, 10, palette::kScale, Qt::AlignHCenter | Qt::AlignVCenter);
    // The version label's field: dark, so the white label reads.
    const QPoint version(shared_layout::kVersionInAboutPlate.x, shared_layout::kVersionInAboutPlate.y);
    // The field starts 6 pixels left of the label and keeps the same margin on the right: a label
    // at 30 on a plate 300 wide gives a field from 24 to 276.
    DrawReadoutWindow(painter, QRect(version.x() - 6, version.y() - 3, size.width - 2 * (version.x() - 6), 22));
    return picture;
}

} // namespace panels::pictures
