#pragma once
// What the processor's program EEPROMs hold, laid out for a test or a demo:
// bank headers with their block directories and the blocks' bytes, and the
// stored setting image (a setting file at 0xF100 followed by the big-endian
// 32-bit sum of its bytes).
#include "simulator/ProcessorMemories.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

inline constexpr uint16_t kSettingImageAddress = 0xF100;

struct BankBlock {
    uint16_t start = 0;
    std::vector<uint8_t> bytes;
    // The length the directory gives (the bytes' count unless set).
    int directoryLength = -1;
};

// Header `header` (0 or 1) of the EEPROM: name "AAAAAAAAVQ" and the program
// number, byte 11 0, the signature "B$" when `valid`, the directory of the
// blocks (then 0xFF); each block's bytes at its start.
void WriteBank(ProcessorMemories& memories, Eeprom eeprom, int header, char programNumber,
               const std::vector<BankBlock>& blocks, bool valid = true);
// Whether header `header` carries the signature "B$" of a complete program.
bool BankIsValid(const ProcessorMemories& memories, Eeprom eeprom, int header);
// The directory bytes from offset 14 of a header, as they stand (for headers
// a download could never write: no end entry, an early 0xFFFF).
void WriteDirectoryBytes(ProcessorMemories& memories, Eeprom eeprom, int header, std::span<const uint8_t> bytes);

// The setting file's bytes at 0xF100 and their sum behind them.
void WriteSettingImage(ProcessorMemories& memories, std::span<const uint8_t> image);

} // namespace sim
