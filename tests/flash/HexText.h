#pragma once
// Intel-HEX files for the flashing tests: records as text, and the image that
// Debian's python3-intelhex reads from a file (the independent reader).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace flashtest {

using Bytes = std::vector<uint8_t>;

// One record, checksum included; `checksumDelta` spoils the checksum.
std::string HexRecordText(uint16_t address, uint8_t type, const Bytes& data, bool lowerCase = false,
                          int checksumDelta = 0);
inline std::string EndRecord(uint16_t address = 0)
{
    return HexRecordText(address, 0x01, {});
}
// Data records of at most `perRecord` bytes from `address` on.
std::string DataRecords(uint16_t address, const Bytes& data, size_t perRecord = 16);
// Bytes that differ from place to place.
Bytes Pattern(size_t n, uint8_t seed);

// The 14 KiB application image of the file, as python3-intelhex reads it
// (0xFF where the file has no data); empty (and a test failure) when the reader failed.
Bytes ReferenceImage(const std::filesystem::path& hexFile);

} // namespace flashtest
