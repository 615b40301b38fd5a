#pragma once
// The text an SD-card export of a program bank must give, made here from the
// first program EEPROM's bytes by the file format alone: the header's block
// directory walked, each block as a comment line, its first two bytes with the
// block mark, then six bytes to a line.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The file of the bank of header `header` (0 or 1) of this EEPROM image (64 KiB).
std::string SdExportTextOf(const std::vector<uint8_t>& eeprom, int header);

} // namespace testsupport
