// Writes every picture of the panels, the connect window and the updater as PNG,
// and one contact sheet per form (each picture framed, with its name and size), for
// a person to review. Usage: picturedump <output folder>
#include "devicelink/MakerPicture.h"
#include "devicelink/UpdaterPicture.h"
#include "panels/pictures/PictureCatalog.h"
#include "platform/vcl/FontFiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSheetWidth = 1480;
constexpr int kGap = 14;
constexpr int kCaptionHeight = 16;

// Shelf packing: pictures left to right, tallest first, a new shelf when a row is full.
QImage ContactSheet(const QString& title, const panels::pictures::PictureSet& set)
{
    std::vector<std::pair<QString, QImage>> pictures(set.begin(), set.end());
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.second.height() > b.second.height(); });
    struct Spot {
        QPoint at;
        const std::pair<QString, QImage>* picture;
    };
    std::vector<Spot> spots;
    int x = kGap;
    int y = 40;
    int shelf = 0;
    for (const auto& entry : pictures) {
        const int width = std::max(entry.second.width(), 170);
        if (x + width + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += shelf + kCaptionHeight + kGap;
            shelf = 0;
        }
        spots.push_back({QPoint(x, y), &entry});
        x += width + kGap;
        shelf = std::max(shelf, entry.second.height());
    }
    QImage sheet(kSheetWidth, y + shelf + kCaptionHeight + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(0x5a, 0x60, 0x68));
    QPainter painter(&sheet);
    painter.setFont(vcl::FontOf(vcl::FontFace::SansBold, 16));
    painter.setPen(Qt::white);
    painter.drawText(QRect(kGap, 8, kSheetWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(vcl::FontOf(vcl::FontFace::Condensed, 11));
    for (const Spot& spot : spots) {
        const QImage& image = spot.picture->second;
        painter.drawImage(spot.at, image);
        painter.setPen(QColor(0xff, 0xd0, 0x40));
        painter.drawRect(QRect(spot.at - QPoint(1, 1), image.size() + QSize(1, 1)));
        painter.setPen(Qt::white);
        painter.drawText(QRect(spot.at.x(), spot.at.y() + image.height() + 1, 400, kCaptionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1  %2×%3").arg(spot.picture->first).arg(image.width()).arg(image.height()));
    }
    return sheet;
}

bool WriteSet(const QDir& out, const QString& folder, const panels::pictures::PictureSet& set)
{
    out.mkpath(folder);
    for (const auto& [name, image] : set) {
        if (!image.save(out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "picturedump: cannot write %s/%s.png\n", qPrintable(folder), qPrintable(name));
            return false;
        }
    }
    return ContactSheet(folder, set).save(out.filePath(folder + QStringLiteral("-sheet.png")));
}

} // namespace

int main(int argc, char** argv)
{
    // Everything is drawn into images: no display is needed unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturedump <output folder>\n");
        return 2;
    }
    if (!vcl::LoadFontFiles()) {
        std::fprintf(stderr, "picturedump: the DejaVu font files are missing (fonts-dejavu-core, -extra)\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    for (panels::pictures::Form form : panels::pictures::kForms)
        if (!WriteSet(out, panels::pictures::FormName(form), panels::pictures::DrawFormPictures(form)))
            return 1;
    const panels::pictures::PictureSet windows{
        {QStringLiteral("ConnectImage1"), devicelink::DrawMakerPicture(123, 54)},
        {QStringLiteral("ConnectImage1Scaled"), devicelink::DrawMakerPicture(98, 43)},
        {QStringLiteral("UpdaterImage1"), devicelink::DrawUpdaterPicture(123, 54)},
    };
    if (!WriteSet(out, QStringLiteral("Windows"), windows))
        return 1;
    std::printf("picturedump: pictures written to %s\n", qPrintable(out.absolutePath()));
    return 0;
}
