/*
 * Checks setting files for the panels and tells the user when one is refused. ChooseSettingFile
 * tests the picked file before handing out its path, LoadMemorySlotTellingWhyNot lets the load
 * itself decide, and both show a refusal through TellSettingFileNotLoaded.
 */
#include "panels/SettingFileRefusal.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Types.h"
#include "settingmodel/SettingFile.h"

namespace panels {

void TellSettingFileNotLoaded(const settingmodel::SettingFileLoadOutcome& outcome)
{
    vcl::Application().MessageBox(
        QStringLiteral("This file can not be loaded:\n") + QString::fromStdString(outcome.problem),
        QStringLiteral("Info"), vcl::MB_OK);
}

std::optional<std::string> ChooseSettingFile(vcl::TOpenDialog& dialog)
{
    dialog.SetFilter(QString::fromLatin1(settingmodel::kSettingFileFilter));
    dialog.SetFilterIndex(1);
    if (!dialog.Execute())
        return std::nullopt;
    std::string path = dialog.FileName().toStdString();
    // Only the outcome of this read is used; the caller gets the path, not the content.
    const settingmodel::CheckedSettingFile checked = settingmodel::ReadSettingFile(path);
    if (!checked.outcome.Loaded()) {
        TellSettingFileNotLoaded(checked.outcome);
        return std::nullopt;
    }
    return path;
}

settingmodel::SettingFileLoadOutcome LoadMemorySlotTellingWhyNot(settingmodel::MemorySlots& memorySlots, int slot,
                                                                  const settingmodel::SettingFileTarget& target)
{
    // The outcome goes back unchanged in every case, so the caller can still tell a missing file,
    // which shows no message, from a refused one.
    const settingmodel::SettingFileLoadOutcome loaded = memorySlots.LoadMemorySlot(slot, target);
    // Nothing of such a file was sent; the user is told why the slot stays off.
    if (!loaded.Loaded() && loaded.result != settingmodel::SettingFileLoadResult::NotFound)
        TellSettingFileNotLoaded(loaded);
    return loaded;
}

} // namespace panels
