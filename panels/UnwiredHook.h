#pragma once
// The panels' hook structs follow the setting model's rule for hooks: each names its
// hooks once, in ForEachHook(self, visit), and calls them through CallHook/CallHookOr;
// a call of a hook the program left empty is reported (the program logs it, a test
// fails) and otherwise does nothing.
#include "settingmodel/UnwiredHook.h"

namespace panels {

using settingmodel::CallHook;
using settingmodel::CallHookOr;
using settingmodel::ReportUnwiredHook;
using settingmodel::SetUnwiredHookReporter;
using settingmodel::UnwiredHookNames;
using settingmodel::UnwiredHookReporter;

} // namespace panels
