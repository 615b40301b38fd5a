// The whole setting in one go, in the order the processor expects it after a
// slot load, Reset, Store or SD-card export.
#include "settingmodel/SettingModel.h"

namespace settingmodel {

void SettingModel::SendAllSettings()
{
    SendAllEq();
    SendAllRouting();
    SendAllMutes();
    SendAllPhases();
    SendAllDelays();
    SendAllCrossovers();
    SendAllGains();
    SendMasterVolumeSource();
    SendSubwooferVolumeRouting();
    hooks_.SendDeviceConfiguration(*this);
}

} // namespace settingmodel
