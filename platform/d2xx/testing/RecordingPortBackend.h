#pragma once
// Test back-end: records every call made on it with its arguments, fails a chosen
// call on request and plays a scripted processor: bytes handed to Deliver arrive in
// the receive queue at a given time of the clock it was given (a VirtualClock in
// tests), so that poll counts, not wall time, decide whether an answer is in time.
#include "platform/d2xx/PortBackend.h"
#include "platform/win/Clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace d2xx {

struct PortCall {
    std::string function;         // "FT_Open", "FT_SetBaudRate", … "FT_Close"
    std::vector<int64_t> args;    // the plain arguments in call order (no handle, no out-pointers)
    std::vector<uint8_t> bytes;   // FT_Write: the bytes written; FT_Read: the bytes returned
    uint64_t atMicros = 0;        // the clock's time of the call
};

class RecordingPortBackend final : public PortBackend {
public:
    // Called after each FT_Write with the bytes written; it may Deliver an answer.
    using Responder = std::function<void(std::span<const uint8_t> written)>;

    // clock: the time against which delivered bytes arrive; nullptr: they arrive at once.
    explicit RecordingPortBackend(const win::Clock* clock = nullptr);
    ~RecordingPortBackend() override;

    std::unique_ptr<PortDevice> Open(int deviceIndex) override;

    // Devices 0 to 3 are present unless told otherwise.
    void SetDevicePresent(int deviceIndex, bool present);
    // Makes the occurrence-th call (counting from 1) of the function return status;
    // occurrence 0 makes every call fail. "FT_Open" makes Open find no device.
    void FailCall(const std::string& function, FT_STATUS status, int occurrence = 0);
    void SetModemStatus(uint32_t modemStatus);
    void SetResponder(Responder responder);

    // The bytes become readable delayMicros after the clock's present time.
    void Deliver(std::span<const uint8_t> bytes, uint64_t delayMicros = 0);
    void Deliver(std::initializer_list<uint8_t> bytes, uint64_t delayMicros = 0);

    std::vector<PortCall> Calls() const;
    std::vector<std::string> CallNames() const;
    // Only the calls of one function.
    std::vector<PortCall> CallsOf(const std::string& function) const;
    size_t CountOf(const std::string& function) const;
    // The bytes of every FT_Write, one entry per call.
    std::vector<std::vector<uint8_t>> Writes() const;
    uint32_t BaudRate() const;
    int OpenDevices() const;
    void ClearCalls();

private:
    class Device;
    friend class Device;

    struct Arrival {
        uint64_t atMicros;
        uint8_t byte;
    };

    uint64_t Now() const;
    // Records the call and returns the status it is to give (FT_OK unless told to fail).
    FT_STATUS Record(const std::string& function, std::vector<int64_t> args, std::vector<uint8_t> bytes = {});
    size_t ArrivedLocked() const;

    const win::Clock* clock_;
    mutable std::mutex mutex_;
    std::vector<PortCall> calls_;
    std::map<std::string, int> callCounts_;
    std::map<std::string, std::map<int, FT_STATUS>> failures_;
    std::set<int> absent_;
    std::deque<Arrival> receive_;
    uint32_t modemStatus_ = FT_MODEM_STATUS_CTS | FT_MODEM_STATUS_DSR;
    uint32_t baudRate_ = 0;
    int openDevices_ = 0;
    Responder responder_;
};

} // namespace d2xx
