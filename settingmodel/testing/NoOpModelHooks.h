#pragma once
// For a setting model that stands alone in a test or a tool, with nothing of the
// program beside it: hooks that do nothing, so that only a model the program wires
// reports a hook left empty.
#include "settingmodel/SettingModel.h"

namespace settingmodel {

inline SettingModelHooks NoOpModelHooks()
{
    SettingModelHooks hooks;
    hooks.clearStoredSettingLoaded = [] {};
    hooks.resetRoutingAndRoles = hooks.resetDeviceConfiguration = hooks.sendDeviceConfiguration =
        [](SettingModel&) {};
    return hooks;
}

} // namespace settingmodel
