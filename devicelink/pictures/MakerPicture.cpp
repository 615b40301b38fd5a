/*
 * Renders a picture in memory from vector shapes, with every size derived from the requested width
 * and height. DrawMakerPicture strokes the wave first, then passes the top 62 percent of the image
 * to PaintMakerWordMark. That function keeps no state and paints through the caller's painter, so
 * it also works alone on another surface.
 */
#include "devicelink/pictures/MakerPicture.h"

#include "platform/vcl/FontFiles.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace devicelink {

void PaintMakerWordMark(QPainter& painter, const QRectF& area)
{
    QFont font = vcl::FontOf(vcl::FontFace::SansBold, std::max(8, int(area.height() * 0.68)));
    font.setLetterSpacing(QFont::PercentageSpacing, 105);
    QLinearGradient silver(0, area.top(), 0, area.bottom());
    silver.setColorAt(0.0, QColor(250, 250, 250));
    silver.setColorAt(0.55, QColor(170, 176, 186));
    silver.setColorAt(1.0, QColor(225, 228, 235));
    QPainterPath name;
    const QString text = QStringLiteral("VELTRONA");
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(text);
    // Narrow areas squeeze the word rather than cut it.
    const double scale = textWidth > area.width() - 2 ? (area.width() - 2) / textWidth : 1.0;
    name.addText(0, 0, font, text);
    QTransform place;
    // The path's baseline sits at y = 0, so adding half the cap height centres the capitals
    // vertically. A 396 wide text in a 200 wide area gets scale 0.5 and starts 1 from the left.
    place.translate(area.left() + (area.width() - textWidth * scale) / 2,
                    area.top() + (area.height() + metrics.capHeight()) / 2);
    place.scale(scale, 1.0);
    // Mapping the path instead of transforming the painter keeps the gradient in the area's own
    // coordinates.
    painter.fillPath(place.map(name), silver);
}

QImage DrawMakerPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // A sound wave that swells and fades across the picture, below the name.
    const double waveTop = height * 0.62;
    const double waveHeight = height * 0.30;
    QPainterPath wave;
    for (int x = 0; x <= width; ++x) {
        const double t = double(x) / width;
        const double envelope = std::sin(t * M_PI);
        // Three periods, flat at both ends where the envelope is zero. At height 100, y stays
        // within 62 to 92 around 77.
        const double y = waveTop + waveHeight / 2 * (1 - envelope * std::sin(t * 6 * M_PI));
        if (x == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    QLinearGradient waveColour(0, 0, width, 0);
    waveColour.setColorAt(0.0, QColor(20, 60, 140));
    waveColour.setColorAt(0.5, QColor(70, 170, 255));
    waveColour.setColorAt(1.0, QColor(20, 60, 140));
    painter.setPen(QPen(QBrush(waveColour), std::max(1.0, height / 22.0)));
    painter.drawPath(wave);

    PaintMakerWordMark(painter, QRectF(0, 0, width, height * 0.62));
    return image;
}

} // namespace devicelink
