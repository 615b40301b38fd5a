#pragma once
// The names the main panel's file commands write: the extension is appended when the
// chosen name does not contain it anywhere (compared case-sensitively, as typed).
#include <string>

namespace panels {

inline constexpr const char* kSettingFileExtension = ".vqp";

// Save: "mix" becomes "mix.vqp"; "mix.vqp" stays.
std::string WithSettingFileExtension(const std::string& name);
// SD-card export: ".ks1" with the first filter, ".ks2" with the second; any other filter
// index leaves the name as it is.
std::string WithSdCardFileExtension(const std::string& name, int filterIndex);

} // namespace panels
