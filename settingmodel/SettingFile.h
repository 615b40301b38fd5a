#pragma once
// The byte layout of a setting file (".vqp", and the processor's stored
// setting image): the stored fields of the setting model and the device
// configuration, little-endian, no padding. Two forms exist: the current one
// (2954 bytes, magic 0x240268) and an older one without the configuration tail
// (2936 bytes, magic 0x240266), which is still read.
//
// This file only turns fields into bytes and back, with no conversion; what a
// load does with an older or odd file is in SettingFileLoad.h.
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/SettingFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace settingmodel {

inline constexpr uint32_t kSettingFileMagic = 0x240268;      // 68 02 24 00
inline constexpr uint32_t kOlderSettingFileMagic = 0x240266; // 66 02 24 00
inline constexpr std::size_t kSettingFileSize = 2954;
inline constexpr std::size_t kOlderSettingFileSize = 2936;
// The file dialogs' filter for setting files.
inline constexpr const char* kSettingFileFilter = "Tunedeck config (*.vqp)|*.vqp";

// Offsets of two fields that tests and tools change by hand.
inline constexpr std::size_t kSettingFileInputRolesOffset = 1920;
inline constexpr std::size_t kSettingFileEqQOffset = 2396;

enum class SettingFileForm { Current, Older };

// The current form's configuration tail as the file holds it: bytes 0 to 6,
// byte 8 (AUX gain), byte 0 (power save) a second time, bytes 9 to 13; then
// the power-save time. The spare byte 7 is not stored.
struct SettingFileTail {
    std::array<uint8_t, kDeviceConfigurationBytes> bytes{};
    int32_t powerSaveTime = 0;

    friend bool operator==(const SettingFileTail&, const SettingFileTail&) = default;
};
SettingFileTail MakeSettingFileTail(const DeviceConfiguration& configuration);
// Stores the tail in the configuration in file order, so the power-save byte
// read last (offset 2944) is the one kept. The spare byte keeps its value.
void ApplySettingFileTail(const SettingFileTail& tail, DeviceConfiguration& configuration);

// What a setting file holds, as stored.
struct SettingFileContents {
    SettingFileForm form = SettingFileForm::Current;
    SettingFields fields;            // the stored fields; the others as given to the decoder
    int32_t crossoverResolution = 0; // the description's N when the file was saved
    SettingFileTail tail;            // current form only
};

// The bytes of a current-form file (2954), or of an older-form one (2936,
// without the tail), for these fields.
std::vector<uint8_t> EncodeSettingFile(const SettingFields& fields, const DeviceConfiguration& configuration,
                                       int32_t crossoverResolution,
                                       SettingFileForm form = SettingFileForm::Current);

enum class SettingFileProblem {
    None,
    WrongMagic, // neither form's magic (a description file, a foreign file, an empty one)
    Short,      // fewer bytes than its form holds
};
const char* ToString(SettingFileProblem problem);

struct DecodedSettingFile {
    SettingFileProblem problem = SettingFileProblem::None;
    SettingFileContents contents; // valid when problem is None
    bool Ok() const { return problem == SettingFileProblem::None; }
};

// Reads the form that the magic announces. A file of neither form, or shorter
// than its form, gives a problem and nothing else; bytes beyond the form's
// length are ignored. The fields a file does not store (subwoofer and Hz
// flags, selected channel, previous indices, ...) are taken from base.
DecodedSettingFile DecodeSettingFile(const uint8_t* bytes, std::size_t size, const SettingFields& base);

} // namespace settingmodel
