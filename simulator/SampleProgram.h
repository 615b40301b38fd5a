#pragma once
// The sample program: an invented DSP program to try the updater and the SD-card
// export with against the simulated processor. It is no program of any real
// processor and must never be sent to one: its bytes only show where a download
// puts what. tools/programgen writes it as a program file ("KV20.VQ1"), and
// procsim --sample-program starts with it programmed.
//
// The table (SampleProgram.cpp):
//   "$E+"    the enable flag: 1 in controller cell 0
//   "$VS1"   the version characters "S1": controller cells 8 and 9
//   block 0  16 bytes, the text "VELTRONA SAMPLE1" (finds the sample in a dump)
//   block 1  130 bytes 0x00, 0x01 ... 0x81 (longer than one 128-byte EEPROM write)
//   block 2  6 bytes 5A A5 5A A5 00 FF
// A download of it as program 1 (one-file mode) lays the blocks one after the
// other from 0x00F0 of the first program EEPROM (0x00F0, 0x0100, 0x0182), writes
// their directory and the signature "B$" into bank header 0, and the marker 0xFF
// into byte 13 of header 1.
#include "simulator/ProcessorMemories.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct SampleProgram {
    std::string fileName;           // the model table's program file of the KV20
    bool enabled = false;           // "$E"
    std::array<char, 2> version{};  // "$V"
    std::vector<std::vector<uint8_t>> blocks;
};

const SampleProgram& TheSampleProgram();

// The first program EEPROM and the controller cells as a download of the sample
// as program 1 leaves them, except the byte at 0xF100 that a download spoils: a
// stored setting image there stays readable.
void WriteSampleProgram(ProcessorMemories& memories);

} // namespace sim
