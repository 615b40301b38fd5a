#pragma once
// Saving and loading setting files: the whole setting of the model with the
// device configuration, written safely and read with every conversion and
// default that an older or incomplete file needs.
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceDescription.h"
#include "settingmodel/ReplaceFile.h"
#include "settingmodel/SettingFile.h"
#include "settingmodel/SettingModel.h"

#include <cstddef>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace settingmodel {

// What a setting file is read into and written from.
struct SettingFileTarget {
    SettingModel& model;
    // The description in force (the model's); a file's crossover resolution
    // overrides its own for as long as that setting is loaded.
    DeviceDescription& description;
    DeviceConfiguration& configuration;
    // The device link's "stored setting loaded" flag: while it is set, applying
    // the output roles keeps the loaded crossovers. Empty: not set.
    std::function<bool()> isStoredSettingLoaded;
    // The delay slider's maximum in samples, which the device's model sets.
    // Empty: delays are only kept from going negative.
    std::function<int32_t()> delayLimit{};
};

enum class SettingFileLoadResult {
    Loaded,
    NotFound,   // no such file
    Unreadable, // not a regular file, or reading it failed
    WrongMagic, // not a setting file
    Short,      // ends before its form's last field
};
const char* ToString(SettingFileLoadResult result);

// What a load changed of the file's routing sources (folded into the sources the
// device has) and volume-source bytes (to what the knobs say): the processor that
// holds the file as it was stored gets these again.
struct SettingFileLoadAdjustments {
    std::array<bool, kRoutingElements> routing{};
    bool masterVolumeSource = false;
    bool subwooferVolumeFlag = false;
};

struct SettingFileLoadOutcome {
    SettingFileLoadResult result = SettingFileLoadResult::NotFound;
    SettingFileForm form = SettingFileForm::Current; // when loaded
    std::size_t size = 0;                            // bytes the file holds
    std::string problem;                             // for a message or the log
    SettingFileLoadAdjustments adjustments;          // when loaded
    bool Loaded() const { return result == SettingFileLoadResult::Loaded; }
};

// The setting as a current-form file: what SaveSettingFile writes, and the
// image that Store sends to the processor.
std::vector<uint8_t> EncodeSetting(const SettingFileTarget& target);

struct SettingFileSaveOutcome {
    bool saved = false;
    std::string problem; // why not, for the message the panel shows
};

// Writes the setting as a current-form file. The file is written beside the
// target under a temporary name, flushed to the disk and then renamed over it,
// so a failed save leaves the earlier file as it was.
SettingFileSaveOutcome SaveSettingFile(const SettingFileTarget& target, const std::filesystem::path& path,
                                       const FileWriteCalls& calls = SystemFileWriteCalls());

// Reads a file of either form into the model and the configuration, with the
// conversions and defaults of the form, and brings every field, the configuration's
// included, inside the ranges the panels offer (SanitizeLoadedSetting); sends nothing.
// A file that is missing, unreadable, of another kind or shorter than its form changes
// nothing.
SettingFileLoadOutcome LoadSettingFile(const SettingFileTarget& target, const std::filesystem::path& path);

// The same for the bytes of a file already in memory.
SettingFileLoadOutcome LoadSettingFileBytes(const SettingFileTarget& target, const uint8_t* bytes, std::size_t size);

// Sends the routing elements (selector and mixer gain) and volume switches that a load
// changed: a stored setting read back from the processor, which holds it as it was stored.
void SendLoadAdjustments(SettingModel& model, const SettingFileLoadAdjustments& adjustments);

// Reads a file whole (at most maxBytes); the result and the bytes.
struct FileBytes {
    SettingFileLoadResult result = SettingFileLoadResult::NotFound; // Loaded when read
    std::vector<uint8_t> bytes;
    std::string problem;
};
FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

// A file read whole and checked to be a setting file of either form, not loaded.
struct CheckedSettingFile {
    SettingFileLoadOutcome outcome; // Loaded when the bytes are a setting file; else why not
    std::vector<uint8_t> bytes;     // what was read (at most the current form's length)
};
CheckedSettingFile ReadSettingFile(const std::filesystem::path& path);
// Whether the file holds a byte other than 0 at the offset (false past its end
// or when it cannot be read).
bool FileHasDataAt(const std::filesystem::path& path, std::size_t offset);

// Copies the file's bytes into the buffer up to its capacity; 0 when the file
// does not exist or cannot be read.
std::size_t ReadWholeFile(const std::filesystem::path& path, uint8_t* buffer, std::size_t capacity);

// The number of the 36 routing elements that hold a source.
int CountRoutingSources(const SettingModel& model);

} // namespace settingmodel
