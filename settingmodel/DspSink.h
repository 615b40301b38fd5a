#pragma once
// Where the setting model's DSP writes go: the device link's transfer ring in
// the programs, a RecordingDspSink in tests.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace settingmodel {

// Flag of a write that a later write to the same place never supersedes (the
// lowered gains before a whole setting is sent).
inline constexpr std::uint8_t kNeverSuperseded = 0x80;

// The most bytes one write or read may carry (the device link keeps a
// request's length in one byte); a sink refuses longer ones.
inline constexpr std::size_t kMaxDspWriteBytes = 255;

// Receives the bytes of a completed read. It runs on the device link's worker
// thread and must do no more than store them.
using DspReadCallback = std::function<void(const std::uint8_t* data)>;

class DspSink {
public:
    virtual ~DspSink() = default;

    // Queues n bytes for the word address of a DSP memory block (the chip) and
    // copies them before it returns. flags is 0 or kNeverSuperseded. The
    // senders never pass address 0 (a parameter the model lacks).
    virtual void QueueDspWrite(std::uint8_t chip, std::uint16_t address, const std::uint8_t* data,
                               std::size_t n, std::uint8_t flags) = 0;

    // Queues a read of n bytes at the word address; the callback gets them
    // when the processor has answered (never, offline or on failure). False
    // when the sink cannot read: then the callback is never called.
    virtual bool QueueDspRead(std::uint8_t chip, std::uint16_t address, std::size_t n,
                              DspReadCallback callback)
    {
        (void)chip, (void)address, (void)n, (void)callback;
        return false;
    }
};

} // namespace settingmodel
