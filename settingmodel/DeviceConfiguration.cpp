/*
 * Puts the fourteen option bytes and the power-save time back to their defaults, clearing all
 * bytes first and then writing those that start elsewhere.
 */
#include "settingmodel/DeviceConfiguration.h"

namespace settingmodel {

void DeviceConfiguration::ResetDeviceConfiguration(std::string_view firmwareFileName)
{
    // Bytes not named below, the spare one included, stay at 0.
    bytes_ = {};
    bytes_[kPowerSaveByte] = 1;
    bytes_[kAuxGainByte] = 6;               // 0 dB
    bytes_[kDetectionSensitivityByte] = 6;  // −54 dB
    bytes_[kReleaseTimeByte] = 2;           // 2 s
    bytes_[kRearAttenuationByte] = 10;      // −20 dB
    powerSaveTime_ = kDefaultPowerSaveTime;
    if (RulesOfFirmware(firmwareFileName).opticalConfiguration) {
        bytes_[kControl1Byte] = 3; // "Off" of the optical layout
        bytes_[kModeSwitchByte] = 0;
    }
}

} // namespace settingmodel
