// The configuration panel's pictures. The face shows rows 0 to 3; the row pictures
// of rows 4 to 7 and the optical plates are crops of the face drawn with them, and
// the masks over rows 2 and 3 are crops of the face drawn without those rows.
#include "panels/config/ConfigPanelLayout.h"
#include "panels/pictures/ButtonPictures.h"
#include "panels/pictures/FormRecipes.h"
#include "panels/pictures/LogoPictures.h"
#include "panels/pictures/PicturePainter.h"
#include "panels/pictures/PicturePalette.h"

#include <QPainterPath>

#include <array>

namespace panels::pictures {
namespace {

using namespace config_layout;
using vcl::FontFace;

// The first row with pictures of its own. It must agree with the rows ConfigFace turns on by
// default, or a row would be drawn twice or not at all.
constexpr int kAlwaysShownRows = 4;

// Says which rows are drawn and whether the optical plates are; the defaults give the face stored
// as Panel. The masks and row pictures come from faces drawn with other flags.
struct ConfigFace {
    std::array<bool, kRows> inputRows{true, true, true, true, false, false, false, false};
    std::array<bool, kRows> outputRows{true, true, true, true, false, false, false, false};
    bool optical = false;
};

// Row strips sit a little inside their row pictures and masks, which start one or two
// columns apart.
QRect InputStrip(int row)
{
    return QRect(8, kInputButtonTops[row] - 22, 173, 56);
}

QRect OutputStrip(int row)
{
    // The strip ends at column 1013 (245 + 769 − 1), inside the 1024 columns of the window.
    return QRect(245, kRoutingCellTops[row] - 23, 769, 56);
}

void DrawStripLabel(QPainter& painter, const QRect& strip, const QString& text)
{
    DrawText(painter, QRectF(strip.left() + 8, strip.top() + 3, 120, 14), text, FontFace::CondensedBold, 9,
             palette::kScale, Qt::AlignLeft | Qt::AlignVCenter);
}

void DrawFlowArrow(QPainter& painter, double fromX, double toX, double y)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x4a, 0x5a, 0x6c);
    painter.setPen(QPen(ink, 1.2));
    // The line stops 4 pixels short of toX and the head is 5 long, so they overlap by one and the
    // tip stays sharp.
    painter.drawLine(QPointF(fromX, y), QPointF(toX - 4, y));
    QPainterPath head;
    head.moveTo(toX, y);
    head.lineTo(toX - 5, y - 3);
    head.lineTo(toX - 5, y + 3);
    head.closeSubpath();
    painter.fillPath(head, ink);
    painter.restore();
}

void DrawInputRow(QPainter& painter, int row)
{
    const QRect strip = InputStrip(row);
    DrawSection(painter, strip);
    DrawStripLabel(painter, strip, QStringLiteral("INPUT %1").arg(row + 1));
    const QRect key = ToRect(InputButton(row));
    DrawSocket(painter, key);
    // QRect::right() names the key's last column, so the arrow leaves five free columns after it;
    // it ends 4 short of the strip's last column.
    DrawFlowArrow(painter, key.right() + 6, strip.right() - 4, key.center().y());
}

void DrawOutputRow(QPainter& painter, int row)
{
    const QRect strip = OutputStrip(row);
    DrawSection(painter, strip);
    DrawStripLabel(painter, strip, QStringLiteral("OUTPUT %1").arg(row + 1));
    for (int slot = 0; slot < kRoutingSlots; ++slot) {
        const QRect cell = ToRect(RoutingCell(row, slot));
        DrawSocket(painter, cell);
        // Each cell after the first gets a plus on its left, so n slots carry n − 1. The text box
        // reaches one column into the cell, hence the socket is painted first.
        if (slot > 0)
            DrawText(painter, QRectF(cell.left() - 6, cell.top(), 7, cell.height()), QStringLiteral("+"),
                     FontFace::SansBold, 12, palette::kScale, Qt::AlignCenter);
    }
    const QRect lastCell = ToRect(RoutingCell(row, kRoutingSlots - 1));
    const QRect key = ToRect(OutputButton(row));
    DrawFlowArrow(painter, lastCell.right() + 6, key.left() - 5, key.center().y());
    DrawSocket(painter, key);
}

void DrawOpticalPlate(QPainter& painter, const PanelBox& place, const QString& text)
{
    // Pulled in by 2 columns and 1 row on each side, so a crop at place keeps a rim of bare ground
    // around the plate.
    const QRect plate = ToRect(place).adjusted(2, 1, -2, -1);
    DrawSection(painter, plate);
    // A square optical socket beside the legend.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF socket(plate.left() + 8, plate.top() + 5, 15, plate.height() - 10);
    painter.setPen(QPen(palette::kScaleDim, 1));
    painter.setBrush(palette::kReadout);
    painter.drawRoundedRect(socket, 2, 2);
    painter.setBrush(QColor(0xff, 0x40, 0x30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(socket.center(), 2.5, 2.5);
    painter.restore();
    DrawText(painter, QRectF(plate.left() + 30, plate.top(), plate.width() - 34, plate.height()), text,
             FontFace::CondensedBold, 11, palette::kScale, Qt::AlignLeft | Qt::AlignVCenter);
}

// The logo control at 873 reaches one column past the window (873 + 152 = 1025): its
// pictures carry the plate at the main panel's size, transparent around it, so the
// logo ends inside the window as it does there.
void AddBrandLogosInsideTheWindow(PictureSet& set)
{
    AddBrandLogos(set, shared_layout::kBrandLogoPlateSize);
    // These names must be the ones AddBrandLogos stores: each entry is read, painted at the top
    // left of a control-sized picture, and replaced under the same name.
    for (const char* name : {"Corva", "Kesh", "Pelta"}) {
        QImage picture = NewPicture(shared_layout::kBrandLogoControlSize);
        QPainter painter(&picture);
        painter.drawImage(0, 0, set[QLatin1String(name)]);
        // The painter must be finished before the picture is stored, so that no painter is active
        // on it when it is copied.
        painter.end();
        set[QLatin1String(name)] = picture;
    }
}

void DrawHeader(QPainter& painter, int left, int width, const QString& text)
{
    // Every header shares row 158; callers pass a column's left edge and width, so the text
    // centres over that column.
    DrawSpacedText(painter, QRectF(left, 158, width, 14), text, FontFace::CondensedBold, 10, palette::kTitle,
                   Qt::AlignCenter, 112);
}

void DrawTopRow(QPainter& painter)
{
    DrawSpacedText(painter, QRectF(8, 3, 220, 20), QStringLiteral("SIGNAL FLOW"), FontFace::SansBold, 14,
                   palette::kMetalLight, Qt::AlignLeft | Qt::AlignVCenter, 110);
    DrawSocket(painter, ToRect(kConfigDspButton));
    // The line break in each text gives a two-line legend, centred beside its toggle in a box that
    // reaches 2 rows past it above and below.
    const std::pair<PanelBox, const char*> toggles[] = {{kMasterVolumeToggle, "Master volume\nfrom the remote"},
                                                        {kSubwooferVolumeToggle, "Subwoofer volume\nfrom the remote"}};
    for (const auto& [box, text] : toggles) {
        DrawSocket(painter, ToRect(box));
        DrawText(painter, QRectF(box.Right() + 8, box.top - 2, 100, box.height + 4), QString::fromLatin1(text),
                 FontFace::Condensed, 10, palette::kScale, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The two device-name labels.
    DrawText(painter, QRectF(kDeviceNameLabel.x - 4, kDeviceNameLabel.y - 17, 120, 13), QStringLiteral("DEVICE"),
             FontFace::CondensedBold, 9, palette::kScaleDim, Qt::AlignLeft | Qt::AlignVCenter);
    // Each window starts 4 columns before its label. The first one's width is worked out from the
    // second label, so it ends at column kDeviceNameTailLabel.x − 9 and leaves 4 columns free
    // before the next window, wherever the labels stand.
    DrawReadoutWindow(painter, QRect(kDeviceNameLabel.x - 4, kDeviceNameLabel.y - 2, kDeviceNameTailLabel.x - kDeviceNameLabel.x - 4, 19));
    DrawReadoutWindow(painter, QRect(kDeviceNameTailLabel.x - 4, kDeviceNameTailLabel.y - 2, 1016 - kDeviceNameTailLabel.x, 19));
}

QImage DrawConfigFace(const ConfigFace& look)
{
    QImage face = NewPicture(kPanelClientSize);
    QPainter painter(&face);
    PrepareSmoothPainting(painter);
    FillGround(painter, face.rect());
    DrawTopRow(painter);
    // Headers take their columns from row 0 alone, and are drawn even where look leaves rows out.
    DrawHeader(painter, InputButton(0).left, InputButton(0).width, QStringLiteral("INPUT ROLE"));
    for (int slot = 0; slot < kRoutingSlots; ++slot)
        DrawHeader(painter, RoutingCell(0, slot).left, RoutingCell(0, slot).width, QStringLiteral("SOURCE %1").arg(slot + 1));
    DrawHeader(painter, OutputButton(0).left, OutputButton(0).width, QStringLiteral("OUTPUT ROLE"));
    // A row left out leaves bare ground, so a crop over it can cover the row on the panel.
    for (int row = 0; row < kRows; ++row) {
        if (look.inputRows[std::size_t(row)])
            DrawInputRow(painter, row);
        if (look.outputRows[std::size_t(row)])
            DrawOutputRow(painter, row);
    }
    if (look.optical) {
        DrawOpticalPlate(painter, kOpticalLeft, QStringLiteral("OPTICAL L"));
        DrawOpticalPlate(painter, kOpticalRight, QStringLiteral("OPTICAL R"));
    }
    return face;
}

} // namespace

PictureSet DrawConfigPictures()
{
    PictureSet set;
    set[QStringLiteral("Panel")] = DrawConfigFace({});

    // Only the input side changes and the crop takes only kInputRowsMask, so this face's output
    // flags can keep their defaults. Del2 covers inputs and Del1 outputs.
    ConfigFace fewInputs;
    fewInputs.inputRows = {true, true, false, false, false, false, false, false};
    set[QStringLiteral("Del2")] = Crop(DrawConfigFace(fewInputs), kInputRowsMask);
    ConfigFace fewOutputs;
    fewOutputs.outputRows = {true, true, false, false, false, false, false, false};
    set[QStringLiteral("Del1")] = Crop(DrawConfigFace(fewOutputs), kOutputRowsMask);

    // One full face serves all the row and optical crops below, so it is drawn only once.
    ConfigFace everything;
    everything.inputRows.fill(true);
    everything.outputRows.fill(true);
    everything.optical = true;
    const QImage full = DrawConfigFace(everything);
    for (int row = kAlwaysShownRows; row < kRows; ++row) {
        // Picture names count from 1: row 4 is stored as InputSel5 and OutputSel5, row 7 as
        // InputSel8 and OutputSel8.
        const QString number = QString::number(row + 1);
        set[QStringLiteral("InputSel") + number] = Crop(full, InputRowPicture(row));
        set[QStringLiteral("OutputSel") + number] = Crop(full, OutputRowPicture(row));
    }
    set[QStringLiteral("OpticalL")] = Crop(full, kOpticalLeft);
    set[QStringLiteral("OpticalR")] = Crop(full, kOpticalRight);

    const PanelSize keys = kKeyPictureSize;
    // The two key pictures share one size and differ only in where the dark band ends, which
    // follows the width of their own button. Both are normal faces, so neither shows a lit strip.
    set[QStringLiteral("InputKeys")] = DrawCaptionButton(keys, Face::Normal, palette::kLedBlue,
                                                         InputButton(0).width - kCaptionBandInset);
    set[QStringLiteral("OutputKeys")] = DrawCaptionButton(keys, Face::Normal, palette::kLedBlue,
                                                          OutputButton(0).width - kCaptionBandInset);
    set[QStringLiteral("NikeOff")] = DrawTickToggle({kMasterVolumeToggle.width, kMasterVolumeToggle.height}, false);
    set[QStringLiteral("Nike")] = DrawTickToggle({kMasterVolumeToggle.width, kMasterVolumeToggle.height}, true);
    const PanelSize dsp{kConfigDspButton.width, kConfigDspButton.height};
    set[QStringLiteral("ConfigDSP")] = DrawLabelledButton(dsp, QStringLiteral("DSP SETUP"), Face::Normal);
    set[QStringLiteral("ConfigDSPPressed")] = DrawLabelledButton(dsp, QStringLiteral("DSP SETUP"), Face::Pressed);

    AddBrandLogosInsideTheWindow(set);
    AddAboutPlate(set);
    AddTitleButtons(set);
    AddCommandButtons(set);
    AddSlotButtons(set);
    return set;
}

} // namespace panels::pictures
