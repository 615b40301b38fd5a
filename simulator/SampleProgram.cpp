/*
 * Builds one small fixed program and writes it into the simulated memories as bank 0 of Program1,
 * plus its enable flag and version in the controller EEPROM. The writer takes its content from the
 * same shared object that callers can read, so the two agree.
 */
#include "simulator/SampleProgram.h"

#include "simulator/ProgramBanks.h"

namespace sim {

namespace {
constexpr uint16_t kFirstDataAddress = 0x00F0; // bank base 0 plus the 240 bytes of the two headers
constexpr uint16_t kOtherHeaderMarker = 120 + 13;
constexpr uint16_t kEnableCell = 0;
constexpr uint16_t kVersionCell = 8;

SampleProgram MakeSample()
{
    SampleProgram sample;
    sample.fileName = "KV20.VQ1";
    sample.enabled = true;
    sample.version = {'S', '1'};
    const std::string mark = "VELTRONA SAMPLE1";
    sample.blocks.emplace_back(mark.begin(), mark.end());
    std::vector<uint8_t> counting(130);
    for (size_t i = 0; i < counting.size(); ++i)
        counting[i] = uint8_t(i);
    sample.blocks.push_back(counting);
    sample.blocks.push_back({0x5A, 0xA5, 0x5A, 0xA5, 0x00, 0xFF});
    return sample;
}
} // namespace

const SampleProgram& TheSampleProgram()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const SampleProgram sample = MakeSample();
    return sample;
}

void WriteSampleProgram(ProcessorMemories& memories)
{
    const SampleProgram& sample = TheSampleProgram();
    std::vector<BankBlock> blocks;
    uint16_t start = kFirstDataAddress;
    for (const auto& bytes : sample.blocks) {
        blocks.push_back({start, bytes});
        // Blocks lie back to back: 16 bytes at 0x00F0, 130 at 0x0100, then 6 at 0x0182.
        start = uint16_t(start + bytes.size());
    }
    WriteBank(memories, Eeprom::Program1, 0, '1', blocks);
    const uint8_t marker = 0xFF;
    // Overwrites the second signature byte of header 1, at address 133, so BankIsValid is false
    // for that header whatever it held before.
    memories.WriteEeprom(Eeprom::Program1, kOtherHeaderMarker, std::span(&marker, 1));
    const uint8_t enable = sample.enabled ? 1 : 0;
    memories.WriteEeprom(Eeprom::Controller, kEnableCell, std::span(&enable, 1));
    const uint8_t version[2] = {uint8_t(sample.version[0]), uint8_t(sample.version[1])};
    memories.WriteEeprom(Eeprom::Controller, kVersionCell, version);
}

} // namespace sim
