#pragma once
// The processor's device-wide options: power saving, impedance or channel
// mode, the remote control's knobs and mode switch, and the AUX or optical
// input. Fourteen bytes and the power-save time, with their defaults; the
// senders that turn them into DSP words are in DeviceConfigurationSenders.h.
#include "settingmodel/ModelRules.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace settingmodel {

inline constexpr int kDeviceConfigurationBytes = 14;

// Positions of the configuration bytes.
enum DeviceConfigurationByte : int {
    kPowerSaveByte = 0,            // 1 power saving on, 0 off
    kImpedanceByte = 1,            // 4/2 Ohm, or 5/6 channel mode (FirmwareRules::channelSwitch)
    kControl1Byte = 2,             // choice of the Control 1 group
    kControl2Byte = 3,             // choice of the Control 2 group
    kModeSwitchByte = 4,           // choice of the Mode Switch group
    kRemoteControlByte = 5,        // 1: remote control active
    kRemoteControlBByte = 6,       // set together with the remote-control byte
    kSpareByte = 7,                // no setter; not saved
    kAuxGainByte = 8,              // dB = value − 6
    kDetectionSensitivityByte = 9, // dB = value − 60
    kReleaseTimeByte = 10,         // seconds
    kRearAttenuationByte = 11,     // dB = value − 30
    kDetectionModeByte = 12,       // 0 automatic, 1 manual
    kAuxModeByte = 13,             // 0 music / stereo, 1 navigation / sum mono
};

inline constexpr int32_t kDefaultPowerSaveTime = 60; // seconds

class DeviceConfiguration {
public:
    // The defaults of a model without the optical configuration.
    DeviceConfiguration() { ResetDeviceConfiguration({}); }

    // The defaults; with the optical configuration Control 1 starts at 3 ("Off"). Sends nothing
    // and leaves the model's volume-source bytes alone.
    void ResetDeviceConfiguration(std::string_view firmwareFileName);

    uint8_t GetPowerSave() const { return bytes_[kPowerSaveByte]; }
    uint8_t GetImpedance() const { return bytes_[kImpedanceByte]; }
    uint8_t GetControl1() const { return bytes_[kControl1Byte]; }
    uint8_t GetControl2() const { return bytes_[kControl2Byte]; }
    uint8_t GetModeSwitch() const { return bytes_[kModeSwitchByte]; }
    uint8_t GetRemoteControl() const { return bytes_[kRemoteControlByte]; }
    uint8_t GetRemoteControlB() const { return bytes_[kRemoteControlBByte]; }
    uint8_t GetConfigByte7() const { return bytes_[kSpareByte]; }
    uint8_t GetAuxGain() const { return bytes_[kAuxGainByte]; }
    uint8_t GetDetectionSensitivity() const { return bytes_[kDetectionSensitivityByte]; }
    uint8_t GetReleaseTime() const { return bytes_[kReleaseTimeByte]; }
    uint8_t GetRearAttenuation() const { return bytes_[kRearAttenuationByte]; }
    uint8_t GetDetectionMode() const { return bytes_[kDetectionModeByte]; }
    uint8_t GetAuxMode() const { return bytes_[kAuxModeByte]; }
    int32_t GetPowerSaveTime() const { return powerSaveTime_; }

    void SetPowerSave(uint8_t v) { bytes_[kPowerSaveByte] = v; }
    void SetImpedance(uint8_t v) { bytes_[kImpedanceByte] = v; }
    void SetControl1(uint8_t v) { bytes_[kControl1Byte] = v; }
    void SetControl2(uint8_t v) { bytes_[kControl2Byte] = v; }
    void SetModeSwitch(uint8_t v) { bytes_[kModeSwitchByte] = v; }
    void SetRemoteControl(uint8_t v) { bytes_[kRemoteControlByte] = v; }
    void SetRemoteControlB(uint8_t v) { bytes_[kRemoteControlBByte] = v; }
    void SetAuxGain(uint8_t v) { bytes_[kAuxGainByte] = v; }
    void SetDetectionSensitivity(uint8_t v) { bytes_[kDetectionSensitivityByte] = v; }
    void SetReleaseTime(uint8_t v) { bytes_[kReleaseTimeByte] = v; }
    void SetRearAttenuation(uint8_t v) { bytes_[kRearAttenuationByte] = v; }
    void SetDetectionMode(uint8_t v) { bytes_[kDetectionModeByte] = v; }
    void SetAuxMode(uint8_t v) { bytes_[kAuxModeByte] = v; }
    void SetPowerSaveTime(int32_t seconds) { powerSaveTime_ = seconds; }

    // Every byte at once, for the setting file.
    const std::array<uint8_t, kDeviceConfigurationBytes>& Bytes() const { return bytes_; }

    friend bool operator==(const DeviceConfiguration&, const DeviceConfiguration&) = default;

private:
    std::array<uint8_t, kDeviceConfigurationBytes> bytes_{};
    int32_t powerSaveTime_ = kDefaultPowerSaveTime;
};

} // namespace settingmodel
