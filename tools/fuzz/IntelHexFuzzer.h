#pragma once
// The Intel-HEX reader's fuzz checks, for the libFuzzer target in
// IntelHexFuzzer.cpp and for the replay test, which runs them over the kept
// inputs and a set of hand-made files on every build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace intelhexfuzz {

// The rules the reader and the block buffer broke for these bytes, one line
// each; empty when they kept them all.
std::vector<std::string> BrokenRules(const uint8_t* data, size_t size);

} // namespace intelhexfuzz
