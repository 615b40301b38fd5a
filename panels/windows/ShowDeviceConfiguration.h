#pragma once
// The "Device Configuration" command of the main and configuration panels: the plain
// devices get the options window, the others the device configuration window, shown
// and brought to the front.
#include "panels/windows/DeviceConfigWindow.h"
#include "panels/windows/OptionsWindow.h"
#include "settingmodel/DeviceConfigurationModel.h"

namespace panels {

// Whether this model gets the device configuration window rather than the options window.
bool UsesDeviceConfigWindow(const settingmodel::DeviceConfigurationModel& model);

void ShowDeviceConfiguration(const settingmodel::DeviceConfigurationModel& model, TForm8& optionsWindow,
                             TOpto& deviceConfigWindow);

} // namespace panels
