/*
 * Builds the device configuration window, connects its controls to their handlers and answers
 * which device it is showing. The constructor creates every control with its design value first
 * and connects the handlers afterwards, so building the window runs none of them. Controls of
 * different layouts are created together, some on the same spot, and the layout step later decides
 * which are seen. Activating the window runs the layout and then the load, while a click on the
 * window only loads again. Family and firmware rules are asked of the model at each call and not
 * kept, so both steps follow a change in the model.
 */
#include "panels/windows/DeviceConfigWindow.h"

#include "panels/windows/WindowFonts.h"
#include "settingmodel/ModelRules.h"
#include "settingmodel/SettingRanges.h"

#include <QString>

namespace panels {

namespace {

// Every control of the window shows white text on the black window.
template <class Control>
Control* Make(QWidget* parent, const char* name, QRect bounds)
{
    auto* control = new Control(parent);
    control->SetName(QString::fromUtf8(name));
    control->SetFont(DeviceWindowFont(vcl::clWhite));
    // The bounds are relative to the parent, so the same numbers mean another place in a group box
    // than on the window.
    control->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return control;
}

vcl::TGroupBox* MakeGroupBox(QWidget* parent, const char* name, const char* caption, QRect bounds)
{
    auto* box = Make<vcl::TGroupBox>(parent, name, bounds);
    box->SetCaption(QString::fromUtf8(caption));
    return box;
}

vcl::TRadioGroup* MakeRadioGroup(QWidget* parent, const char* name, const char* caption, QRect bounds,
                                 const QStringList& items, int itemIndex = 0)
{
    auto* group = Make<vcl::TRadioGroup>(parent, name, bounds);
    // Opaque, as the platform's groups were: a group shown over another covers it.
    group->SetColor(vcl::clBlack);
    group->SetCaption(QString::fromUtf8(caption));
    group->SetItems(items);
    // Set after the items, because an index can only select an entry that exists. RadioGroup14
    // passes 3, the last of its four entries.
    group->SetItemIndex(itemIndex);
    return group;
}

vcl::TLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, QPoint place)
{
    // Built without Make because a label takes its caption in the constructor and gets only a
    // position here, no width or height.
    auto* label = new vcl::TLabel(parent, QString::fromUtf8(caption));
    label->SetName(QString::fromUtf8(name));
    label->SetFont(DeviceWindowFont(vcl::clWhite));
    label->SetLeft(place.x());
    label->SetTop(place.y());
    return label;
}

// A dark groove with a light thumb and light arrow buttons (the style's own arrows).
constexpr const char* kScrollBarStyle =
    "QScrollBar:horizontal { background: #161616; border: 1px solid #6a6a6a; height: 15px; margin: 0 16px; }"
    "QScrollBar::handle:horizontal { background: #9a9a9a; border: 1px solid #d0d0d0; min-width: 14px; }"
    "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }"
    "QScrollBar::add-line:horizontal { subcontrol-origin: margin; subcontrol-position: right; width: 15px;"
    " background: #9a9a9a; border: 1px solid #d0d0d0; }"
    "QScrollBar::sub-line:horizontal { subcontrol-origin: margin; subcontrol-position: left; width: 15px;"
    " background: #9a9a9a; border: 1px solid #d0d0d0; }"
    "QScrollBar::left-arrow:horizontal { image: url(:/qt-project.org/styles/commonstyle/images/left-16.png);"
    " width: 11px; height: 11px; }"
    "QScrollBar::right-arrow:horizontal { image: url(:/qt-project.org/styles/commonstyle/images/right-16.png);"
    " width: 11px; height: 11px; }";

// A scroll bar at its design position, with the edit field that shows its value as
// the design showed it (the handler only writes the field when the position changes).
vcl::TScrollBar* MakeScrollBar(QWidget* parent, const char* name, QRect bounds, settingmodel::ValueRange range,
                               int position)
{
    auto* bar = Make<vcl::TScrollBar>(parent, name, bounds);
    // The window is black with white text and light frames: the bar takes a dark groove
    // instead of the light default colours, so that its thumb and arrows stand out.
    bar->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    // The position comes first, then both ends of the range. The ends come from the setting's own
    // range, so bar and configuration agree on the limits.
    bar->SetParams(position, range.lowest, range.highest);
    // A click in the groove moves the bar by one value instead of a larger page.
    bar->SetLargeChange(1);
    return bar;
}

vcl::TEdit* MakeEdit(QWidget* parent, const char* name, QRect bounds, const char* text, bool readOnly = true)
{
    auto* edit = Make<vcl::TEdit>(parent, name, bounds);
    // Replaces the white font that Make has just set, since the field is not given the window's
    // black background.
    edit->SetFont(DeviceWindowFont(vcl::clWindowText));
    edit->SetText(QString::fromUtf8(text));
    // Read-only stops typing but not SetText, so the program can still update the field.
    edit->SetReadOnly(readOnly);
    return edit;
}

// The knob and switch groups all have the same size and stand in the same three places.
constexpr int kRemoteGroupWidth = 185;
constexpr int kRemoteGroupHeight = 137;
// The column must be 0, 1 or 2, as it indexes the table unchecked. With the origin (16, 32),
// column 1 starts at x = 16 + 208 = 224; with (24, 192) it starts at x = 232. Column 2 in
// GroupBox3 ends at 16 + 400 + 185 = 601, inside the box's width of 617.
QRect RemoteGroupPlace(int column, QPoint origin)
{
    constexpr int kColumnLefts[3] = {0, 208, 400};
    return {origin.x() + kColumnLefts[column], origin.y(), kRemoteGroupWidth, kRemoteGroupHeight};
}

} // namespace

// The model, the volume sources and the configuration are held by reference, so the caller must
// keep them alive as long as the window.
TOpto::TOpto(settingmodel::SubwooferPresetEdits& model, settingmodel::VolumeSourceEdits& volumes,
             settingmodel::DeviceConfiguration& configuration, DeviceWindowHooks hooks)
    : vcl::TForm(QStringLiteral("Device Configuration")), model_(model), volumes_(volumes),
      configuration_(configuration), hooks_(std::move(hooks))
{
    SetBorderStyle(vcl::bsSingle);
    SetClientSize(895, 705);
    SetColor(vcl::clBlack);
    SetFont(DeviceWindowFont(vcl::clWhite));
    // Must come before ConnectHandlers, which dereferences the pointers set here.
    CreateControls();
    ConnectHandlers();
}

// Sets every control pointer of the window, whatever the device, so the layout and load code can
// use them all without null checks. The values given are placeholders from the design until the
// first load replaces them.
void TOpto::CreateControls()
{
    GroupBox2 = MakeGroupBox(this, "GroupBox2", "Power Management", {8, 8, 617, 137});
    GroupBox1 = MakeGroupBox(GroupBox2, "GroupBox1", "Power Save Mode", {24, 32, 417, 89});
    CheckBox1 = Make<vcl::TCheckBox>(GroupBox1, "CheckBox1", {16, 20, 250, 21});
    CheckBox1->SetCaption(QStringLiteral("Deactivate Power Save Mode"));
    // The bar's position and the field's text are given separately and must agree, here 90 in
    // both, because no handler is connected yet to copy one to the other.
    ScrollBar1 = MakeScrollBar(GroupBox1, "ScrollBar1", {16, 52, 297, 17}, settingmodel::kPowerSaveTimeRange, 90);
    Edit1 = MakeEdit(GroupBox1, "Edit1", {320, 48, 49, 24}, "90");
    Label1 = MakeLabel(GroupBox1, "Label1", "sec.", {376, 52});
    RadioGroup1 = MakeRadioGroup(GroupBox2, "RadioGroup1", "Impedance Selector", {448, 24, 153, 97},
                                 {"4 Ohm", "2 Ohm"});

    GroupBox3 = MakeGroupBox(this, "GroupBox3", "Remote Control", {8, 160, 617, 185});
    // Relative to GroupBox3, the parent of the next three groups.
    const QPoint inGroup(16, 32);
    RadioGroup2 = MakeRadioGroup(GroupBox3, "RadioGroup2", "Control 1", RemoteGroupPlace(0, inGroup),
                                 {"AUX Volume", "Master Volume", "Fun Control"});
    RadioGroup3 = MakeRadioGroup(GroupBox3, "RadioGroup3", "Control 2", RemoteGroupPlace(1, inGroup),
                                 {"Subwoofer Volume", "AUX Volume", "Fun Control"});
    RadioGroup4 = MakeRadioGroup(GroupBox3, "RadioGroup4", "Mode Switch", RemoteGroupPlace(2, inGroup),
                                 {"Bypass EQ", "AUX Mode", "Setup Switch"});
    // These stand on the window over GroupBox3, the optical layout's above the family 2 ones.
    const QPoint onWindow(24, 192);
    // The origin on the window is GroupBox3's corner plus the origin inside it: (8 + 16, 160 + 32)
    // = (24, 192). Each of these groups therefore covers its counterpart in GroupBox3 exactly; if
    // GroupBox3 moves, the origin must move with it.
    RadioGroup8 = MakeRadioGroup(this, "RadioGroup8", "Control1", RemoteGroupPlace(0, onWindow),
                                 {"AUX Volume", "Master Volume"});
    RadioGroup9 = MakeRadioGroup(this, "RadioGroup9", "Control2", RemoteGroupPlace(1, onWindow),
                                 {"Subwoofer Volume", "AUX Volume"});
    RadioGroup10 = MakeRadioGroup(this, "RadioGroup10", "Mode Switch", RemoteGroupPlace(2, onWindow),
                                  {"Bypass EQ", "AUX Mode", "Setup Switch", "Opto Mode"});
    // Created after RadioGroup8 to RadioGroup10, so these three are stacked above them from the
    // start, as Qt puts later siblings on top.
    RadioGroup14 = MakeRadioGroup(this, "RadioGroup14", "Control1", RemoteGroupPlace(0, onWindow),
                                  {"Master Volume", "Opto Volume", "Track analog signal (off)", "Off"}, 3);
    RadioGroup13 = MakeRadioGroup(this, "RadioGroup13", "Control2", RemoteGroupPlace(1, onWindow),
                                  {"Off", "Subwoofer Volume"});
    RadioGroup15 = MakeRadioGroup(this, "RadioGroup15", "Mode Switch", RemoteGroupPlace(2, onWindow),
                                  {"Opto Mode", "Setup Switch"});

    GroupBox4 = MakeGroupBox(this, "GroupBox4", "AUX Input", {8, 360, 617, 289});
    GroupBox5 = MakeGroupBox(GroupBox4, "GroupBox5", "AUX Signal Management", {16, 32, 313, 233});
    // Four rows of a caption, a scroll bar, its field and the field's unit.
    static constexpr int kRowTops[4] = {26, 76, 126, 176};
    // The table is static, so these lambdas can read it without capturing it. Row 2 has its
    // caption at y = 126, the bar and the unit at 146 and the field at 142. Across, the bar ends
    // at 209, the field runs from 216 to 265 and the unit starts at 272.
    auto rowBar = [](int row) { return QRect(16, kRowTops[row] + 20, 193, 17); };
    auto rowEdit = [](int row) { return QRect(216, kRowTops[row] + 16, 49, 24); };
    auto rowUnit = [](int row) { return QPoint(272, kRowTops[row] + 20); };
    Label6 = MakeLabel(GroupBox5, "Label6", "Gain", {16, kRowTops[0]});
    // The position is not the number shown: 6 stands beside "0" here and beside "-54" in the next
    // row, and 10 beside "-20" in the last.
    ScrollBar2 = MakeScrollBar(GroupBox5, "ScrollBar2", rowBar(0), settingmodel::kAuxGainRange, 6);
    Edit2 = MakeEdit(GroupBox5, "Edit2", rowEdit(0), "0");
    Label2 = MakeLabel(GroupBox5, "Label2", "dB", rowUnit(0));
    Label7 = MakeLabel(GroupBox5, "Label7", "Sensitivity of Signaldetection", {16, kRowTops[1]});
    ScrollBar3 = MakeScrollBar(GroupBox5, "ScrollBar3", rowBar(1), settingmodel::kDetectionSensitivityRange, 6);
    Edit3 = MakeEdit(GroupBox5, "Edit3", rowEdit(1), "-54");
    Label3 = MakeLabel(GroupBox5, "Label3", "dB", rowUnit(1));
    Label8 = MakeLabel(GroupBox5, "Label8", "Releasetime AUX Signaldetectiion", {16, kRowTops[2]});
    ScrollBar4 = MakeScrollBar(GroupBox5, "ScrollBar4", rowBar(2), settingmodel::kReleaseTimeRange, 2);
    Edit4 = MakeEdit(GroupBox5, "Edit4", rowEdit(2), "2");
    Label5 = MakeLabel(GroupBox5, "Label5", "sec.", rowUnit(2));
    Label9 = MakeLabel(GroupBox5, "Label9", "Rearspeaker Attenuation for Navigation Mode", {16, kRowTops[3]});
    ScrollBar5 = MakeScrollBar(GroupBox5, "ScrollBar5", rowBar(3), settingmodel::kRearAttenuationRange, 10);
    // The one field the user can type into; what is typed changes nothing.
    Edit5 = MakeEdit(GroupBox5, "Edit5", rowEdit(3), "-20", false);
    Label4 = MakeLabel(GroupBox5, "Label4", "dB", rowUnit(3));
    RadioGroup5 = MakeRadioGroup(GroupBox4, "RadioGroup5", "Aux Signal Detection", {344, 32, 257, 105},
                                 {"Automatic Mode", "Manual Mode via Remote Control"});
    RadioGroup6 = MakeRadioGroup(GroupBox4, "RadioGroup6", "Aux Mode", {344, 152, 257, 105},
                                 {"Music Mode", "Navigation Mode"});
    // Has exactly the bounds of RadioGroup5, and RadioGroup12 overlaps RadioGroup6 eight pixels
    // lower. LayoutDeviceConfig hides this pair for families 1 and 2, and the AUX pair for the
    // optical layout.
    RadioGroup11 = MakeRadioGroup(GroupBox4, "RadioGroup11", "Opto Signal Detection", {344, 32, 257, 105},
                                  {"Automatic Mode", "Manual Mode"});
    RadioGroup12 = MakeRadioGroup(GroupBox4, "RadioGroup12", "Opto Routing Channels G+H", {344, 160, 257, 105},
                                  {"Stereo Mode", "Sum Mono Mode"});

    GroupBox6 = MakeGroupBox(this, "GroupBox6", "Remote Control", {640, 8, 225, 137});
    CheckBox2 = Make<vcl::TCheckBox>(GroupBox6, "CheckBox2", {16, 56, 193, 21});
    CheckBox2->SetCaption(QStringLiteral("Activate Remote Control"));

    GroupBox7 = MakeGroupBox(this, "GroupBox7", "Subwoofer Control", {640, 160, 225, 185});
    RadioGroup7 = MakeRadioGroup(GroupBox7, "RadioGroup7", "Subwoofer Presets", {16, 24, 193, 145},
                                 {"No Preset", "Quorl 20", "Quorl 21", "Quorl 30", "Quorl 40"});
    // Shares its bounds with GroupBox7 and, being created later, would cover it.
    // LayoutDeviceConfig therefore hides this box first on every run and shows it only for a
    // family 1 device with the channel switch.
    GroupBox8 = MakeGroupBox(this, "GroupBox8", "Channel E/F", {640, 160, 225, 185});
    RadioGroup16 = MakeRadioGroup(GroupBox8, "RadioGroup16", "Channel Switch", {16, 24, 193, 97},
                                  {"5 Channel Mode", "6 Channel Mode"});
}

// After the design values are in place, as the form designer connected its events.
void TOpto::ConnectHandlers()
{
    OnActivate = vcl::Bind(this, &TOpto::FormActivate);
    OnClick = vcl::Bind(this, &TOpto::FormClick);
    CheckBox1->OnClick = vcl::Bind(this, &TOpto::CheckBox1Click);
    CheckBox2->OnClick = vcl::Bind(this, &TOpto::CheckBox2Click);
    ScrollBar1->OnChange = vcl::Bind(this, &TOpto::ScrollBar1Change);
    ScrollBar2->OnChange = vcl::Bind(this, &TOpto::ScrollBar2Change);
    ScrollBar3->OnChange = vcl::Bind(this, &TOpto::ScrollBar3Change);
    ScrollBar4->OnChange = vcl::Bind(this, &TOpto::ScrollBar4Change);
    ScrollBar5->OnChange = vcl::Bind(this, &TOpto::ScrollBar5Change);
    RadioGroup1->OnClick = vcl::Bind(this, &TOpto::RadioGroup1Click);
    // The family 1 and family 2 groups of the same knob or switch share a handler, so a change to
    // one of these handlers affects both families.
    RadioGroup2->OnClick = vcl::Bind(this, &TOpto::RadioGroup2Click);
    RadioGroup8->OnClick = vcl::Bind(this, &TOpto::RadioGroup2Click);
    RadioGroup3->OnClick = vcl::Bind(this, &TOpto::RadioGroup3Click);
    RadioGroup9->OnClick = vcl::Bind(this, &TOpto::RadioGroup3Click);
    RadioGroup4->OnClick = vcl::Bind(this, &TOpto::RadioGroup4Click);
    RadioGroup10->OnClick = vcl::Bind(this, &TOpto::RadioGroup4Click);
    RadioGroup5->OnClick = vcl::Bind(this, &TOpto::RadioGroup5Click);
    RadioGroup6->OnClick = vcl::Bind(this, &TOpto::RadioGroup6Click);
    RadioGroup7->OnClick = vcl::Bind(this, &TOpto::RadioGroup7Click);
    // The optical groups have handlers of their own, and their entries are ordered differently:
    // "Master Volume" is index 1 in RadioGroup2 but index 0 in RadioGroup14.
    RadioGroup11->OnClick = vcl::Bind(this, &TOpto::RadioGroup11Click);
    RadioGroup12->OnClick = vcl::Bind(this, &TOpto::RadioGroup12Click);
    RadioGroup13->OnClick = vcl::Bind(this, &TOpto::RadioGroup13Click);
    RadioGroup14->OnClick = vcl::Bind(this, &TOpto::RadioGroup14Click);
    RadioGroup15->OnClick = vcl::Bind(this, &TOpto::RadioGroup15Click);
    RadioGroup16->OnClick = vcl::Bind(this, &TOpto::RadioGroup16Click);
}

// Built anew at each call. The channel test captures this window and asks the model when it is
// called, so a context must not outlive the window.
settingmodel::DeviceConfigurationContext TOpto::Context() const
{
    return {model_.Description(), model_.Sink(), model_.FirmwareFileName(),
            [this](int channel) { return model_.IsSubwooferChannel(channel); }};
}

int TOpto::Family() const
{
    return Context().Family();
}

// Depends on the firmware alone, not on the family, so callers combine it with the family where
// that matters.
bool TOpto::HasChannelSwitch() const
{
    return settingmodel::RulesOfFirmware(model_.FirmwareFileName()).channelSwitch;
}

TOpto::RemoteGroups TOpto::FamilyRemoteGroups() const
{
    // Every family other than 2 gets the family 1 groups, so LoadControls calls this only after
    // checking for 1 or 2. The three members have the same type and are filled by position, so the
    // compiler would not notice a swapped pair.
    if (Family() == 2)
        return {RadioGroup8, RadioGroup9, RadioGroup10};
    return {RadioGroup2, RadioGroup3, RadioGroup4};
}

void TOpto::FormActivate(vcl::TObject*)
{
    // The layout goes first, so the item counts and the visible groups already belong to the
    // current device when the load sets off the controls' handlers.
    LayoutDeviceConfig();
    UpdateDeviceConfigControls();
}

void TOpto::FormClick(vcl::TObject*)
{
    // No new layout here: only the values are brought back in line with the configuration.
    UpdateDeviceConfigControls();
}

} // namespace panels
