/*
 * Ties a device configuration to a setting model through two callbacks, which keep the
 * configuration by reference and are handed the model at each call.
 */
#include "settingmodel/DeviceConfigurationHooks.h"

#include "settingmodel/VolumeKnobs.h"

namespace settingmodel {

// The context holds only references and a view of the file name: build it afresh for each use.
DeviceConfigurationContext ConfigurationContextOf(DeviceConfigurationModel& model)
{
    return {model.Description(), model.Sink(), model.FirmwareFileName(),
            [&model](int channel) { return model.IsSubwooferChannel(channel); }};
}

void AddDeviceConfigurationHooks(SettingModelHooks& hooks, DeviceConfiguration& configuration)
{
    hooks.resetDeviceConfiguration = [&configuration](SettingModel& model) {
        configuration.ResetDeviceConfiguration(model.FirmwareFileName());
        // Runs after the reset, so it sees the defaults.
        FollowVolumeKnobs(model, configuration);
    };
    hooks.sendDeviceConfiguration = [&configuration](SettingModel& model) {
        SendDeviceConfiguration(ConfigurationContextOf(model), configuration);
    };
}

} // namespace settingmodel
