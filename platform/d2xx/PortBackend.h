#pragma once
// What stands behind the FT_* calls: a back-end that opens a device by its
// index, and the open device itself. One back-end each for a POSIX serial port
// (termios), the in-process processor simulator and the recording fake of the
// tests. FT_Open asks the installed back-end; the termios one by default.
#include "platform/d2xx/ftd2xx.h"

#include <memory>
#include <string>

namespace d2xx {

class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual FT_STATUS ResetDevice() = 0;
    virtual FT_STATUS SetBaudRate(uint32_t baudRate) = 0;
    virtual FT_STATUS SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) = 0;
    virtual FT_STATUS SetFlowControl(uint16_t flowControl, uint8_t xon, uint8_t xoff) = 0;
    virtual FT_STATUS SetChars(uint8_t eventChar, uint8_t eventCharEnabled, uint8_t errorChar,
                               uint8_t errorCharEnabled) = 0;
    virtual FT_STATUS SetEventNotification(uint32_t eventMask, void* parameter) = 0;
    virtual FT_STATUS SetDtr(bool on) = 0;
    virtual FT_STATUS SetRts(bool on) = 0;
    virtual FT_STATUS SetTimeouts(uint32_t readTimeoutMs, uint32_t writeTimeoutMs) = 0;
    virtual FT_STATUS Purge(uint32_t mask) = 0;
    virtual FT_STATUS GetModemStatus(uint32_t* modemStatus) = 0;
    virtual FT_STATUS GetStatus(uint32_t* rxBytes, uint32_t* txBytes, uint32_t* eventStatus) = 0;
    virtual FT_STATUS Write(const void* buffer, uint32_t count, uint32_t* written) = 0;
    virtual FT_STATUS Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    // The bridge's latency timer in ms; a line without one says so.
    virtual FT_STATUS GetLatencyTimer(uint8_t* /*timerMs*/) { return FT_NOT_SUPPORTED; }
    // The line that tells the user the bridge's latency timer is not the 1 ms the
    // link wants, and how to set it; empty when it is 1 ms or the line has none.
    virtual std::string SlowLatencyTimerAdvice() { return {}; }
    // Returns once `count` bytes wait or `timeoutMicros` have passed (see
    // FT_WaitForReceived); a device without a way to wait says so.
    virtual FT_STATUS WaitForReceived(uint32_t /*count*/, uint32_t /*timeoutMicros*/, uint32_t* /*rxBytes*/)
    {
        return FT_NOT_SUPPORTED;
    }
};

class PortBackend {
public:
    virtual ~PortBackend() = default;
    // The open device, or nullptr when there is no device with that index.
    virtual std::unique_ptr<PortDevice> Open(int deviceIndex) = 0;
};

// The back-end FT_Open uses from now on; nullptr restores the termios one.
void SetPortBackend(PortBackend* backend);
PortBackend& CurrentPortBackend();

// Installs a back-end for one scope (a test) and restores the previous one.
class ScopedPortBackend {
public:
    explicit ScopedPortBackend(PortBackend& backend);
    ~ScopedPortBackend();
    ScopedPortBackend(const ScopedPortBackend&) = delete;
    ScopedPortBackend& operator=(const ScopedPortBackend&) = delete;

private:
    PortBackend* previous_;
};

} // namespace d2xx
