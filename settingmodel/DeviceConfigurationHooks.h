#pragma once
// The device configuration beside the setting model: its senders read the
// model's description, firmware file name and subwoofer flags, and the model's
// reset and whole-setting send end with the configuration's defaults and words.
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceConfigurationModel.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/SettingModel.h"

namespace settingmodel {

// The senders' context on a model (valid while the model lives).
DeviceConfigurationContext ConfigurationContextOf(DeviceConfigurationModel& model);

// Sets the model hooks that reset the configuration (the last step of
// ResetSettingModel) and send it (the last step of SendAllSettings). The
// configuration must outlive the model's use of the hooks.
void AddDeviceConfigurationHooks(SettingModelHooks& hooks, DeviceConfiguration& configuration);

} // namespace settingmodel
