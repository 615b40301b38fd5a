#pragma once
// One entry of a description's address map: where the processor keeps one
// parameter of one channel.
#include <array>
#include <cstdint>

namespace settingmodel {

struct DspAddress {
    // DSP word address; 0 means the model lacks the parameter. Only the low
    // 16 bits go out in a request.
    uint32_t address = 0;
    // Memory block of the parameter: the DSP index that a transfer entry calls its chip.
    uint8_t block = 0;
    // Stored with the entry and never used.
    std::array<uint8_t, 3> reserved{};

    // The 16-bit word address that reaches the transfer ring.
    uint16_t WordAddress() const { return uint16_t(address & 0xFFFFu); }
    // A parameter exists when its word address is not 0; an address whose
    // low 16 bits are 0 cannot be sent and so counts as missing.
    bool Exists() const { return WordAddress() != 0; }

    friend bool operator==(const DspAddress&, const DspAddress&) = default;
};

} // namespace settingmodel
