/*
 * Paints the window's header image into an in-memory picture: the word mark across the top, the
 * chip at the lower left, the caption in the space beside it. Large positions scale with width and
 * height, while pins, arrow and margins are fixed pixel counts, so the proportions suit a small
 * picture. Later shapes cover earlier ones.
 */
#include "updater/UpdaterPicture.h"

#include "devicelink/pictures/MakerPicture.h"
#include "platform/vcl/FontFiles.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace updater {

QImage DrawUpdaterPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    devicelink::PaintMakerWordMark(painter, QRectF(0, 0, width, height * 0.42));

    // A processor chip with its pins, and an arrow bringing the file down into it.
    const double chipSize = height * 0.40;
    // At 123 by 54 the chip is a 21.6 pixel square from (9.84, 28.08) to (31.44, 49.68), just
    // below the word mark's 22.68.
    const QRectF chip(width * 0.08, height * 0.52, chipSize, chipSize);
    const QColor blue(70, 170, 255);
    painter.setPen(QPen(blue, 1.2));
    for (int pin = 0; pin < 4; ++pin) {
        const double along = chip.top() + chip.height() * (0.2 + 0.2 * pin);
        painter.drawLine(QPointF(chip.left() - 3, along), QPointF(chip.left(), along));
        painter.drawLine(QPointF(chip.right(), along), QPointF(chip.right() + 3, along));
    }
    QLinearGradient body(0, chip.top(), 0, chip.bottom());
    body.setColorAt(0.0, QColor(40, 46, 54));
    body.setColorAt(1.0, QColor(18, 20, 24));
    painter.setBrush(body);
    painter.drawRoundedRect(chip, 2, 2);
    QPainterPath arrow;
    const double cx = chip.center().x();
    arrow.moveTo(cx - 3, chip.top() + 3);
    arrow.lineTo(cx + 3, chip.top() + 3);
    arrow.lineTo(cx + 3, chip.center().y());
    arrow.lineTo(cx + 6, chip.center().y());
    arrow.lineTo(cx, chip.bottom() - 3);
    arrow.lineTo(cx - 6, chip.center().y());
    arrow.lineTo(cx - 3, chip.center().y());
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(146, 194, 239));
    painter.drawPath(arrow);

    // The program's purpose in two lines beside the chip, in the largest size whose
    // longer line fits: a cut word would read as another one.
    const QRectF words(chip.right() + 8, chip.top() - 2, width - chip.right() - 9, chip.height() + 4);
    const QString text = QStringLiteral("FILE\nUPDATE");
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // At height 54 this starts at 10 pixels. The loop below shrinks it one pixel at a time and
    // stops at 4, whether or not the text fits there.
    QFont font = vcl::FontOf(vcl::FontFace::CondensedBold, std::max(7, int(height * 0.19)));
    while (font.pixelSize() > 4) {
        // Without a wrap flag only the newline breaks the text, so a long word shows up as extra
        // width.
        const QRectF needed = QFontMetricsF(font).boundingRect(words, flags, text);
        if (needed.width() <= words.width() && needed.height() <= words.height())
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    painter.setFont(font);
    painter.setPen(QColor(146, 194, 239));
    painter.drawText(words, flags, text);
    return image;
}

} // namespace updater
