#pragma once
// The Intel-HEX reader of the microcontroller flashing. The file is read as
// whitespace-separated tokens; a token that begins with ":" is a record, every
// other token is skipped. The whole file is checked before anything is sent to
// the processor: a record must hold hex digits (either case) in pairs, exactly
// as many data bytes as its count says and a checksum that brings the sum of
// its bytes to 0; only data records (type 00) and the end record (type 01, no
// data) are taken; the file must have an end record, where the reading ends.
// Records at kFlashApplicationLimit and above are skipped (they do not reach
// the microcontroller); a record below it must end below it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace devicelink {

// The microcontroller's application flash ends here; the bootloader lives above.
inline constexpr uint32_t kFlashApplicationLimit = 0x3800;

enum class HexRecordType : uint8_t {
    Data = 0x00,
    EndOfFile = 0x01,
    ExtendedSegmentAddress = 0x02,
    StartSegmentAddress = 0x03,
    ExtendedLinearAddress = 0x04,
    StartLinearAddress = 0x05,
};

struct HexRecord {
    uint16_t address = 0;
    HexRecordType type = HexRecordType::Data;
    std::vector<uint8_t> data;
    bool skipped = false; // at or above kFlashApplicationLimit
};

struct IntelHexCheck {
    // The records up to and including the end record, skipped ones included.
    std::vector<HexRecord> records;
    // Empty when the file can be flashed; else why not (with its line number).
    std::string problem;
    bool Accepted() const { return problem.empty(); }
};

// The value of two hex digits; upper case as the original reader took them,
// lower case as well. 0 for anything else (the checked reader never passes it).
uint8_t HexPairToByte(const char* pair);

IntelHexCheck ReadIntelHex(const uint8_t* bytes, size_t size);

} // namespace devicelink
