#pragma once
// The device configuration's senders: each turns configuration bytes into DSP
// words at the entries of the description's device-configuration table. What
// a model uses depends on its family (the description's own value) and on
// its firmware file's rules (RulesOfFirmware).
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceDescription.h"
#include "settingmodel/DspSink.h"
#include "settingmodel/ModelRules.h"

#include <functional>
#include <string_view>

namespace settingmodel {

// Entries of the description's device-configuration table.
enum DeviceConfigurationEntry : int {
    kPowerSaveEntry = 0,
    kPowerSaveTimeEntry = 1,
    kImpedanceEntry = 2,
    kChannelSwitchAEntry = 3,   // family 2: on/off of channel C−4; family 0: Control 2 of channel 6
    kChannelSwitchBEntry = 4,   // family 2: on/off of channel C−3; family 0: Control 2 of channel 7
    kRemoteControlBEntry = 5,
    kRemoteControlEntry = 6,
    kControl1Entry = 7,
    kControl2Entry = 8,         // families 1 and 2
    kModeSwitchEntry = 9,
    kAuxGainEntry = 10,         // two gain words
    kRearAttenuationEntry = 11,
    kDetectionSensitivityEntry = 12,
    kReleaseTimeEntry = 13,
    kAuxModeEntry = 14,         // family 0: detection mode selector
    kChannelSwitchCEntry = 15,  // families 1 and 2: on/off of channel C−2
    kChannelSwitchDEntry = 16,  // families 1 and 2: on/off of channel C−1
    kAssignmentEntry = 17,      // families 1 and 2: control assignment; family 0: optical routing
};

// What the senders read besides the configuration: the description in force,
// the model's firmware file name, the setting model's subwoofer flags and where
// the words go.
struct DeviceConfigurationContext {
    const DeviceDescription& description;
    DspSink& sink;
    std::string_view firmwareFileName;
    // The setting model's subwoofer flag of a channel; empty means none is.
    std::function<bool(int channel)> isSubwooferChannel;

    int Family() const { return description.GetDeviceFamily(kDescriptionFamily, firmwareFileName); }
    const FirmwareRules& Rules() const { return RulesOfFirmware(firmwareFileName); }
    bool IsSubwoofer(int channel) const { return isSubwooferChannel && isSubwooferChannel(channel); }
};

// The number of choices of the Control 1, Control 2 and Mode Switch groups of
// the device configuration window's layout for this model; the whole send uses
// them as the selectors' word counts.
struct ConfigurationItemCounts {
    int control1 = 3;
    int control2 = 3;
    int modeSwitch = 3;
    friend bool operator==(const ConfigurationItemCounts&, const ConfigurationItemCounts&) = default;
};
ConfigurationItemCounts GetConfigurationItemCounts(int family, std::string_view firmwareFileName);
ConfigurationItemCounts GetConfigurationItemCounts(const DeviceConfigurationContext& context);

void SendPowerSave(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendControl1(const DeviceConfigurationContext& context, const DeviceConfiguration& config, int choices);
void SendControl2(const DeviceConfigurationContext& context, const DeviceConfiguration& config, int choices);
// Family 0's Control 2 knob reaches channels 6 and 7 only while they carry a
// subwoofer: the switches change with those channels' roles.
void SendSubwooferChannelSwitches(const DeviceConfigurationContext& context, const DeviceConfiguration& config,
                                  int choices);
void SendModeSwitch(const DeviceConfigurationContext& context, const DeviceConfiguration& config, int choices);
void SendRemoteAssignment(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendAuxMode(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendOptoRouting(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendDetectionMode(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendOptoChannelFlags(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendImpedance(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendRemoteControl(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendRemoteControl2(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendAuxGain(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendDetectionSensitivity(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendRearAttenuation(const DeviceConfigurationContext& context, const DeviceConfiguration& config);
void SendReleaseTime(const DeviceConfigurationContext& context, const DeviceConfiguration& config);

// Every sender above, in the processor's order, with the layout's item counts.
void SendDeviceConfiguration(const DeviceConfigurationContext& context, const DeviceConfiguration& config);

// The volume sources as the panels show them: on families 1 and 2 and with
// the optical configuration they follow the remote-control knobs, otherwise the model's
// own bytes (master-volume source 0, 1 or 2; subwoofer-volume flag).
uint8_t IsMasterVolumeRemote(const DeviceConfigurationContext& context, const DeviceConfiguration& config,
                             uint8_t masterVolumeSource);
uint8_t IsSubwooferVolumeRemote(const DeviceConfigurationContext& context, const DeviceConfiguration& config,
                                uint8_t subwooferVolumeFlag);

// The expert window's detector envelope n (0 to 2): three integer words at the
// envelope's entry. An envelope outside the table sends nothing.
void SendDetectorEnvelope(const DeviceDescription& description, DspSink& sink, int envelope,
                          int timeConstantDbPerS, int holdMs, int decayDbPerS);

} // namespace settingmodel
