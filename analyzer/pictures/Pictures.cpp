/*
 * Paints both pictures with QPainter into transparent images. Later shapes cover earlier ones, so
 * the order of the calls is part of the result. The painter keeps its pen and brush from shape to
 * shape, which is why they are set again wherever a shape needs others. The logo draws text and so
 * needs a running QGuiApplication.
 */
#include "pictures/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace sonoview {

namespace {
const QColor kOrange(228, 121, 35);
const QColor kPanel(48, 48, 48);
const QColor kBackground(18, 12, 12);
}  // namespace

QImage drawAnalyzerIcon()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; the fill also leaves the area outside the rounded
    // corners see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A dark front panel with a bevel.
    QLinearGradient bevel(0, 0, 0, 256);
    bevel.setColorAt(0, QColor(90, 86, 85));
    bevel.setColorAt(1, QColor(30, 28, 28));
    p.setBrush(bevel);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 28, 28);
    p.setBrush(kBackground);
    // Inset by 14 pixels on each side, so the bevel stays visible as a frame.
    p.drawRoundedRect(QRectF(22, 22, 212, 212), 18, 18);

    // Twelve spectrum bars falling off towards the treble, as a measured room does.
    const double heights[12] = {0.55, 0.70, 0.82, 0.78, 0.88, 0.74, 0.66, 0.70, 0.58, 0.50, 0.40, 0.30};
    const double left = 34, bottom = 214, width = 188, top = 40;
    const double step = width / 12.0;
    for (int i = 0; i < 12; ++i) {
        // The full height is 214 - 40 = 174 pixels, so 0.55 gives 95.7. As y grows downwards, that
        // bar starts at 214 - 95.7 = 118.3.
        const double h = heights[i] * (bottom - top);
        QRectF bar(left + i * step + 2, bottom - h, step - 4, h);
        // The gradient spans each bar's own height, so low bars reach full orange at the top too.
        QLinearGradient g(bar.bottomLeft(), bar.topLeft());
        g.setColorAt(0, QColor(255, 0, 0, 60));
        g.setColorAt(1, kOrange);
        p.setBrush(g);
        p.drawRect(bar);
    }

    // The grey target line across the bars.
    QPainterPath target;
    target.moveTo(left, bottom - 0.80 * (bottom - top));
    target.cubicTo(left + 70, bottom - 0.78 * (bottom - top), left + 120,
                   bottom - 0.60 * (bottom - top), left + width, bottom - 0.38 * (bottom - top));
    p.setPen(QPen(QColor(210, 210, 210), 5, Qt::SolidLine, Qt::RoundCap));
    // Without this the last bar's gradient would fill the area under the open curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(target);
    return image;
}

QImage drawMakerLogo()
{
    QImage image(150, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A small orange wave badge on the left ...
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(4, 9, 32, 32), 6, 6);
    QPainterPath wave;
    for (int x = 0; x <= 24; ++x) {
        // One full sine period over 24 pixels, its height shrinking from 9 to 9 * 0.4 = 3.6. At x
        // = 6 the sine is 1 and y = 25 - 9 * 0.85 = 17.35.
        const double y = 25 - 9 * std::sin(x / 24.0 * 2 * M_PI) * (1.0 - x / 40.0);
        if (x == 0)
            wave.moveTo(8 + x, y);
        else
            wave.lineTo(8 + x, y);
    }
    p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave);

    // ... and the maker's name beside it.
    QFont name(QStringLiteral("DejaVu Sans Condensed"));
    // Sizes in pixels keep the text in proportion to the fixed rectangles at any screen
    // resolution.
    name.setPixelSize(19);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRectF(40, 6, 110, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VELTRONA"));
    QFont tag(QStringLiteral("DejaVu Sans"));
    tag.setPixelSize(9);
    p.setFont(tag);
    p.setPen(kOrange);
    p.drawText(QRectF(41, 30, 110, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("car audio DSP"));
    return image;
}

}  // namespace sonoview
