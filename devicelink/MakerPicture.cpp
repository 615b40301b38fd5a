/*
 * Paints two layers onto a cleared image: a stroked sine curve, then the text as a filled outline,
 * which therefore lies on top. Positions and sizes follow from width and height, with lower limits
 * for pen and font.
 */
#include "devicelink/MakerPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace devicelink {

QImage DrawMakerPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before painting.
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
        // The envelope is 0 at both edges and 1 in the middle, over three full periods.
        const double envelope = std::sin(t * M_PI);
        // y stays between 0.62 and 0.92 of the height: 62 to 92 for a height of 100.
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

    // The word mark in brushed silver.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(8, int(height * 0.42)));
    font.setLetterSpacing(QFont::PercentageSpacing, 105);
    painter.setFont(font);
    QRectF nameBox(0, 0, width, height * 0.62);
    QLinearGradient silver(0, 0, 0, nameBox.height());
    silver.setColorAt(0.0, QColor(250, 250, 250));
    silver.setColorAt(0.55, QColor(170, 176, 186));
    silver.setColorAt(1.0, QColor(225, 228, 235));
    QPainterPath name;
    const QString text = QStringLiteral("VELTRONA");
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(text);
    // Only shrinks, leaving a pixel on each side: text 196 wide in a width of 100 gets 0.5.
    const double scale = textWidth > width - 2 ? (width - 2) / textWidth : 1.0;
    name.addText(0, 0, font, text);
    QTransform place;
    // Points are scaled first and then moved, so this offset is in image pixels.
    place.translate((width - textWidth * scale) / 2, nameBox.height() * 0.5 + metrics.ascent() * scale * 0.42);
    place.scale(scale, 1.0);
    painter.fillPath(place.map(name), silver);
    return image;
}

} // namespace devicelink
