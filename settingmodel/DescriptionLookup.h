#pragma once
// Finding and loading the description file that belongs to a firmware id:
// its first two characters plus ".ZEL", a bare name in the working directory.
#include "settingmodel/DeviceDescription.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace settingmodel {

// "A6.ZEL" for the firmware id "A6xxxxxx"; empty when the id has fewer than
// two characters or they cannot be part of a bare file name (a path separator,
// a control character or a zero byte from the link).
std::string DescriptionFileName(std::string_view firmwareId);

// The file of that bare name in the directory: the exact name first, else a
// regular file whose name matches ignoring ASCII case (files copied from
// other systems); of several such files the first in name order.
std::optional<std::filesystem::path> FindDescriptionFile(const std::filesystem::path& directory,
                                                         std::string_view fileName);

struct DescriptionLookupOutcome : DescriptionLoadOutcome {
    std::string fileName;         // the name looked up ("A6.ZEL"); empty for an unusable id
    std::filesystem::path path;   // the file found, when one was
};

// The firmware check's part of identification: finds the id's description
// file in the directory and loads it. Loaded → the model is known;
// FormatWrong or Unreadable → " ZEL file format wrong !"; NotFound → the
// firmware is not up to date (the update question).
DescriptionLookupOutcome LoadDescriptionForFirmware(DeviceDescription& description,
                                                    std::string_view firmwareId,
                                                    const std::filesystem::path& directory);

// The same, in the working directory.
DescriptionLookupOutcome LoadDescriptionForFirmware(DeviceDescription& description,
                                                    std::string_view firmwareId);

} // namespace settingmodel
