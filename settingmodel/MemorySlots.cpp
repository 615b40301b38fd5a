#include "settingmodel/MemorySlots.h"

namespace settingmodel {
namespace {

bool IsSlot(int slot)
{
    return slot >= 0 && slot < kMemorySlotCount;
}

} // namespace

void MemorySlots::SetSlotFile(int slot, std::string path)
{
    if (IsSlot(slot))
        names_[std::size_t(slot)] = std::move(path);
}

const std::string& MemorySlots::GetSlotFile(int slot) const
{
    static const std::string noFile = kNoFileText;
    return IsSlot(slot) ? names_[std::size_t(slot)] : noFile;
}

SettingFileLoadOutcome MemorySlots::LoadMemorySlot(int slot, const SettingFileTarget& target)
{
    SettingFileLoadOutcome outcome;
    if (!IsSlot(slot)) {
        outcome.problem = "no memory slot " + std::to_string(slot);
        return outcome;
    }
    // The file is checked before anything reaches the processor: lowered
    // gains followed by no setting would leave it 10 dB quieter than the
    // model says.
    CheckedSettingFile file = ReadSettingFile(names_[std::size_t(slot)]);
    if (file.outcome.result == SettingFileLoadResult::NotFound)
        return file.outcome;
    current_ = slot;
    if (!file.outcome.Loaded())
        return file.outcome;
    target.model.SendAllGainsOffset(kSlotGainLoweringDb);
    // The bytes already read and checked: the file cannot change in between.
    return LoadSettingFileBytes(target, file.bytes.data(), file.bytes.size());
}

} // namespace settingmodel
