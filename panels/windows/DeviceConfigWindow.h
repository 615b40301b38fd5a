#pragma once
// The device configuration window (TOpto) of the processors with more than the plain
// volume options: power saving, the impedance or channel switch, the remote control's
// knobs and mode switch, the AUX or optical input and the subwoofer high-pass presets.
// Every change of a control is stored in the device configuration and sent at once.
//
// One window serves every layout: LayoutDeviceConfig hides, shows and retitles the
// controls for the device family and model. The controls report a change made by the
// program like the user's, so UpdateDeviceConfigControls, which loads the configuration
// into them, stores and sends again what it changes; the loading flag keeps the groups'
// cross-locks and the presets out of it.
#include "panels/windows/WindowHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/SubwooferPresetEdits.h"
#include "settingmodel/VolumeSourceEdits.h"

namespace panels {

class TOpto final : public vcl::TForm {
public:
    TOpto(settingmodel::SubwooferPresetEdits& model, settingmodel::VolumeSourceEdits& volumes,
          settingmodel::DeviceConfiguration& configuration, DeviceWindowHooks hooks = {});

    // Chooses the layout and the item counts. Runs at the hand-over and at each activation.
    void LayoutDeviceConfig();
    // Sets every control of the layout from the configuration. A control whose shown
    // value changes stores it and sends it again.
    void UpdateDeviceConfigControls();
    // The same after a whole-setting send has just sent the configuration (a setting
    // file or a memory slot was loaded): a control sends only what its change alters in
    // the configuration, so nothing goes out twice.
    void ShowSentConfiguration();

    int GetControl1ItemCount() const { return itemCounts_.control1; }
    int GetControl2ItemCount() const { return itemCounts_.control2; }
    int GetModeSwitchItemCount() const { return itemCounts_.modeSwitch; }
    bool Loading() const { return loading_; }

    // "Power Management"
    vcl::TGroupBox* GroupBox2;
    vcl::TGroupBox* GroupBox1; // "Power Save Mode"
    vcl::TCheckBox* CheckBox1; // "Deactivate Power Save Mode"
    vcl::TScrollBar* ScrollBar1;
    vcl::TEdit* Edit1;
    vcl::TLabel* Label1;
    vcl::TRadioGroup* RadioGroup1; // "Impedance Selector"
    // "Remote Control": the family 1 knobs and mode switch
    vcl::TGroupBox* GroupBox3;
    vcl::TRadioGroup* RadioGroup2;
    vcl::TRadioGroup* RadioGroup3;
    vcl::TRadioGroup* RadioGroup4;
    // Over GroupBox3: the family 2 groups, then the optical layout's groups
    vcl::TRadioGroup* RadioGroup8;
    vcl::TRadioGroup* RadioGroup9;
    vcl::TRadioGroup* RadioGroup10;
    vcl::TRadioGroup* RadioGroup14;
    vcl::TRadioGroup* RadioGroup13;
    vcl::TRadioGroup* RadioGroup15;
    // "AUX Input" and "AUX Signal Management"
    vcl::TGroupBox* GroupBox4;
    vcl::TGroupBox* GroupBox5;
    vcl::TLabel *Label6, *Label7, *Label8, *Label9;
    vcl::TScrollBar *ScrollBar2, *ScrollBar3, *ScrollBar4, *ScrollBar5;
    vcl::TEdit *Edit2, *Edit3, *Edit4, *Edit5;
    vcl::TLabel *Label2, *Label3, *Label5, *Label4;
    vcl::TRadioGroup* RadioGroup5;  // "Aux Signal Detection"
    vcl::TRadioGroup* RadioGroup6;  // "Aux Mode"
    vcl::TRadioGroup* RadioGroup11; // "Opto Signal Detection"
    vcl::TRadioGroup* RadioGroup12; // "Opto Routing Channels G+H"
    // "Remote Control" (activation)
    vcl::TGroupBox* GroupBox6;
    vcl::TCheckBox* CheckBox2;
    // "Subwoofer Control"
    vcl::TGroupBox* GroupBox7;
    vcl::TRadioGroup* RadioGroup7;
    // "Channel E/F" of a model with the channel switch
    vcl::TGroupBox* GroupBox8;
    vcl::TRadioGroup* RadioGroup16;

    void FormActivate(vcl::TObject* sender);
    void FormClick(vcl::TObject* sender);
    void CheckBox1Click(vcl::TObject* sender);
    void CheckBox2Click(vcl::TObject* sender);
    void ScrollBar1Change(vcl::TObject* sender);
    void ScrollBar2Change(vcl::TObject* sender);
    void ScrollBar3Change(vcl::TObject* sender);
    void ScrollBar4Change(vcl::TObject* sender);
    void ScrollBar5Change(vcl::TObject* sender);
    void RadioGroup1Click(vcl::TObject* sender);
    void RadioGroup2Click(vcl::TObject* sender);  // also RadioGroup8
    void RadioGroup3Click(vcl::TObject* sender);  // also RadioGroup9
    void RadioGroup4Click(vcl::TObject* sender);  // also RadioGroup10
    void RadioGroup5Click(vcl::TObject* sender);
    void RadioGroup6Click(vcl::TObject* sender);
    void RadioGroup7Click(vcl::TObject* sender);
    void RadioGroup11Click(vcl::TObject* sender);
    void RadioGroup12Click(vcl::TObject* sender);
    void RadioGroup13Click(vcl::TObject* sender);
    void RadioGroup14Click(vcl::TObject* sender);
    void RadioGroup15Click(vcl::TObject* sender);
    void RadioGroup16Click(vcl::TObject* sender);

private:
    // The groups of the knobs and the mode switch of this device's family.
    struct RemoteGroups {
        vcl::TRadioGroup* control1;
        vcl::TRadioGroup* control2;
        vcl::TRadioGroup* modeSwitch;
    };

    void CreateControls();
    void ConnectHandlers();
    void LoadControls();
    settingmodel::DeviceConfigurationContext Context() const;
    int Family() const;
    bool HasChannelSwitch() const;
    RemoteGroups FamilyRemoteGroups() const;
    // Runs a handler's store, then its send; after a whole-setting send only when the
    // store changed the configuration.
    template <class Store, class Send> void StoreAndSend(Store store, Send send);
    void Control1Chosen(vcl::TRadioGroup* clicked);
    void Control2Chosen(vcl::TRadioGroup* clicked);
    void ModeSwitchChosen();
    // A remote-control knob was chosen: the volume sources follow it (sent where they
    // changed), and the configuration panel's toggles show it.
    void VolumeKnobsChosen();
    template <class Move> void CrossLock(Move move);
    void ApplySubwooferPreset(int preset);

    settingmodel::SubwooferPresetEdits& model_;
    settingmodel::VolumeSourceEdits& volumes_;
    settingmodel::DeviceConfiguration& configuration_;
    DeviceWindowHooks hooks_;
    settingmodel::ConfigurationItemCounts itemCounts_;
    bool loading_ = false;
    bool sendOnlyChanges_ = false;
    bool crossLocking_ = false; // while a cross-lock moves the other knob's group
};

} // namespace panels
