#pragma once
// The download text reader's fuzz checks, for the libFuzzer target in
// DownloadTextFuzzer.cpp and for the replay test, which runs them over the
// kept inputs and a set of hand-made files on every build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace downloadtextfuzz {

// The rules the reader broke for these bytes, one line each; empty when it kept them all.
std::vector<std::string> BrokenRules(const uint8_t* data, size_t size);

} // namespace downloadtextfuzz
