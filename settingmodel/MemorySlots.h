#pragma once
// The memory slots: four setting-file names the user can recall with one
// click ("No File" until a file is chosen), and the current slot, whose name
// is offered when the user saves. The panels use slots 0 and 1.
#include "settingmodel/SettingFileLoad.h"

#include <array>
#include <string>

namespace settingmodel {

inline constexpr int kMemorySlotCount = 4;
inline constexpr const char* kNoFileText = "No File";

class MemorySlots {
public:
    MemorySlots() { names_.fill(kNoFileText); }

    // A slot outside 0 to 3 is ignored, and reads as "No File".
    void SetSlotFile(int slot, std::string path);
    const std::string& GetSlotFile(int slot) const;
    const std::string& GetCurrentSlotFile() const { return names_[std::size_t(current_)]; }
    int GetCurrentSlot() const { return current_; }

    // Recalls a slot: when its file exists the slot becomes the current one;
    // when the file is a whole setting file, every channel's gain first goes
    // to the processor 10 dB lower (never superseded) and the file is then
    // loaded. A missing file, or one that is no setting file, lowers nothing
    // and changes nothing in the model. The caller sends the whole setting
    // when the result is Loaded.
    SettingFileLoadOutcome LoadMemorySlot(int slot, const SettingFileTarget& target);

private:
    std::array<std::string, kMemorySlotCount> names_;
    int current_ = 0;
};

// How much the gains are lowered before a slot's setting is sent.
inline constexpr int32_t kSlotGainLoweringDb = 10;

} // namespace settingmodel
