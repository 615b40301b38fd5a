#pragma once
// The message both panels show when a chosen or selected file is no setting file.
#include "settingmodel/SettingFileLoad.h"

namespace panels {

// "This file can not be loaded:" and why, in an "Info" box with OK.
void TellSettingFileNotLoaded(const settingmodel::SettingFileLoadOutcome& outcome);

} // namespace panels
