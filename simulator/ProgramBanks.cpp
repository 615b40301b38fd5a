/*
 * Turns program banks and the setting image into raw bytes and stores them through WriteEeprom,
 * keeping no state between calls. Header slots lie 120 bytes apart from address 0, while blocks go
 * wherever their start says. WriteBank replaces a whole header, so a directory altered with
 * WriteDirectoryBytes has to be written after it.
 */
#include "simulator/ProgramBanks.h"

#include <algorithm>
#include <string>

namespace sim {

namespace {
constexpr size_t kHeaderSize = 120;
constexpr size_t kDirectoryOffset = 14;
} // namespace

void WriteBank(ProcessorMemories& memories, Eeprom eeprom, int header, char programNumber,
               const std::vector<BankBlock>& blocks, bool valid)
{
    std::vector<uint8_t> bytes(kHeaderSize, 0xFF);
    const std::string name = std::string("AAAAAAAAVQ") + programNumber;
    std::copy(name.begin(), name.end(), bytes.begin());
    bytes[11] = 0;
    if (valid) {
        bytes[12] = 'B';
        bytes[13] = '$';
    }
    size_t at = kDirectoryOffset;
    for (const BankBlock& block : blocks) {
        // Any negative value selects the real byte count; 0 is taken as a length.
        const uint16_t length = uint16_t(block.directoryLength >= 0 ? block.directoryLength : int(block.bytes.size()));
        // Entries stop at offset 118, so the last two header bytes stay 0xFF. From offset 14 that
        // leaves room for 26 entries; a later block still has its bytes stored, but gets no entry.
        if (at + 4 <= kHeaderSize - 2) {
            bytes[at++] = uint8_t(block.start >> 8);
            bytes[at++] = uint8_t(block.start);
            bytes[at++] = uint8_t(length >> 8);
            bytes[at++] = uint8_t(length);
        }
        memories.WriteEeprom(eeprom, block.start, block.bytes);
    }
    memories.WriteEeprom(eeprom, uint16_t(header * kHeaderSize), bytes);
}

bool BankIsValid(const ProcessorMemories& memories, Eeprom eeprom, int header)
{
    const std::vector<uint8_t> signature = memories.ReadEeprom(eeprom, uint16_t(header * kHeaderSize + 12), 2);
    return signature[0] == 'B' && signature[1] == '$';
}

void WriteDirectoryBytes(ProcessorMemories& memories, Eeprom eeprom, int header, std::span<const uint8_t> bytes)
{
    memories.WriteEeprom(eeprom, uint16_t(header * kHeaderSize + kDirectoryOffset), bytes);
}

void WriteSettingImage(ProcessorMemories& memories, std::span<const uint8_t> image)
{
    uint32_t sum = 0;
    for (uint8_t b : image)
        sum += b;
    memories.WriteEeprom(Eeprom::Program1, kSettingImageAddress, image);
    // The sum goes directly behind the image: 256 image bytes put it at 0xF200.
    const uint8_t sumBytes[4] = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)};
    memories.WriteEeprom(Eeprom::Program1, uint16_t(kSettingImageAddress + image.size()), sumBytes);
}

} // namespace sim
