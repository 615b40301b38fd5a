#pragma once
// The options window (TForm8) of the plain devices: where the master volume comes from
// (the "Master Volume" knob, the tracked analog signal, or neither) and whether the
// subwoofer channels follow the subwoofer volume. Each click is stored in the setting
// model and sent at once; showing the window only reads the model.
#include "panels/windows/WindowHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/VolumeSourceEdits.h"

#include <functional>

namespace panels {

class TForm8 final : public vcl::TForm {
public:
    // modelLetter: the first letter of the device description's file name.
    TForm8(settingmodel::VolumeSourceEdits& model, const settingmodel::DeviceConfiguration& configuration,
           std::function<char()> modelLetter, DeviceWindowHooks hooks = {});

    vcl::TLabel* Label1;
    vcl::TGroupBox* GroupBox2;
    vcl::TCheckBox* CheckBox1; // "Master Volume": master-volume source 1
    vcl::TCheckBox* CheckBox3; // "Track Analog Signal for Volume Control": source 2
    vcl::TCheckBox* CheckBox2; // "Subwoofer Volume"

    // Sets the check boxes from the model, without storing or sending anything. Runs at
    // each activation and whenever the configuration panel refreshes, hidden or not.
    void RefreshOptionsForm();
    // Stores the master-volume source the pair of boxes shows.
    void ApplyMasterVolumeMode();

    void CheckBox1Click(vcl::TObject* sender);
    void CheckBox3Click(vcl::TObject* sender);
    void CheckBox2Click(vcl::TObject* sender);
    void FormActivate(vcl::TObject* sender);

private:
    settingmodel::VolumeSourceEdits& model_;
    const settingmodel::DeviceConfiguration& configuration_;
    std::function<char()> modelLetter_;
    DeviceWindowHooks hooks_;
};

} // namespace panels
