#pragma once
// Where the setting model's DSP writes go: the device link's transfer ring in
// the programs, a RecordingDspSink in tests.
#include <cstddef>
#include <cstdint>

namespace settingmodel {

// Flag of a write that a later write to the same place never supersedes (the
// lowered gains before a whole setting is sent).
inline constexpr std::uint8_t kNeverSuperseded = 0x80;

class DspSink {
public:
    virtual ~DspSink() = default;

    // Queues n bytes for the word address of a DSP memory block (the chip) and
    // copies them before it returns. flags is 0 or kNeverSuperseded. The
    // senders never pass address 0 (a parameter the model lacks).
    virtual void QueueDspWrite(std::uint8_t chip, std::uint16_t address, const std::uint8_t* data,
                               std::size_t n, std::uint8_t flags) = 0;
};

} // namespace settingmodel
