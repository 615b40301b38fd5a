#pragma once
// The description reader's fuzz checks, for the libFuzzer target in
// DescriptionFuzzer.cpp and for the replay test, which runs them over the
// sample files and the kept inputs on every build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace descriptionfuzz {

// The rules the reader broke for these bytes, one line each; empty when it
// kept them all.
std::vector<std::string> BrokenRules(const uint8_t* data, size_t size);

} // namespace descriptionfuzz
