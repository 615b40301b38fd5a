#pragma once
// The program banks of the processor's program EEPROMs. Each program EEPROM
// holds two bank headers of 120 bytes (header i at i × 120) and the data of two
// banks: the bank whose base is 0 from 240, the bank whose base is 0x7900 from
// 0x79F0. A header holds the bank's name, its signature "B$" while the bank
// holds a complete program, and the directory of the program's blocks (start
// and length, 16-bit big-endian each), ended by the first entry whose start or
// length is 0xFFFF.
#include "devicelink/core/EepromKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace devicelink {

struct BankHeader {
    static constexpr size_t kSize = 120;
    static constexpr size_t kNameSize = 11;
    static constexpr size_t kSpareOffset = 11;
    static constexpr size_t kSignatureOffset = 12;
    static constexpr size_t kMarkerOffset = 13;
    static constexpr size_t kDirectoryOffset = 14;
    static constexpr size_t kEntrySize = 4;
    static constexpr size_t kDirectoryEntries = 26;
    static constexpr uint8_t kSignature[2] = {'B', '$'};
    static constexpr uint8_t kInvalidMarker = 0xFF;
    static constexpr uint16_t kEndOfDirectory = 0xFFFF;

    static constexpr uint16_t HeaderAddress(int header) { return uint16_t(header * int(kSize)); }

    // A freshly written header: the bank name "AAAAAAAAVQ" and the program
    // number character, byte 11, then 0xFF (no signature, an empty directory).
    static std::array<uint8_t, kSize> Fresh(char programNumber, uint8_t spare = 0);
    // The 4 bytes of a directory entry.
    static std::array<uint8_t, kEntrySize> Entry(uint16_t start, uint16_t length);
};

struct DirectoryEntry {
    uint16_t start = 0;
    uint16_t length = 0;
    bool operator==(const DirectoryEntry&) const = default;
};

// The directory of a header read from the processor: the entries before the
// first 0xFFFF start or length, never more than the header has room for (a
// header without that end stops at its last entry).
std::vector<DirectoryEntry> ReadDirectory(std::span<const uint8_t> header);

// Where a program number goes: its header, EEPROM and the first byte of its data.
struct BankSlot {
    int header = 0;
    EepromKind eeprom = EepromKind::Program;
    uint16_t base = 0;
    uint16_t dataStart() const { return uint16_t(base + 2 * BankHeader::kSize); }
    // The address just past the space the bank's data may use.
    uint32_t dataEnd() const;
};

inline constexpr uint16_t kSecondBankBase = 0x7900;
// The stored setting image lies behind bank 1 of the first program EEPROM.
inline constexpr uint16_t kStoredImageAddress = 0xF100;

// The bank table: program number 1 to 4 in one-file or two-file mode. Nothing
// for a number the mode does not use.
std::optional<BankSlot> LookUpBank(int programNumber, bool twoFileMode);

} // namespace devicelink
