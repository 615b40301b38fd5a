#pragma once
// The setting-file reader's fuzz checks, for the libFuzzer target in
// SettingFileFuzzer.cpp and for the replay test, which runs them over the
// fixtures and the kept inputs on every build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace settingfilefuzz {

// The rules the reader broke for these bytes, one line each, naming the
// description the file was loaded over; empty when it kept them all.
std::vector<std::string> BrokenRules(const uint8_t* data, size_t size);

} // namespace settingfilefuzz
