/*
 * Lays the pictures out in two passes: the first gives each one a position and so fixes the
 * sheet's height, the second paints them. The positions point into the sorted vector, which must
 * stay unchanged until the painting is done.
 */
#include "tools/contactsheet/ContactSheet.h"

#include "platform/vcl/FontFiles.h"

#include <QPainter>

#include <algorithm>

namespace tools {
namespace {

constexpr int kGap = 14;
constexpr int kCaptionHeight = 16;
constexpr int kTitleHeight = 40;

} // namespace

// Shelf packing: pictures left to right, tallest first, a new shelf when a row is full.
QImage ContactSheet(const QString& title, std::vector<NamedPicture> pictures, int sheetWidth)
{
    // Stable, so pictures of equal height keep the caller's order.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.second.height() > b.second.height(); });
    // A picture too wide for the sheet widens it: 1500 pixels need 1528.
    for (const NamedPicture& picture : pictures)
        sheetWidth = std::max(sheetWidth, picture.second.width() + 2 * kGap);
    struct Spot {
        QPoint at;
        const NamedPicture* picture;
    };
    std::vector<Spot> spots;
    int x = kGap;
    int y = kTitleHeight;
    int shelf = 0;
    for (const NamedPicture& entry : pictures) {
        const int width = std::max(entry.second.width(), 170);
        // The second condition keeps the first picture of a row where it is, even if its slot is
        // too wide; otherwise an empty shelf would be left above it.
        if (x + width + kGap > sheetWidth && x > kGap) {
            x = kGap;
            y += shelf + kCaptionHeight + kGap;
            shelf = 0;
        }
        spots.push_back({QPoint(x, y), &entry});
        x += width + kGap;
        shelf = std::max(shelf, entry.second.height());
    }
    QImage sheet(sheetWidth, y + shelf + kCaptionHeight + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(0x5a, 0x60, 0x68));
    QPainter painter(&sheet);
    painter.setFont(vcl::FontOf(vcl::FontFace::SansBold, 16));
    painter.setPen(Qt::white);
    painter.drawText(QRect(kGap, 8, sheetWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(vcl::FontOf(vcl::FontFace::Condensed, 11));
    for (const Spot& spot : spots) {
        const QImage& image = spot.picture->second;
        painter.drawImage(spot.at, image);
        painter.setPen(QColor(0xff, 0xd0, 0x40));
        // drawRect covers one pixel more than the given size, so adding 1 puts the frame just
        // outside the picture.
        painter.drawRect(QRect(spot.at - QPoint(1, 1), image.size() + QSize(1, 1)));
        painter.setPen(Qt::white);
        painter.drawText(QRect(spot.at.x(), spot.at.y() + image.height() + 1, 400, kCaptionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1  %2×%3").arg(spot.picture->first).arg(image.width()).arg(image.height()));
    }
    return sheet;
}

} // namespace tools
