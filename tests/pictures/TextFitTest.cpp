// Every caption and readout text the panels can show, at its longest, fits its box in
// the face the panel draws it with: role names with their channel letters, the sample
// models' channel and device names, the filter type names and the widest numbers of
// each readout. A caption fits when its text ends a column before the dark band of its
// button; a readout when it ends 3 columns inside its window (its text starts 4 in).
#include "panels/DelayPhaseReadouts.h"
#include "panels/LabelFaces.h"
#include "panels/SharedPanelLayout.h"
#include "panels/align/AlignPanelLayout.h"
#include "panels/config/ConfigPanelLayout.h"
#include "panels/config/RoleNames.h"
#include "panels/main/MainPanelLayout.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/FontFiles.h"
#include "settingmodel/DeviceDescription.h"
#include "simulator/ProcessorIdentity.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using panels::PanelBox;

// Readout labels start this many columns inside their window; together with the margin below it is
// taken off the window's width in ReadoutRoom().
constexpr int kReadoutTextInset = 4;
constexpr int kReadoutMargin = 3;
// The range limit of the slowest crystal variant: the largest delay a slider reaches.
constexpr int kLargestDelay = 749;
// The layouts of the configuration panel and the highest output role each offers.
constexpr int kLayouts = 3;
// Indexed by layout and inclusive: 22 means roles 0 to 22, which is 23 names. Loops over it must
// use <=.
constexpr int kHighestOutputRole[kLayouts] = {22, 24, 26};
constexpr int kChannels = 8;

// Goes through vcl::TFont and ToQFont, so a height has the same meaning here as for a label. The
// face is found only after main() has loaded the font files.
QFont LabelFont(int height)
{
    vcl::TFont font;
    font.Name = QString::fromLatin1(panels::kRunTimeLabelFace);
    font.Height = height;
    return vcl::ToQFont(font);
}

// A window 60 columns wide leaves 60 − 4 − 3 = 53 for the text.
int ReadoutRoom(const PanelBox& window) { return window.width - kReadoutTextInset - kReadoutMargin; }

// Text made up only of blanks comes back empty, as start then reaches the end.
QString WithoutLeadingBlanks(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

// Trailing blanks are part of some texts but draw nothing.
QString Visible(const QString& text)
{
    // The master volume's "5 " is measured as "5". Leading blanks stay, because they push the
    // visible text to the right and so use up room.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// One kind of label together with all the texts to be measured against it; the failure message
// names it by the first field.
struct TextBox {
    std::string what;
    int room;                   // columns of text the box takes
    int fontHeight;             // of the label font (negative: pixels)
    std::vector<QString> texts; // every text the label can show
};

// The sample descriptions, as the build writes them.
std::vector<settingmodel::DeviceDescription> SampleDescriptions()
{
    // Looks only at the data directory itself, not below it, and matches the extension in exactly
    // this case. These checks are EXPECTs because GoogleTest's ASSERT cannot be used in a function
    // that returns a value; a description that fails to load is reported and still stays in the
    // list.
    std::vector<settingmodel::DeviceDescription> descriptions;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELTRONA_BINARY_DIR) / "data"))
        if (entry.path().extension() == ".ZEL") {
            descriptions.emplace_back();
            EXPECT_TRUE(descriptions.back().LoadDeviceDescription(entry.path())) << entry.path();
        }
    // Without this check an empty directory would quietly drop the models' channel names from the
    // test.
    EXPECT_FALSE(descriptions.empty()) << "no sample descriptions in " << VELTRONA_BINARY_DIR << "/data";
    return descriptions;
}

// Combines every layout, channel and role: 8 × (23 + 25 + 27) = 600 texts. The letter suffix
// depends on both layout and channel, so each role is built anew for each pair. The main panel's
// list is made without leading blanks, the align panel's with them, and that changes the measured
// width.
std::vector<QString> RoleCaptionsOfOutputs(bool leadingBlanksKept)
{
    std::vector<QString> texts;
    for (int layout = 0; layout < kLayouts; ++layout)
        for (int ch = 0; ch < kChannels; ++ch)
            for (int role = 0; role <= kHighestOutputRole[layout]; ++role) {
                const QString text = panels::OutputRoleName(role) + panels::ChannelLetterSuffix(layout, ch);
                texts.push_back(leadingBlanksKept ? text : WithoutLeadingBlanks(text));
            }
    return texts;
}

std::vector<TextBox> MainPanelTexts()
{
    using namespace panels::main_layout;
    // A channel button can show either a role name or a channel name from a loaded description, so
    // both sets go into one list.
    std::vector<QString> channelCaptions = RoleCaptionsOfOutputs(false);
    for (const settingmodel::DeviceDescription& description : SampleDescriptions())
        for (int ch = 0; ch < kChannels; ++ch)
            channelCaptions.push_back(QString::fromStdString(description.GetChannelName(ch)));

    // These lists hold the texts expected to be widest, not every value. If a readout's range or
    // wording grows, its list has to grow with it.
    const std::vector<QString> frequency = {QStringLiteral("20480")};
    const std::vector<QString> types = {QStringLiteral("Butterworth"), QStringLiteral("Bessel"),
                                        QStringLiteral("Tschebyc."), QStringLiteral("Linkwitz"),
                                        QStringLiteral("Self define")};
    const std::vector<QString> slopes = {QStringLiteral("-42"), QStringLiteral("-36"), QStringLiteral("-12")};
    const std::vector<QString> qs = {QStringLiteral("0.5"), QStringLiteral("2.0")};
    // The position in this array is the crossover row: 0 frequency, 1 filter type, 2 slope, 3 Q.
    // It must follow the row order used by HighPassReadoutWindow and LowPassReadoutWindow.
    const std::vector<QString> crossoverRows[kCrossoverRows] = {frequency, types, slopes, qs};

    const int label = panels::kRunTimeLabelHeight;
    // Where a control is repeated, its first instance stands for the others, as ChannelButton(0)
    // does for all channel buttons. The millisecond readout is measured at both ends of the delay
    // range, since the sign of a negative value can take extra room.
    std::vector<TextBox> boxes = {
        {"channel button", panels::CaptionRoom(ChannelButton(0).width), panels::kChannelCaptionHeight, channelCaptions},
        {"slot, analyser and device configuration buttons",
         panels::CaptionRoom(panels::shared_layout::kSlotButtons[0].width), label,
         {QStringLiteral("No File"), QStringLiteral("Real-Time Analyser"), QStringLiteral("Device Configuration")}},
        {"EQ Fine Setting", panels::CaptionRoom(kFineEqButton.width), label, {QStringLiteral("      EQ Fine Setting")}},
        {"phase readout", ReadoutRoom(kPhaseReadoutWindow), label,
         {panels::PhaseDegreesText(1, false), panels::PhaseDegreesText(16, true)}},
        {"centimetre readout", ReadoutRoom(kCentimetreReadoutWindow), label,
         {panels::DelayCentimetresText(kLargestDelay)}},
        {"inch readout", ReadoutRoom(kInchReadoutWindow), label, {panels::DelaySecondDistanceText(kLargestDelay)}},
        {"millisecond readout", ReadoutRoom(kMillisecondReadoutWindow), label,
         {panels::DelayMillisecondsText(kLargestDelay), panels::DelayMillisecondsText(-kLargestDelay)}},
        {"master volume readout", ReadoutRoom(kMasterVolumeReadoutWindow), label,
         {QStringLiteral("-78"), QStringLiteral("5 ")}},
        {"fine gain readout", ReadoutRoom(FineReadoutWindow(0)), label, {QStringLiteral("-25"), QStringLiteral("-15")}},
        {"fine frequency readout", ReadoutRoom(FineReadoutWindow(1)), label, {QStringLiteral("20480")}},
        {"fine Q readout", ReadoutRoom(FineReadoutWindow(2)), label, {QStringLiteral("15.0")}},
    };
    // The high-pass and low-pass windows of a row show the same kind of value, so they share one
    // list of texts but are measured separately.
    for (int row = 0; row < kCrossoverRows; ++row) {
        boxes.push_back({"high-pass readout " + std::to_string(row), ReadoutRoom(HighPassReadoutWindow(row)), label,
                         crossoverRows[row]});
        boxes.push_back({"low-pass readout " + std::to_string(row), ReadoutRoom(LowPassReadoutWindow(row)), label,
                         crossoverRows[row]});
    }
    return boxes;
}

std::vector<TextBox> AlignPanelTexts()
{
    using namespace panels::align_layout;
    // The blanks are kept here and count towards the width, because Visible() removes only
    // trailing ones.
    std::vector<QString> captions = RoleCaptionsOfOutputs(true);
    for (const char* text : {"Front Left", "Front Right", "Rear Left", "Rear Right", "Subwoofer", "Lineout Left",
                             "Lineout Right"})
        captions.push_back(QString::fromLatin1(text));
    std::vector<TextBox> boxes;
    for (int t = 0; t < kTiles; ++t) {
        const TileWidgets w = TileAt(Tile(t));
        const std::string tile = "tile " + std::to_string(t) + " ";
        const PanelBox captionWindow = CaptionWindow(w);
        // The caption does not use the fixed inset of the readouts: its room runs from the label's
        // own x to 3 columns before the window's right edge. A label at 20 in a window ending at
        // 150 has 150 − 3 − 20 = 127 columns.
        boxes.push_back({tile + "caption", captionWindow.Right() - kReadoutMargin - w.caption.x,
                         panels::kRunTimeLabelHeight, captions});
        boxes.push_back({tile + "phase readout", ReadoutRoom(PhaseReadoutWindow(w)), panels::kRunTimeLabelHeight,
                         {panels::PhaseDegreesText(1, false), panels::PhaseDegreesText(16, true)}});
        // The window at the first of the readout tops stands for all the distance readouts of the
        // tile, so the three units are measured against a single width.
        boxes.push_back({tile + "distance readouts", ReadoutRoom(DistanceReadoutWindow(w.readoutLeft, w.readoutTops[0])),
                         panels::kRunTimeLabelHeight,
                         {panels::DelayCentimetresText(kLargestDelay), panels::DelaySecondDistanceText(kLargestDelay),
                          panels::DelayMillisecondsText(kLargestDelay)}});
    }
    return boxes;
}

std::vector<TextBox> ConfigPanelTexts()
{
    using namespace panels::config_layout;
    std::vector<QString> inputs;
    std::vector<QString> outputs;
    for (int layout = 0; layout < kLayouts; ++layout)
        for (int k = 0; k < kChannels; ++k) {
            // Input buttons carry a letter before the role name, output buttons one before and one
            // after. The input count is exclusive, unlike the inclusive highest output role below.
            for (int role = 0; role < panels::kInputRoleNameCount; ++role)
                inputs.push_back(panels::ChannelLetterPrefix(layout, k) + panels::InputRoleName(role));
            for (int role = 0; role <= kHighestOutputRole[layout]; ++role)
                outputs.push_back(panels::ChannelLetterPrefix(layout, k) + panels::OutputRoleName(role) +
                                  panels::ChannelLetterSuffix(layout, k));
        }
    // Routing cells are measured with the bare role name, without a channel letter.
    std::vector<QString> cells;
    for (int role = 0; role < panels::kInputRoleNameCount; ++role)
        cells.push_back(panels::InputRoleName(role));
    std::vector<QString> deviceNames;
    for (const std::string& model : sim::KnownModels()) {
        const auto identity = sim::IdentityForModel(model);
        // The check only records the failure and the function runs on, so the if below is needed
        // to keep an empty optional from being dereferenced.
        EXPECT_TRUE(identity.has_value()) << model;
        if (identity)
            deviceNames.push_back(QString::fromStdString(identity->DeviceNameText()));
    }
    // Works the window out from its labels. With the name at x 100 and the tail at x 200, the
    // window starts at 96 and is 200 − 100 − 4 = 96 wide, which leaves 96 − 4 − 3 = 89 columns for
    // the name. The height plays no part in the result.
    const PanelBox deviceNameWindow{kDeviceNameLabel.x - 4, kDeviceNameLabel.y - 2,
                                    kDeviceNameTailLabel.x - kDeviceNameLabel.x - 4, 19};
    const int label = panels::kRunTimeLabelHeight;
    return {
        {"input role button", panels::CaptionRoom(InputButton(0).width), panels::kRoleCaptionHeight, inputs},
        {"output role button", panels::CaptionRoom(OutputButton(0).width), panels::kRoleCaptionHeight, outputs},
        {"routing cell", panels::CaptionRoom(RoutingCell(0, 0).width), panels::kRoleCaptionHeight, cells},
        {"device name", ReadoutRoom(deviceNameWindow), label, deviceNames},
    };
}

// Measures every text of a box but reports only the widest, so a box that is too small gives one
// failure and not hundreds. A text exactly as wide as the room passes. The loop goes on after a
// failure, so one run shows all boxes that are too small.
void ExpectEveryTextFits(const std::vector<TextBox>& boxes)
{
    for (const TextBox& box : boxes) {
        // Made anew for each box because the font height differs between them.
        const QFontMetrics metrics(LabelFont(box.fontHeight));
        int widest = 0;
        QString widestText;
        for (const QString& text : box.texts) {
            const int width = metrics.horizontalAdvance(Visible(text));
            if (width > widest) {
                widest = width;
                widestText = text;
            }
        }
        EXPECT_LE(widest, box.room) << box.what << ": \"" << widestText.toStdString() << "\" is " << widest
                                    << " columns wide where " << box.room << " fit";
    }
}

// The texts are built inside the test body, after main() has set up the application and fonts, and
// so that failed checks in the builders count against this test.
TEST(TextFit, MainPanel) { ExpectEveryTextFits(MainPanelTexts()); }
TEST(TextFit, AlignPanel) { ExpectEveryTextFits(AlignPanelTexts()); }
TEST(TextFit, ConfigurationPanel) { ExpectEveryTextFits(ConfigPanelTexts()); }

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin when constructed;
    // a platform set by the caller is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Qt's font database needs the application object, so loading comes after it. Without these
    // files Qt would silently substitute another face and every measured width would be
    // meaningless, so the program ends with 1 before any test runs or is listed.
    if (!vcl::LoadFontFiles()) {
        std::fprintf(stderr, "the DejaVu font files are missing\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
