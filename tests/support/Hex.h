#pragma once
// Bytes and words as the tests compare and print them: upper-case hex, bytes
// separated by one space, so a failure shows the bytes that differ.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace testsupport {

// "42 03 FC 01": each byte, one space between, none after the last.
std::string HexBytes(std::span<const uint8_t> bytes);
std::string HexBytes(const uint8_t* bytes, std::size_t count);

// "004026E7": a 32-bit word in eight digits, as the golden traces hold words.
std::string HexWord(uint32_t word);

// "00 80 00 00": the bytes of a 32-bit word, most significant first, as the
// processor receives a DSP word.
std::string HexWordBytes(uint32_t word);

} // namespace testsupport
