#pragma once
// The processor's PC interface, an FTDI USB-serial bridge reached through the
// D2XX calls: opens a device, applies the serial settings and gives the frame
// protocol its two primitives, write bytes and read bytes, on the active device.
// No protocol knowledge here.
#include "devicelink/core/PortSettings.h"
#include "platform/d2xx/ftd2xx.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace devicelink {

struct PortRecord {
    PortSettings settings;
    FT_HANDLE handle = nullptr;
    uint32_t baudRate = 0; // the PC side's rate as last set through this port (0: not open)
};

// Applies the settings to an open handle, each D2XX call in its fixed order; a
// failure of the first five calls returns false at once.
bool ConfigurePort(FT_HANDLE handle, const PortSettings& settings);

class UsbPort {
public:
    static constexpr int kDeviceCount = 4;

    UsbPort() = default;
    ~UsbPort();
    UsbPort(const UsbPort&) = delete;
    UsbPort& operator=(const UsbPort&) = delete;

    // name is "DEV" followed by the device index 0 to 3 ("DEV0"). True when the device
    // is open and configured; its handle is then kept in its record.
    bool OpenDevice(std::string_view name);

    // The record whose handle the requests use (the "Connect" and flashing commands choose index 0).
    void SetActivePort(int deviceIndex);
    int ActivePort() const { return active_; }
    FT_HANDLE ActiveHandle() const { return records_[size_t(active_)].handle; }
    const PortRecord& Record(int deviceIndex) const { return records_[size_t(deviceIndex)]; }

    // FT_Write / FT_Read on the active handle: the count D2XX reports, 0 when the call failed.
    uint32_t PortWrite(const uint8_t* bytes, uint32_t count);
    uint32_t PortRead(uint8_t* buffer, uint32_t count);

    // FT_SetBaudRate on the active handle; the rate is remembered (CurrentBaudRate) so that
    // the frame protocol knows how long its bytes take on the wire.
    bool SetBaudRate(uint32_t baudRate);
    uint32_t CurrentBaudRate() const { return records_[size_t(active_)].baudRate; }

    // FT_Close on the active handle (the stop sequence); the record forgets it.
    void CloseActive();

    // What the device's line says when its bridge holds short answers longer than
    // the 1 ms the link wants (every exchange waits it out); empty when all is well.
    std::string SlowLatencyAdvice(int deviceIndex) const;

private:
    std::array<PortRecord, kDeviceCount> records_{};
    int active_ = 0;
};

} // namespace devicelink
