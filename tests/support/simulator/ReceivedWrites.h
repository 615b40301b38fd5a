#pragma once
// The DSP writes (and the parameter words of store mode) that a simulated processor
// received, read back from its frame log: what the program really sent.
#include "simulator/ProcessorModel.h"

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// One write frame the processor received: a DSP write, or a parameter word programmed
// into the EEPROM in store mode.
struct ReceivedWrite {
    bool toEeprom = false;
    uint8_t chip = 0;       // DSP writes
    uint16_t address = 0;   // DSP word address, or EEPROM byte address
    std::vector<int32_t> words;

    friend bool operator==(const ReceivedWrite&, const ReceivedWrite&) = default;

    std::string ToString() const
    {
        std::ostringstream text;
        text << (toEeprom ? "EEPROM @" : "DSP chip ") << (toEeprom ? "" : std::to_string(chip) + " @") << address
             << ":";
        for (int32_t word : words)
            text << ' ' << word;
        return text.str();
    }
};

// For the failure messages of gtest.
inline void PrintTo(const ReceivedWrite& write, std::ostream* out)
{
    *out << write.ToString();
}

inline std::vector<int32_t> WordsOf(const std::vector<uint8_t>& bytes, size_t from, size_t to)
{
    std::vector<int32_t> words;
    for (size_t at = from; at + 4 <= to; at += 4)
        words.push_back(int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3])));
    return words;
}

// The frame is 42, L, ~L, 01, payload, sum; the payload starts with the opcode.
inline std::vector<ReceivedWrite> WritesIn(const std::vector<sim::FrameRecord>& frames)
{
    constexpr uint8_t kWriteDsp = 3, kWriteEeprom = 5;
    constexpr size_t kPayload = 4;
    std::vector<ReceivedWrite> writes;
    for (const sim::FrameRecord& frame : frames) {
        const std::vector<uint8_t>& b = frame.bytes;
        if (frame.outcome != sim::FrameOutcome::Answered || b.size() < kPayload + 6)
            continue;
        if (frame.opcode() == kWriteDsp)
            writes.push_back({false, b[kPayload + 1], uint16_t(b[kPayload + 3] << 8 | b[kPayload + 4]),
                              WordsOf(b, kPayload + 5, b.size() - 1)});
        else if (frame.opcode() == kWriteEeprom)
            writes.push_back({true, 0, uint16_t(b[kPayload + 1] << 8 | b[kPayload + 2]),
                              WordsOf(b, kPayload + 4, b.size() - 1)});
    }
    return writes;
}

inline std::string Describe(const std::vector<ReceivedWrite>& writes)
{
    std::string text;
    for (const ReceivedWrite& write : writes)
        text += "\n  " + write.ToString();
    return text.empty() ? " (none)" : text;
}

} // namespace testsupport
