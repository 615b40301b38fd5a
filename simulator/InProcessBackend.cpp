#include "simulator/InProcessBackend.h"

#include "simulator/LineRates.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace sim {

class InProcessBackend::Device final : public d2xx::PortDevice {
public:
    explicit Device(InProcessBackend& backend) : backend_(backend) {}

    ~Device() override
    {
        std::lock_guard lock(backend_.mutex_);
        if (backend_.open_ == this)
            backend_.open_ = nullptr;
    }

    FT_STATUS ResetDevice() override
    {
        return Guarded([&](uint64_t now) {
            received_.clear();
            Model().PcCancelSending(now);
            return FT_OK;
        });
    }

    FT_STATUS SetBaudRate(uint32_t baudRate) override
    {
        return Guarded([&](uint64_t now) {
            if (baudRate < 300 || baudRate > 3000000)
                return FT_INVALID_BAUD_RATE;
            Model().SetPcRate(baudRate, now);
            return FT_OK;
        });
    }

    FT_STATUS SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override
    {
        // The processor speaks 8N1 only; anything else garbles every byte, which
        // the model does not follow, so refuse it plainly.
        return Guarded([&](uint64_t) {
            return wordLength == 8 && stopBits == 0 && parity == 0 ? FT_OK : FT_INVALID_PARAMETER;
        });
    }

    FT_STATUS SetFlowControl(uint16_t, uint8_t, uint8_t) override { return Guarded([](uint64_t) { return FT_OK; }); }
    FT_STATUS SetChars(uint8_t, uint8_t, uint8_t, uint8_t) override { return Guarded([](uint64_t) { return FT_OK; }); }
    FT_STATUS SetEventNotification(uint32_t, void*) override { return Guarded([](uint64_t) { return FT_OK; }); }
    FT_STATUS SetDtr(bool) override { return Guarded([](uint64_t) { return FT_OK; }); }
    FT_STATUS SetRts(bool) override { return Guarded([](uint64_t) { return FT_OK; }); }

    FT_STATUS SetTimeouts(uint32_t readTimeoutMs, uint32_t) override
    {
        return Guarded([&](uint64_t) {
            readTimeoutMs_ = readTimeoutMs;
            return FT_OK;
        });
    }

    FT_STATUS Purge(uint32_t mask) override
    {
        return Guarded([&](uint64_t now) {
            if (mask & FT_PURGE_RX) {
                Pump(now);
                received_.clear();
            }
            if (mask & FT_PURGE_TX)
                Model().PcCancelSending(now);
            return FT_OK;
        });
    }

    FT_STATUS GetModemStatus(uint32_t* modemStatus) override
    {
        return Guarded([&](uint64_t) {
            if (!modemStatus)
                return FT_INVALID_PARAMETER;
            *modemStatus = FT_MODEM_STATUS_CTS | FT_MODEM_STATUS_DSR;
            return FT_OK;
        });
    }

    FT_STATUS GetStatus(uint32_t* rxBytes, uint32_t* txBytes, uint32_t* eventStatus) override
    {
        return Guarded([&](uint64_t now) {
            Pump(now);
            if (rxBytes)
                *rxBytes = uint32_t(received_.size());
            if (txBytes)
                *txBytes = uint32_t(Model().PcBytesOnTheWay(now));
            if (eventStatus)
                *eventStatus = 0;
            return FT_OK;
        });
    }

    FT_STATUS Write(const void* buffer, uint32_t count, uint32_t* written) override
    {
        return Guarded([&](uint64_t now) {
            if (written)
                *written = 0;
            if (!buffer && count > 0)
                return FT_INVALID_PARAMETER;
            Model().PcSend(std::span(static_cast<const uint8_t*>(buffer), count), now);
            if (written)
                *written = count;
            return FT_OK;
        });
    }

    // Returns when `count` bytes are there or the read time-out has passed on
    // the virtual clock; a time-out of 0 returns what is there at once.
    FT_STATUS Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        return Guarded([&](uint64_t now) {
            if (read)
                *read = 0;
            if (!buffer && count > 0)
                return FT_INVALID_PARAMETER;
            Pump(now);
            const uint64_t deadline = now + uint64_t(readTimeoutMs_) * 1000;
            RunLineWhile(deadline, [&] { return received_.size() < count; });
            const size_t taken = std::min<size_t>(count, received_.size());
            std::copy_n(received_.begin(), taken, static_cast<uint8_t*>(buffer));
            received_.erase(received_.begin(), received_.begin() + std::ptrdiff_t(taken));
            if (read)
                *read = uint32_t(taken);
            return FT_OK;
        });
    }

    // Moves the virtual clock from one event of the line to the next and returns
    // once the count is there and the line has gone quiet: bytes that follow the
    // count back to back (an answer with bytes glued on, a late answer followed
    // by the next) reach the PC with it, as the bridge hands a burst over in one
    // piece. A wait in vain ends with its time-out.
    FT_STATUS WaitForReceived(uint32_t count, uint32_t timeoutMicros, uint32_t* rxBytes) override
    {
        return Guarded([&](uint64_t now) {
            Pump(now);
            const uint64_t deadline = now + timeoutMicros;
            RunLineWhile(deadline, [&] { return received_.size() < count || BurstGoesOn(); });
            *rxBytes = uint32_t(received_.size());
            return FT_OK;
        });
    }

private:
    // Moves the virtual clock from one event of the line to the next while `waiting`
    // holds, at the latest to `deadline`.
    template <class Waiting> void RunLineWhile(uint64_t deadline, Waiting waiting)
    {
        while (waiting()) {
            const uint64_t current = backend_.clock_.NowMicros();
            const auto next = Model().NextEventMicros();
            const uint64_t until = next && *next <= deadline ? std::max(*next, current) : deadline;
            if (until > current)
                backend_.clock_.Advance(until - current);
            Pump(backend_.clock_.NowMicros());
            if (until >= deadline)
                break;
        }
    }

    ProcessorModel& Model() { return backend_.model_; }

    // Brings the line up to `now` and moves what has arrived into the receive queue.
    void Pump(uint64_t now)
    {
        Model().AdvanceTo(now);
        for (uint8_t byte : Model().TakeArrived())
            received_.push_back(byte);
    }

    // Whether the next byte for the PC arrives one byte time after the last one.
    bool BurstGoesOn()
    {
        const auto next = Model().NextByteToPcMicros();
        const uint64_t byteMicros = ByteArrivalMicros(0, 0, std::min(Model().PcRate(), Model().Rate()));
        return next && *next <= backend_.clock_.NowMicros() + byteMicros;
    }

    template <class Call>
    FT_STATUS Guarded(Call&& call)
    {
        std::lock_guard lock(backend_.mutex_);
        if (backend_.open_ != this)
            return FT_INVALID_HANDLE;
        if (!backend_.attached_)
            return FT_IO_ERROR;
        return call(backend_.clock_.NowMicros());
    }

    InProcessBackend& backend_;
    std::deque<uint8_t> received_;
    uint32_t readTimeoutMs_ = 0;
};

InProcessBackend::InProcessBackend(win::VirtualClock& clock, ProcessorConfig config, int deviceIndex)
    : clock_(clock), model_(std::move(config)), deviceIndex_(deviceIndex)
{
}

InProcessBackend::~InProcessBackend() = default;

std::unique_ptr<d2xx::PortDevice> InProcessBackend::Open(int deviceIndex)
{
    std::lock_guard lock(mutex_);
    if (deviceIndex != deviceIndex_ || !attached_ || open_)
        return nullptr;
    auto device = std::make_unique<Device>(*this);
    open_ = device.get();
    // A freshly opened FTDI bridge runs at its default rate.
    model_.SetPcRate(9600, clock_.NowMicros());
    return device;
}

void InProcessBackend::SetAttached(bool attached)
{
    std::lock_guard lock(mutex_);
    attached_ = attached;
}

bool InProcessBackend::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return open_ != nullptr;
}

uint32_t InProcessBackend::PcRate() const
{
    std::lock_guard lock(mutex_);
    return model_.PcRate();
}

} // namespace sim
