#pragma once
// The message both panels show when a chosen or selected file is no setting file,
// and the choice and the loading of a memory slot's file that show it.
#include "platform/vcl/Dialogs.h"
#include "settingmodel/MemorySlots.h"
#include "settingmodel/SettingFileLoad.h"

#include <optional>
#include <string>

namespace panels {

// "This file can not be loaded:" and why, in an "Info" box with OK.
void TellSettingFileNotLoaded(const settingmodel::SettingFileLoadOutcome& outcome);

// Asks for a setting file with the dialog: its path when it is one; nothing when the
// user cancelled, or, after the message, when the file is no setting file.
std::optional<std::string> ChooseSettingFile(vcl::TOpenDialog& dialog);

// Loads the memory slot's file (LoadMemorySlot); a file that is there but can not be
// loaded is told with the message, a missing one goes unsaid. The load's outcome.
settingmodel::SettingFileLoadOutcome LoadMemorySlotTellingWhyNot(settingmodel::MemorySlots& memorySlots, int slot,
                                                                  const settingmodel::SettingFileTarget& target);

} // namespace panels
