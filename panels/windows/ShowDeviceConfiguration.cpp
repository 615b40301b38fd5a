/*
 * Chooses between the two windows from the model's description and firmware, and brings the chosen
 * one to the front without touching the other.
 */
#include "panels/windows/ShowDeviceConfiguration.h"

#include "settingmodel/ModelRules.h"

namespace panels {

bool UsesDeviceConfigWindow(const settingmodel::DeviceConfigurationModel& model)
{
    const std::string& firmware = model.FirmwareFileName();
    // Either condition is enough; the firmware rule is consulted only when the family is 0.
    return model.Description().GetDeviceFamily(settingmodel::kRoleLayoutFamily, firmware) != 0 ||
           settingmodel::RulesOfFirmware(firmware).deviceConfigWindow;
}

void ShowDeviceConfiguration(const settingmodel::DeviceConfigurationModel& model, TForm8& optionsWindow,
                             TOpto& deviceConfigWindow)
{
    if (UsesDeviceConfigWindow(model))
        deviceConfigWindow.BringToFront();
    else
        optionsWindow.BringToFront();
}

} // namespace panels
