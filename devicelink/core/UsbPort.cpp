/*
 * Opens FTDI devices, configures them and moves raw bytes, with one record per device index.
 * OpenDevice fills a record and SetActivePort chooses the one that the reads, writes and baud rate
 * changes then use; opening a device does not make it active. A null handle in a record means
 * closed, and the closing paths set it so that no handle is closed twice.
 */
#include "devicelink/core/UsbPort.h"

#include "platform/d2xx/PortBackend.h"

#include <charconv>

namespace devicelink {

bool ConfigurePort(FT_HANDLE handle, const PortSettings& settings)
{
    if (FT_ResetDevice(handle) != FT_OK)
        return false;
    if (FT_SetBaudRate(handle, BaudRateForIndex(settings.baudIndex)) != FT_OK)
        return false;
    // The code counts up from seven data bits: 0 gives 7 and 1 gives 8.
    const uint8_t dataBits = uint8_t(settings.wordLengthCode + 7);
    const uint8_t stopBits = settings.stopBits == 1 ? 1 : 0;
    if (FT_SetDataCharacteristics(handle, dataBits, stopBits, uint8_t(settings.parity)) != FT_OK)
        return false;
    // The XON and XOFF characters are passed on just for that flow control; otherwise both go out
    // as 0.
    const bool xonXoff = settings.flowControl == kXonXoffFlowControl;
    if (FT_SetFlowControl(handle, FlowControlMode(settings.flowControl), xonXoff ? settings.xonChar : 0,
                          xonXoff ? settings.xoffChar : 0) != FT_OK)
        return false;
    if (FT_SetChars(handle, settings.eventChar, settings.eventCharEnable ? 1 : 0, settings.errorChar,
                    settings.errorCharEnable ? 1 : 0) != FT_OK)
        return false;
    // The results of the remaining calls are not looked at.
    FT_SetEventNotification(handle, settings.eventMask, nullptr);
    if (settings.dtr)
        FT_SetDtr(handle);
    else
        FT_ClrDtr(handle);
    if (settings.rts)
        FT_SetRts(handle);
    else
        FT_ClrRts(handle);
    FT_SetTimeouts(handle, settings.readTimeoutMs, settings.writeTimeoutMs);
    // Drops bytes still waiting in either direction, so the first exchange does not start with
    // leftovers.
    FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX);
    return true;
}

UsbPort::~UsbPort()
{
    for (PortRecord& record : records_) {
        if (record.handle != nullptr)
            FT_Close(record.handle);
        record.handle = nullptr;
    }
}

bool UsbPort::OpenDevice(std::string_view name)
{
    if (name.size() < 4)
        return false;
    int index = -1;
    // The index starts at the fourth character: "DEV2" gives 2, while "DEV4" is refused because
    // kDeviceCount is 4.
    std::string_view number = name.substr(3);
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
    if (error != std::errc() || end == number.data() || index < 0 || index >= kDeviceCount)
        return false;

    PortRecord& record = records_[size_t(index)];
    FT_HANDLE handle = nullptr;
    if (FT_Open(index, &handle) != FT_OK || handle == nullptr)
        return false;
    // A device opened again replaces the earlier handle rather than leaking it.
    if (record.handle != nullptr)
        FT_Close(record.handle);
    // From here until the new handle is stored, the record counts as closed, so a failure below
    // leaves no dangling handle behind.
    record.handle = nullptr;

    record.settings = PortSettings{};
    if (!ConfigurePort(handle, record.settings)) {
        // The new handle is still held by this call alone, so each failure path has to close it
        // itself.
        FT_Close(handle);
        return false;
    }
    uint32_t modemStatus = 0;
    if (FT_GetModemStatus(handle, &modemStatus) != FT_OK) {
        FT_Close(handle);
        return false;
    }
    record.settings.cts = (modemStatus & FT_MODEM_STATUS_CTS) ? 1 : 0;
    record.settings.dsr = (modemStatus & FT_MODEM_STATUS_DSR) ? 1 : 0;
    record.handle = handle;
    record.baudRate = BaudRateForIndex(record.settings.baudIndex);
    return true;
}

void UsbPort::SetActivePort(int deviceIndex)
{
    // An index out of range is ignored and the earlier choice stays, which keeps active_ valid for
    // the unchecked indexing elsewhere.
    if (deviceIndex >= 0 && deviceIndex < kDeviceCount)
        active_ = deviceIndex;
}

bool UsbPort::SetBaudRate(uint32_t baudRate)
{
    PortRecord& record = records_[size_t(active_)];
    if (FT_SetBaudRate(record.handle, baudRate) != FT_OK)
        return false;
    // Stored after the call succeeds, so a refused change leaves the remembered rate as it was.
    record.baudRate = baudRate;
    return true;
}

uint32_t UsbPort::PortWrite(const uint8_t* bytes, uint32_t count)
{
    uint32_t written = 0;
    if (FT_Write(ActiveHandle(), bytes, count, &written) != FT_OK)
        return 0;
    return written;
}

uint32_t UsbPort::PortRead(uint8_t* buffer, uint32_t count)
{
    // FT_Read can succeed with fewer bytes than asked for when the read timeout ends it, so
    // callers must compare the returned count with theirs.
    uint32_t read = 0;
    if (FT_Read(ActiveHandle(), buffer, count, &read) != FT_OK)
        return 0;
    return read;
}

void UsbPort::CloseActive()
{
    PortRecord& record = records_[size_t(active_)];
    if (record.handle != nullptr)
        FT_Close(record.handle);
    record.handle = nullptr;
    record.baudRate = 0;
}

std::string UsbPort::SlowLatencyAdvice(int deviceIndex) const
{
    // The index is not checked here and must be 0 to 3. A closed device gives an empty text.
    const FT_HANDLE handle = records_[size_t(deviceIndex)].handle;
    return handle ? handle->SlowLatencyTimerAdvice() : std::string();
}

} // namespace devicelink
