// The device configuration window's control handlers: each stores its value through
// the configuration's setter and sends it through its sender.
#include "panels/windows/DeviceConfigWindow.h"
#include "panels/windows/SubwooferPresets.h"
#include "settingmodel/VolumeKnobs.h"

namespace panels {

namespace {

constexpr int kManualDetection = 1;
constexpr int kAuxModeSwitch = 1;
constexpr int kOptoModeSwitch = 0; // of the optical layout's mode switch

uint8_t Byte(int item)
{
    return uint8_t(item);
}

} // namespace

template <class Store, class Send>
void TOpto::StoreAndSend(Store store, Send send)
{
    const settingmodel::DeviceConfiguration before = configuration_;
    store();
    if (sendOnlyChanges_ && configuration_ == before)
        return;
    send();
}

void TOpto::CheckBox1Click(vcl::TObject*)
{
    StoreAndSend([&] { configuration_.SetPowerSave(CheckBox1->Checked() ? 0 : 1); },
                 [&] { settingmodel::SendPowerSave(Context(), configuration_); });
}

void TOpto::CheckBox2Click(vcl::TObject*)
{
    StoreAndSend(
        [&] {
            const uint8_t active = CheckBox2->Checked() ? 1 : 0;
            configuration_.SetRemoteControl(active);
            configuration_.SetRemoteControlB(active);
        },
        [&] {
            settingmodel::SendRemoteControl(Context(), configuration_);
            settingmodel::SendRemoteControl2(Context(), configuration_);
        });
}

void TOpto::ScrollBar1Change(vcl::TObject*)
{
    Edit1->SetText(QString::number(ScrollBar1->Position()));
    StoreAndSend([&] { configuration_.SetPowerSaveTime(ScrollBar1->Position()); },
                 [&] { settingmodel::SendPowerSave(Context(), configuration_); });
}

void TOpto::ScrollBar2Change(vcl::TObject*)
{
    Edit2->SetText(QString::number(ScrollBar2->Position() - 6));
    StoreAndSend([&] { configuration_.SetAuxGain(Byte(ScrollBar2->Position())); },
                 [&] { settingmodel::SendAuxGain(Context(), configuration_); });
}

void TOpto::ScrollBar3Change(vcl::TObject*)
{
    Edit3->SetText(QString::number(ScrollBar3->Position() - 60));
    StoreAndSend([&] { configuration_.SetDetectionSensitivity(Byte(ScrollBar3->Position())); },
                 [&] { settingmodel::SendDetectionSensitivity(Context(), configuration_); });
}

void TOpto::ScrollBar4Change(vcl::TObject*)
{
    Edit4->SetText(QString::number(ScrollBar4->Position()));
    StoreAndSend([&] { configuration_.SetReleaseTime(Byte(ScrollBar4->Position())); },
                 [&] { settingmodel::SendReleaseTime(Context(), configuration_); });
}

void TOpto::ScrollBar5Change(vcl::TObject*)
{
    Edit5->SetText(QString::number(ScrollBar5->Position() - 30));
    StoreAndSend([&] { configuration_.SetRearAttenuation(Byte(ScrollBar5->Position())); },
                 [&] { settingmodel::SendRearAttenuation(Context(), configuration_); });
}

// "Impedance Selector" and "Channel Switch" share the byte: the second on a model with
// the channel switch, the first on every other.
void TOpto::RadioGroup1Click(vcl::TObject*)
{
    if (HasChannelSwitch())
        return;
    StoreAndSend([&] { configuration_.SetImpedance(Byte(RadioGroup1->ItemIndex())); },
                 [&] { settingmodel::SendImpedance(Context(), configuration_); });
}

void TOpto::RadioGroup16Click(vcl::TObject*)
{
    if (!HasChannelSwitch())
        return;
    StoreAndSend([&] { configuration_.SetImpedance(Byte(RadioGroup16->ItemIndex())); },
                 [&] { settingmodel::SendImpedance(Context(), configuration_); });
}

void TOpto::RadioGroup2Click(vcl::TObject* sender)
{
    Control1Chosen(sender == RadioGroup8 ? RadioGroup8 : RadioGroup2);
}

void TOpto::RadioGroup3Click(vcl::TObject* sender)
{
    Control2Chosen(sender == RadioGroup9 ? RadioGroup9 : RadioGroup3);
}

void TOpto::RadioGroup4Click(vcl::TObject*)
{
    ModeSwitchChosen();
}

// The other knob's group moved by a cross-lock; its handling runs inside.
template <class Move>
void TOpto::CrossLock(Move move)
{
    crossLocking_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{crossLocking_};
    move();
}

// The family's pair of knob groups is used whichever of the two groups was clicked. A
// clash moves the other knob; that group's own handling stores and sends it first.
void TOpto::Control1Chosen(vcl::TRadioGroup*)
{
    const RemoteGroups groups = FamilyRemoteGroups();
    StoreAndSend(
        [&] {
            configuration_.SetControl1(Byte(groups.control1->ItemIndex()));
            if (!loading_ && settingmodel::KnobsClash(groups.control1->ItemIndex(), groups.control2->ItemIndex())) {
                CrossLock([&] { groups.control2->SetItemIndex(0); });
                configuration_.SetControl2(0);
            }
        },
        [&] {
            settingmodel::SendControl1(Context(), configuration_, itemCounts_.control1);
            settingmodel::SendControl2(Context(), configuration_, itemCounts_.control2);
        });
    VolumeKnobsChosen();
}

void TOpto::Control2Chosen(vcl::TRadioGroup*)
{
    const RemoteGroups groups = FamilyRemoteGroups();
    StoreAndSend(
        [&] {
            configuration_.SetControl2(Byte(groups.control2->ItemIndex()));
            if (!loading_ && settingmodel::KnobsClash(groups.control1->ItemIndex(), groups.control2->ItemIndex())) {
                CrossLock([&] { groups.control1->SetItemIndex(1); });
                configuration_.SetControl1(1);
            }
        },
        [&] {
            settingmodel::SendControl2(Context(), configuration_, itemCounts_.control2);
            settingmodel::SendControl1(Context(), configuration_, itemCounts_.control1);
        });
    VolumeKnobsChosen();
}

// "Master Volume" of Control 1 and "Subwoofer Volume" of Control 2 are the configuration
// panel's volume toggles and the volume sources that the processor's switches follow.
void TOpto::VolumeKnobsChosen()
{
    // A knob moved by the other's cross-lock: the handler that moved it follows both.
    if (crossLocking_)
        return;
    settingmodel::FollowVolumeKnobsAndSend(volumes_, configuration_);
    hooks_.RefreshVolumeToggles();
}

// "AUX Mode" needs the detection switched by the remote control; "Bypass EQ" and
// "Setup Switch" go back to automatic detection; "Opto Mode" leaves it.
void TOpto::ModeSwitchChosen()
{
    const RemoteGroups groups = FamilyRemoteGroups();
    StoreAndSend([&] { configuration_.SetModeSwitch(Byte(groups.modeSwitch->ItemIndex())); },
                 [&] { settingmodel::SendModeSwitch(Context(), configuration_, itemCounts_.modeSwitch); });
    if (loading_)
        return;
    constexpr int kDetectionForModeSwitch[3] = {0, kManualDetection, 0};
    const int item = groups.modeSwitch->ItemIndex();
    if (item >= 0 && item < 3 && RadioGroup5->ItemIndex() != kDetectionForModeSwitch[item])
        RadioGroup5->SetItemIndex(kDetectionForModeSwitch[item]);
}

void TOpto::RadioGroup5Click(vcl::TObject*)
{
    // The detection mode goes out with the mode switch; it has no word of its own here.
    configuration_.SetDetectionMode(Byte(RadioGroup5->ItemIndex()));
    if (loading_)
        return;
    vcl::TRadioGroup* modeSwitch = FamilyRemoteGroups().modeSwitch;
    if (RadioGroup5->ItemIndex() == kManualDetection && modeSwitch->ItemIndex() != kAuxModeSwitch)
        modeSwitch->SetItemIndex(kAuxModeSwitch);
    else if (RadioGroup5->ItemIndex() == 0 && modeSwitch->ItemIndex() == kAuxModeSwitch)
        modeSwitch->SetItemIndex(0);
}

void TOpto::RadioGroup6Click(vcl::TObject*)
{
    StoreAndSend([&] { configuration_.SetAuxMode(Byte(RadioGroup6->ItemIndex())); },
                 [&] { settingmodel::SendAuxMode(Context(), configuration_); });
}

void TOpto::RadioGroup14Click(vcl::TObject*)
{
    StoreAndSend([&] { configuration_.SetControl1(Byte(RadioGroup14->ItemIndex())); },
                 [&] { settingmodel::SendControl1(Context(), configuration_, itemCounts_.control1); });
    VolumeKnobsChosen();
}

void TOpto::RadioGroup13Click(vcl::TObject*)
{
    StoreAndSend([&] { configuration_.SetControl2(Byte(RadioGroup13->ItemIndex())); },
                 [&] { settingmodel::SendControl2(Context(), configuration_, itemCounts_.control2); });
    VolumeKnobsChosen();
}

// "Opto Mode" switches the optical detection to manual, while loading too.
void TOpto::RadioGroup15Click(vcl::TObject*)
{
    StoreAndSend([&] { configuration_.SetModeSwitch(Byte(RadioGroup15->ItemIndex())); },
                 [&] { settingmodel::SendModeSwitch(Context(), configuration_, itemCounts_.modeSwitch); });
    if (RadioGroup15->ItemIndex() == kOptoModeSwitch)
        RadioGroup11->SetItemIndex(kManualDetection);
}

void TOpto::RadioGroup11Click(vcl::TObject*)
{
    StoreAndSend([&] { configuration_.SetDetectionMode(Byte(RadioGroup11->ItemIndex())); },
                 [&] { settingmodel::SendDetectionMode(Context(), configuration_); });
}

void TOpto::RadioGroup12Click(vcl::TObject*)
{
    StoreAndSend([&] { configuration_.SetAuxMode(Byte(RadioGroup12->ItemIndex())); },
                 [&] { settingmodel::SendOptoRouting(Context(), configuration_); });
}

void TOpto::RadioGroup7Click(vcl::TObject*)
{
    if (loading_)
        return;
    ApplySubwooferPreset(RadioGroup7->ItemIndex());
}

// Each subwoofer channel in turn becomes the selected (and only linked) channel and gets
// the preset's high-pass, designed and sent by the linked setter. The choice itself is
// not stored; the selection returns to the channel selected before.
void TOpto::ApplySubwooferPreset(int preset)
{
    if (preset < 0 || preset >= int(kSubwooferPresets.size()))
        return;
    const SubwooferPreset& p = kSubwooferPresets[size_t(preset)];
    const int selected = model_.GetSelectedChannel();
    for (int channel = 0; channel < model_.LoopChannelCount(); ++channel) {
        if (!model_.IsSubwooferChannel(channel))
            continue;
        hooks_.SelectChannel(channel);
        model_.SetCrossoverParamLinked(settingmodel::kHighpassTypeParam, p.highpassType);
        model_.SetCrossoverParamLinked(settingmodel::kHighpassFrequencyParam, p.highpassFrequency);
        model_.SetCrossoverParamLinked(settingmodel::kHighpassSlopeParam, p.highpassSlope);
        model_.SetCrossoverParamLinked(settingmodel::kHighpassQParam, p.highpassQTenths);
    }
    hooks_.SelectChannel(selected);
    hooks_.UpdateMainPanel();
}

} // namespace panels
