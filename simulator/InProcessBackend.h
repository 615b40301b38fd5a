#pragma once
// A port back-end that puts the simulated processor behind the FT_* calls of
// the same process, on a virtual clock: bytes written reach the processor after
// their line time at the PC's current rate, answers become readable after the
// processor's reply time plus their line time, and FT_Read waits out its read
// time-out by moving the clock on. FT_WaitForReceived moves the clock to the
// moment the answer is there (or to its time-out), and the PC side's 1 ms poll
// pauses are made on the same clock: both decide exactly and cost no real time.
//
//     win::VirtualClock clock;
//     sim::InProcessBackend backend(clock);        // a KV20 of the 250000 variant at 19200 baud
//     d2xx::ScopedPortBackend installed(backend);  // FT_Open(0) now opens it
//     backend.Model().Faults().Add(*sim::ParseFaultRule("lose-answer:op=3"));
#include "platform/d2xx/PortBackend.h"
#include "platform/win/Clock.h"
#include "simulator/ProcessorModel.h"

#include <memory>
#include <mutex>

namespace sim {

class InProcessBackend final : public d2xx::PortBackend {
public:
    explicit InProcessBackend(win::VirtualClock& clock, ProcessorConfig config = {}, int deviceIndex = 0);
    ~InProcessBackend() override;

    // The device at `deviceIndex`, once at a time; nothing while detached.
    std::unique_ptr<d2xx::PortDevice> Open(int deviceIndex) override;

    // The model, brought up to the clock's time, for set-up and inspection
    // while no other thread uses the port.
    ProcessorModel& Model()
    {
        model_.AdvanceTo(clock_.NowMicros());
        return model_;
    }
    // Runs `inspect(model)` under the port's lock, the model brought up to the clock's time.
    template <class Inspect>
    auto WithModel(Inspect&& inspect)
    {
        std::lock_guard lock(mutex_);
        model_.AdvanceTo(clock_.NowMicros());
        return inspect(model_);
    }

    // Unplugged: FT_Open finds nothing and an open device fails every call with FT_IO_ERROR.
    void SetAttached(bool attached);
    bool IsOpen() const;
    uint32_t PcRate() const;

private:
    class Device;
    friend class Device;

    win::VirtualClock& clock_;
    ProcessorModel model_;
    const int deviceIndex_;
    mutable std::mutex mutex_;
    bool attached_ = true;
    Device* open_ = nullptr;
};

} // namespace sim
