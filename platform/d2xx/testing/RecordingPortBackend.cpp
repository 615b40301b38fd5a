/*
 * Plays the serial device in tests: Open hands out Device objects that keep no state of their own
 * and work on the back-end's shared log, receive queue and settings. Nearly every device method
 * first passes through Record, which logs the call and picks its status, and only then applies its
 * effect. Bytes enter the queue through Deliver, often from the responder that Write calls, and
 * become visible to GetStatus, Read and Purge once the clock reaches their time. One non-recursive
 * mutex guards the shared state, so Record and the public methods that lock must not be called
 * while it is held.
 */
#include "platform/d2xx/testing/RecordingPortBackend.h"

#include <algorithm>
#include <cassert>

namespace d2xx {

// Holds only a reference to the back-end, so two open devices share one receive queue, one baud
// rate and one log.
class RecordingPortBackend::Device final : public PortDevice {
public:
    explicit Device(RecordingPortBackend& backend) : backend_(backend) {}

    ~Device() override
    {
        // Recorded before the lock is taken, since Record locks the same mutex. The status is
        // dropped, so a failure set for FT_Close has no effect on closing.
        backend_.Record("FT_Close", {});
        std::lock_guard lock(backend_.mutex_);
        --backend_.openDevices_;
    }

    FT_STATUS ResetDevice() override { return backend_.Record("FT_ResetDevice", {}); }

    FT_STATUS SetBaudRate(uint32_t baudRate) override
    {
        FT_STATUS status = backend_.Record("FT_SetBaudRate", {baudRate});
        // A refused rate is logged but not kept, so BaudRate gives the last accepted one.
        if (status == FT_OK) {
            std::lock_guard lock(backend_.mutex_);
            backend_.baudRate_ = baudRate;
        }
        return status;
    }

    FT_STATUS SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override
    {
        return backend_.Record("FT_SetDataCharacteristics", {wordLength, stopBits, parity});
    }

    FT_STATUS SetFlowControl(uint16_t flowControl, uint8_t xon, uint8_t xoff) override
    {
        return backend_.Record("FT_SetFlowControl", {flowControl, xon, xoff});
    }

    FT_STATUS SetChars(uint8_t eventChar, uint8_t eventCharEnabled, uint8_t errorChar, uint8_t errorCharEnabled) override
    {
        return backend_.Record("FT_SetChars", {eventChar, eventCharEnabled, errorChar, errorCharEnabled});
    }

    FT_STATUS SetEventNotification(uint32_t eventMask, void* parameter) override
    {
        // The pointer is logged as a number, so a test can compare it with the one it passed; it
        // is not dereferenced.
        return backend_.Record("FT_SetEventNotification", {eventMask, int64_t(reinterpret_cast<intptr_t>(parameter))});
    }

    FT_STATUS SetDtr(bool on) override { return backend_.Record(on ? "FT_SetDtr" : "FT_ClrDtr", {}); }
    FT_STATUS SetRts(bool on) override { return backend_.Record(on ? "FT_SetRts" : "FT_ClrRts", {}); }

    FT_STATUS SetTimeouts(uint32_t readTimeoutMs, uint32_t writeTimeoutMs) override
    {
        return backend_.Record("FT_SetTimeouts", {readTimeoutMs, writeTimeoutMs});
    }

    // Drops what has arrived; bytes still on their way arrive later, as on a real line.
    FT_STATUS Purge(uint32_t mask) override
    {
        FT_STATUS status = backend_.Record("FT_Purge", {mask});
        if (status == FT_OK && (mask & FT_PURGE_RX)) {
            std::lock_guard lock(backend_.mutex_);
            const uint64_t now = backend_.Now();
            auto& queue = backend_.receive_;
            // With the clock at 1000, bytes stamped 900 and 1000 are dropped and one stamped 1500
            // stays.
            queue.erase(std::remove_if(queue.begin(), queue.end(), [now](const Arrival& a) { return a.atMicros <= now; }),
                        queue.end());
        }
        return status;
    }

    FT_STATUS GetModemStatus(uint32_t* modemStatus) override
    {
        FT_STATUS status = backend_.Record("FT_GetModemStatus", {});
        // The modem lines are filled in even when the call is told to fail; only the status
        // differs.
        std::lock_guard lock(backend_.mutex_);
        *modemStatus = backend_.modemStatus_;
        return status;
    }

    FT_STATUS GetStatus(uint32_t* rxBytes, uint32_t* txBytes, uint32_t* eventStatus) override
    {
        FT_STATUS status = backend_.Record("FT_GetStatus", {});
        // A failing call reports an empty queue, while the bytes stay queued for a later call.
        std::lock_guard lock(backend_.mutex_);
        *rxBytes = status == FT_OK ? uint32_t(backend_.ArrivedLocked()) : 0;
        *txBytes = 0;
        *eventStatus = 0;
        return status;
    }

    FT_STATUS Write(const void* buffer, uint32_t count, uint32_t* written) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        // Copied because both the log and the responder need the bytes; Record gets its own copy.
        std::vector<uint8_t> data(bytes, bytes + count);
        FT_STATUS status = backend_.Record("FT_Write", {count}, data);
        *written = status == FT_OK ? count : 0;
        Responder responder;
        {
            // The responder is copied out and called after the lock is released: it may call
            // Deliver, which takes the same mutex and would deadlock otherwise.
            std::lock_guard lock(backend_.mutex_);
            responder = backend_.responder_;
        }
        // A failed write goes unanswered. After a successful one the responder runs on the writing
        // thread, so its answer is queued before Write returns.
        if (status == FT_OK && responder)
            responder(data);
        return status;
    }

    // Returns at once with what has arrived, up to the count. A failing read takes nothing.
    FT_STATUS Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        FT_STATUS status = backend_.Record("FT_Read", {count});
        *read = 0;
        if (status != FT_OK)
            return status;
        std::lock_guard lock(backend_.mutex_);
        // With 3 bytes arrived, a request for 10 takes 3 and still returns FT_OK; with none
        // arrived it takes 0.
        size_t take = std::min<size_t>(count, backend_.ArrivedLocked());
        auto* bytes = static_cast<uint8_t*>(buffer);
        for (size_t i = 0; i < take; ++i) {
            bytes[i] = backend_.receive_.front().byte;
            backend_.receive_.pop_front();
        }
        // The record made above gets the bytes returned.
        for (auto call = backend_.calls_.rbegin(); call != backend_.calls_.rend(); ++call) {
            // Searching from the newest call backwards skips calls of other functions that another
            // thread logged between Record and this lock.
            if (call->function == "FT_Read") {
                call->bytes.assign(bytes, bytes + take);
                break;
            }
        }
        *read = uint32_t(take);
        return FT_OK;
    }

private:
    RecordingPortBackend& backend_;
};

RecordingPortBackend::RecordingPortBackend(const win::Clock* clock) : clock_(clock) {}

RecordingPortBackend::~RecordingPortBackend()
{
    // A device must not outlive the back-end that records it.
    assert(openDevices_ == 0);
}

std::unique_ptr<PortDevice> RecordingPortBackend::Open(int deviceIndex)
{
    // Recorded before the presence check, so an attempt on an absent device shows in the log too.
    if (Record("FT_Open", {deviceIndex}) != FT_OK)
        return nullptr;
    std::lock_guard lock(mutex_);
    // Only 0 to 3 can open; marking another index as present does not add a device.
    if (deviceIndex < 0 || deviceIndex > 3 || absent_.count(deviceIndex))
        return nullptr;
    // Paired with the decrement in the Device destructor; the back-end's own destructor asserts
    // that the two balance.
    ++openDevices_;
    return std::make_unique<Device>(*this);
}

void RecordingPortBackend::SetDevicePresent(int deviceIndex, bool present)
{
    std::lock_guard lock(mutex_);
    if (present)
        absent_.erase(deviceIndex);
    else
        absent_.insert(deviceIndex);
}

void RecordingPortBackend::FailCall(const std::string& function, FT_STATUS status, int occurrence)
{
    std::lock_guard lock(mutex_);
    // Entries for different occurrences add up, and a repeated one replaces the earlier status.
    // Occurrences count from the back-end's creation, not from this call.
    failures_[function][occurrence] = status;
}

void RecordingPortBackend::SetModemStatus(uint32_t modemStatus)
{
    std::lock_guard lock(mutex_);
    modemStatus_ = modemStatus;
}

void RecordingPortBackend::SetResponder(Responder responder)
{
    std::lock_guard lock(mutex_);
    // An empty function switches the answers off.
    responder_ = std::move(responder);
}

void RecordingPortBackend::Deliver(std::span<const uint8_t> bytes, uint64_t delayMicros)
{
    std::lock_guard lock(mutex_);
    // Now takes no lock, so it can be called with the mutex held.
    const uint64_t at = Now() + delayMicros;
    // Bytes on the line keep their order: a later delivery never overtakes an earlier one.
    uint64_t earliest = receive_.empty() ? at : std::max(at, receive_.back().atMicros);
    // All bytes of one delivery share one time. If the last queued byte is due at 5000, a delivery
    // at 1000 with a delay of 2000 is stamped 5000, not 3000. This keeps the queue sorted by time,
    // which ArrivedLocked and Read rely on.
    for (uint8_t byte : bytes)
        receive_.push_back({earliest, byte});
}

void RecordingPortBackend::Deliver(std::initializer_list<uint8_t> bytes, uint64_t delayMicros)
{
    Deliver(std::span<const uint8_t>(bytes.begin(), bytes.size()), delayMicros);
}

std::vector<PortCall> RecordingPortBackend::Calls() const
{
    // The result is a copy, so it stays valid and unchanged while further calls are recorded.
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingPortBackend::CallNames() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const PortCall& call : calls_)
        names.push_back(call.function);
    return names;
}

std::vector<PortCall> RecordingPortBackend::CallsOf(const std::string& function) const
{
    std::lock_guard lock(mutex_);
    std::vector<PortCall> result;
    for (const PortCall& call : calls_)
        if (call.function == function)
            result.push_back(call);
    return result;
}

size_t RecordingPortBackend::CountOf(const std::string& function) const
{
    // No lock here, because CallsOf takes it. The count covers the calls still in the log, so
    // ClearCalls resets it.
    return CallsOf(function).size();
}

std::vector<std::vector<uint8_t>> RecordingPortBackend::Writes() const
{
    std::vector<std::vector<uint8_t>> writes;
    for (const PortCall& call : CallsOf("FT_Write"))
        writes.push_back(call.bytes);
    return writes;
}

uint32_t RecordingPortBackend::BaudRate() const
{
    std::lock_guard lock(mutex_);
    // Zero until a rate has been accepted.
    return baudRate_;
}

int RecordingPortBackend::OpenDevices() const
{
    std::lock_guard lock(mutex_);
    return openDevices_;
}

void RecordingPortBackend::ClearCalls()
{
    std::lock_guard lock(mutex_);
    // The occurrence counters are kept: after two FT_Write calls and a clear, the next one is
    // still occurrence 3 for FailCall.
    calls_.clear();
}

uint64_t RecordingPortBackend::Now() const
{
    // Without a clock the time stays at 0, so bytes delivered with no delay are readable at once.
    return clock_ ? clock_->NowMicros() : 0;
}

// Takes the mutex itself, so callers must not hold it. The call is logged even when it is told to
// fail.
FT_STATUS RecordingPortBackend::Record(const std::string& function, std::vector<int64_t> args, std::vector<uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    calls_.push_back({function, std::move(args), std::move(bytes), Now()});
    // A new entry starts at 0, so the first call is occurrence 1, which leaves 0 free to mean
    // every call.
    int occurrence = ++callCounts_[function];
    auto found = failures_.find(function);
    if (found == failures_.end())
        return FT_OK;
    // The entry for every call is looked up first, so it overrides any status set for a single
    // occurrence.
    if (auto every = found->second.find(0); every != found->second.end())
        return every->second;
    if (auto once = found->second.find(occurrence); once != found->second.end())
        return once->second;
    return FT_OK;
}

// The caller must hold the mutex.
size_t RecordingPortBackend::ArrivedLocked() const
{
    const uint64_t now = Now();
    size_t count = 0;
    for (const Arrival& arrival : receive_) {
        // The queue is in time order, so the first byte still due ends the count: at time 1000,
        // stamps 900, 1000 and 1500 give 2.
        if (arrival.atMicros > now)
            break;
        ++count;
    }
    return count;
}

} // namespace d2xx
