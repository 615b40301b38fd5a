#pragma once
// What a download under faults must leave, judged on the simulated processor's
// memories: when it said it finished, every byte of every EEPROM is what the
// same download without faults leaves; when it said it failed, every bank that
// carries the signature "B$" holds its own download (the one before the run, or
// this run's), and the two banks of an EEPROM in two-file mode never hold a
// mixed pair.
#include "simulator/ProcessorMemories.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The three EEPROMs, copied.
struct EepromImages {
    std::array<std::vector<uint8_t>, 3> eeproms; // Program1, Program2, Controller

    static EepromImages Of(const sim::ProcessorMemories& memories);
    // From procsim's eeprom1.bin, eeprom2.bin and controller.bin (missing ones read 0xFF).
    static EepromImages FromFolder(const std::filesystem::path& folder);
    void Into(sim::ProcessorMemories& memories) const;
    void SaveTo(const std::filesystem::path& folder) const;
    const std::vector<uint8_t>& Of(sim::Eeprom which) const { return eeproms[size_t(which)]; }
    bool operator==(const EepromImages&) const = default;
};

// Empty when the memories after the run are as they must be; else what is wrong.
// `before`: the memories when the run began; `clean`: after the same run without faults.
std::string CheckDownloadOutcome(bool reportedFinished, bool twoFileMode, const EepromImages& before,
                                 const EepromImages& clean, const EepromImages& after);

} // namespace testsupport
