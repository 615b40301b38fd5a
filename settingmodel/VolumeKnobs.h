#pragma once
// Where the configuration panel's volume toggles show a remote-control knob (families
// 1 and 2, and the optical configuration), the knob and the volume source that the
// processor's volume switches follow are one choice: the model's master-volume source
// and subwoofer-volume flag are what the knobs say, whichever way the knob was chosen.
// Elsewhere the toggles show the model's own bytes.
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/VolumeSourceEdits.h"

#include <cstdint>

namespace settingmodel {

enum class VolumeToggle { Master, Subwoofer };

// Whether the toggles show the remote-control knobs on this model.
bool HasVolumeKnobs(const DeviceConfigurationContext& context);

// The remote-control choices that cannot stand together on families 1 and 2: Control 2
// on "AUX Volume" with Control 1 on "AUX Volume", or both knobs on "Fun Control".
bool KnobsClash(int control1, int control2);

// A toggle's click where it shows a knob: the knob's choice that the toggle's new state
// stands for ("Master Volume" or "Subwoofer Volume" when ticked; "AUX Volume" on
// families 1 and 2, "Off" on the optical configuration, when not), and the other knob
// moved as the window moves it when the two clash. Stores only; false (and nothing
// changed) on a model without knobs.
bool ChooseVolumeKnob(const DeviceConfigurationContext& context, DeviceConfiguration& config, VolumeToggle toggle,
                      bool ticked);

// Which volume bytes changed.
struct VolumeSourceChange {
    bool master = false;
    bool subwoofer = false;
    bool Any() const { return master || subwoofer; }
};

// Stores the volume bytes the knobs say (nothing on a model without knobs).
VolumeSourceChange FollowVolumeKnobs(VolumeSourceEdits& model, const DeviceConfiguration& config);

// The same, then sends the volume switches whose byte changed.
VolumeSourceChange FollowVolumeKnobsAndSend(VolumeSourceEdits& model, const DeviceConfiguration& config);

// Sends the volume switches of the bytes that changed.
void SendVolumeSourceChange(VolumeSourceEdits& model, const VolumeSourceChange& change);

} // namespace settingmodel
