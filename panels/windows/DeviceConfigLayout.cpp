// The device configuration window's layouts and the loading of its controls.
#include "panels/windows/DeviceConfigWindow.h"

#include "settingmodel/ModelRules.h"

#include <initializer_list>

namespace panels {

namespace {

void SetAllVisible(std::initializer_list<vcl::TControl*> controls, bool visible)
{
    for (vcl::TControl* control : controls)
        control->SetVisible(visible);
}

} // namespace

// The branches mostly hide controls from the full set that CreateControls makes; apart from
// GroupBox8, only the optical branch shows any. Repeating the call for the same family and
// firmware gives the same layout, which matters because each activation runs it.
void TOpto::LayoutDeviceConfig()
{
    const int family = Family();
    const bool channelSwitch = HasChannelSwitch();
    // Counts only when the family is neither 1 nor 2, as the family tests come first.
    const bool optical = settingmodel::RulesOfFirmware(model_.FirmwareFileName()).opticalConfiguration;
    GroupBox8->Hide();
    if (family == 1) {
        SetAllVisible({RadioGroup8, RadioGroup9, RadioGroup10, RadioGroup11, RadioGroup12, RadioGroup13, RadioGroup14,
                    RadioGroup15},
                   false);
        // GroupBox8 has the same bounds as GroupBox7, so one must be hidden before the other is
        // shown.
        if (channelSwitch) {
            SetAllVisible({RadioGroup7, GroupBox7, RadioGroup1, RadioGroup6, Label4, Label9, ScrollBar5, Edit5}, false);
            GroupBox8->Show();
        }
    } else if (family == 2) {
        // RadioGroup8 to RadioGroup10 stay visible and take the places of the three groups hidden
        // here.
        SetAllVisible({RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4, RadioGroup11, RadioGroup12, RadioGroup13,
                    RadioGroup14, RadioGroup15},
                   false);
        if (channelSwitch)
            SetAllVisible({RadioGroup7, GroupBox7}, false);
    } else if (optical) {
        SetAllVisible({RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4, RadioGroup5, RadioGroup6, GroupBox6, GroupBox7,
                    ScrollBar2, ScrollBar5, Edit2, Edit5},
                   false);
        // The optical groups stand above the family 2 ones, which keep their places below.
        SetAllVisible({RadioGroup11, RadioGroup12, RadioGroup13, RadioGroup14, RadioGroup15}, true);
        // RadioGroup11 and RadioGroup12 need no raising, because RadioGroup5 and RadioGroup6
        // beneath them were hidden above.
        for (vcl::TControl* above : {RadioGroup14, RadioGroup13, RadioGroup15})
            above->BringToFront();
        // These are the captions and units of the gain and rear attenuation rows, whose bars and
        // fields are hidden above.
        for (vcl::TLabel* label : {Label2, Label4, Label6, Label9})
            label->SetCaption({});
        Label8->SetCaption(QStringLiteral("Releasetime Opto Signaldetection"));
        GroupBox4->SetCaption(QStringLiteral("Opto Input"));
        GroupBox5->SetCaption(QStringLiteral("Opto Signal Management"));
    }
    itemCounts_ = settingmodel::GetConfigurationItemCounts(family, model_.FirmwareFileName());
}

void TOpto::UpdateDeviceConfigControls()
{
    // With the flag off, a control that changes during the load sends its value even if the
    // configuration already held it.
    sendOnlyChanges_ = false;
    LoadControls();
}

void TOpto::ShowSentConfiguration()
{
    sendOnlyChanges_ = true;
    // The destructor clears the flag on return and on an exception alike, so later clicks by the
    // user send normally again.
    struct Restore {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{sendOnlyChanges_};
    LoadControls();
}

void TOpto::LoadControls()
{
    loading_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{loading_};

    // A reference, not a copy, so the getters below see what a handler stores during the load.
    const settingmodel::DeviceConfiguration& config = configuration_;
    // The caption says "Deactivate", so the sense is inverted: a stored 0 ticks the box, any other
    // value clears it.
    CheckBox1->SetChecked(config.GetPowerSave() == 0);
    CheckBox2->SetChecked(config.GetRemoteControl() != 0);

    // Raw bytes: the scroll bars keep them within their ranges.
    ScrollBar1->SetPosition(config.GetPowerSaveTime());
    ScrollBar2->SetPosition(config.GetAuxGain());
    ScrollBar3->SetPosition(config.GetDetectionSensitivity());
    ScrollBar4->SetPosition(config.GetReleaseTime());
    ScrollBar5->SetPosition(config.GetRearAttenuation());

    RadioGroup1->SetItemIndex(config.GetImpedance());
    // The channel switch shares the impedance byte: a stored 1 selects "2 Ohm" in RadioGroup1 and
    // "6 Channel Mode" in RadioGroup16.
    if (HasChannelSwitch())
        RadioGroup16->SetItemIndex(config.GetImpedance());

    // Each byte is read when its group is set: a group's handling may have stored into
    // the configuration already (the optical mode switch sets the detection mode).
    const int family = Family();
    if (family == 1 || family == 2) {
        const RemoteGroups groups = FamilyRemoteGroups();
        groups.control1->SetItemIndex(config.GetControl1());
        groups.control2->SetItemIndex(config.GetControl2());
        groups.modeSwitch->SetItemIndex(config.GetModeSwitch());
        RadioGroup5->SetItemIndex(config.GetDetectionMode());
        RadioGroup6->SetItemIndex(config.GetAuxMode());
        RadioGroup7->SetItemIndex(config.GetConfigByte7());
    } else {
        // RadioGroup7 is not loaded on this path.
        RadioGroup14->SetItemIndex(config.GetControl1());
        RadioGroup13->SetItemIndex(config.GetControl2());
        RadioGroup15->SetItemIndex(config.GetModeSwitch());
        RadioGroup11->SetItemIndex(config.GetDetectionMode());
        RadioGroup12->SetItemIndex(config.GetAuxMode());
    }
}

} // namespace panels
