/*
 * Turns one header's block directory into the expected export text. The walk reads a big-endian
 * start and length per entry and ends at the first entry with FFFF in either field, or after the
 * last entry. Block addresses wrap at 64 KiB, so the image must hold all 65536 bytes.
 */
#include "support/SdExportText.h"

#include <cstdio>

namespace testsupport {

namespace {
constexpr size_t kHeaderBytes = 120;
constexpr size_t kDirectoryOffset = 14;
constexpr size_t kDirectoryEntries = 26;

uint16_t BigEndianAt(const std::vector<uint8_t>& eeprom, size_t at)
{
    return uint16_t(eeprom[at & 0xFFFF] << 8 | eeprom[(at + 1) & 0xFFFF]);
}
} // namespace

std::string SdExportTextOf(const std::vector<uint8_t>& eeprom, int header)
{
    std::string text = "/* Veltrona SD-card file */\r\n";
    char line[64];
    // For header 1 this is 1 * 120 + 14 = 134; its entry 2 then has the start at 142 and the
    // length at 144.
    const size_t directory = size_t(header) * kHeaderBytes + kDirectoryOffset;
    for (size_t entry = 0; entry < kDirectoryEntries; ++entry) {
        const uint16_t start = BigEndianAt(eeprom, directory + 4 * entry);
        const uint16_t length = BigEndianAt(eeprom, directory + 4 * entry + 2);
        if (start == 0xFFFF || length == 0xFFFF)
            break;
        std::snprintf(line, sizeof line, "/*%2d. 0x%04x,0x%04x */\r\n", int(entry), unsigned(start), unsigned(length));
        text += line;
        std::snprintf(line, sizeof line, "0x%02X, 0x%02X, \t\t\t\r\n", unsigned(eeprom[start]),
                      unsigned(eeprom[(start + 1) & 0xFFFF]));
        text += line;
        // The rest of the block, six to a line; a block of one or two bytes has none.
        const int rest = int(length) - 2;
        for (int i = 0; i < rest; ++i) {
            std::snprintf(line, sizeof line, "0x%02X, ", unsigned(eeprom[(start + 2 + i) & 0xFFFF]));
            text += line;
            // Breaks after every sixth byte and after the last: length 10 leaves 8 bytes, with
            // breaks after i = 5 and i = 7. When the sixth is also the last, there is still just
            // one break.
            if (i % 6 == 5 || i == rest - 1)
                text += "\r\n";
        }
    }
    return text + "\r\n\r\n";
}

} // namespace testsupport
