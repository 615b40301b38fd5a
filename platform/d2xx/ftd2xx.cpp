// The FT_* calls: each one hands its arguments to the open PortDevice that the
// handle points to. A handle is created by FT_Open and deleted by FT_Close.
#include "platform/d2xx/ftd2xx.h"

#include "platform/d2xx/PortBackend.h"

using d2xx::PortDevice;

// On success the caller owns the device behind *handle and gives it back through FT_Close. On
// failure *handle is left null, so an old value there is not mistaken for an open device.
FT_STATUS FT_Open(int deviceIndex, FT_HANDLE* handle)
{
    if (handle == nullptr)
        return FT_INVALID_PARAMETER;
    *handle = nullptr;
    // A negative index is turned away before the back-end sees it, so a recording back-end logs no
    // FT_Open for it.
    if (deviceIndex < 0)
        return FT_DEVICE_NOT_FOUND;
    // A null device is the back-end's one way to report failure here, so whatever the cause, the
    // caller gets FT_DEVICE_NOT_FOUND.
    std::unique_ptr<PortDevice> device = d2xx::CurrentPortBackend().Open(deviceIndex);
    if (!device)
        return FT_DEVICE_NOT_FOUND;
    *handle = device.release();
    return FT_OK;
}

FT_STATUS FT_Close(FT_HANDLE handle)
{
    if (handle == nullptr)
        return FT_INVALID_HANDLE;
    // The device's destructor does the closing. Every copy of the handle dangles afterwards, and
    // the null checks in these calls do not detect that.
    delete handle;
    // A destructor returns no status, so closing a non-null handle reports FT_OK.
    return FT_OK;
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle)
{
    return handle ? handle->ResetDevice() : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, uint32_t baudRate)
{
    return handle ? handle->SetBaudRate(baudRate) : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity)
{
    return handle ? handle->SetDataCharacteristics(wordLength, stopBits, parity) : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetFlowControl(FT_HANDLE handle, uint16_t flowControl, uint8_t xon, uint8_t xoff)
{
    return handle ? handle->SetFlowControl(flowControl, xon, xoff) : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetChars(FT_HANDLE handle, uint8_t eventChar, uint8_t eventCharEnabled, uint8_t errorChar,
                      uint8_t errorCharEnabled)
{
    return handle ? handle->SetChars(eventChar, eventCharEnabled, errorChar, errorCharEnabled) : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetEventNotification(FT_HANDLE handle, uint32_t eventMask, void* parameter)
{
    return handle ? handle->SetEventNotification(eventMask, parameter) : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetDtr(FT_HANDLE handle)
{
    // Setting and clearing DTR share one device method; the flag tells them apart, as it does for
    // RTS below.
    return handle ? handle->SetDtr(true) : FT_INVALID_HANDLE;
}

FT_STATUS FT_ClrDtr(FT_HANDLE handle)
{
    return handle ? handle->SetDtr(false) : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetRts(FT_HANDLE handle)
{
    return handle ? handle->SetRts(true) : FT_INVALID_HANDLE;
}

FT_STATUS FT_ClrRts(FT_HANDLE handle)
{
    return handle ? handle->SetRts(false) : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs)
{
    return handle ? handle->SetTimeouts(readTimeoutMs, writeTimeoutMs) : FT_INVALID_HANDLE;
}

FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask)
{
    return handle ? handle->Purge(mask) : FT_INVALID_HANDLE;
}

FT_STATUS FT_GetModemStatus(FT_HANDLE handle, uint32_t* modemStatus)
{
    if (handle == nullptr)
        return FT_INVALID_HANDLE;
    // Checked here so that a device can write through the pointer unconditionally. With both
    // arguments null, the handle's error wins.
    if (modemStatus == nullptr)
        return FT_INVALID_PARAMETER;
    return handle->GetModemStatus(modemStatus);
}

FT_STATUS FT_GetStatus(FT_HANDLE handle, uint32_t* rxBytes, uint32_t* txBytes, uint32_t* eventStatus)
{
    if (handle == nullptr)
        return FT_INVALID_HANDLE;
    // The callers pass all three; a missing one is filled in a scratch word.
    uint32_t rx = 0, tx = 0, events = 0;
    FT_STATUS status = handle->GetStatus(&rx, &tx, &events);
    // The counts are handed over even when the status is an error; they are then zero unless the
    // device wrote something else.
    if (rxBytes)
        *rxBytes = rx;
    if (txBytes)
        *txBytes = tx;
    if (eventStatus)
        *eventStatus = events;
    return status;
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, uint32_t count, uint32_t* written)
{
    // Cleared before the checks, so a rejected call also reports zero bytes.
    if (written)
        *written = 0;
    if (handle == nullptr)
        return FT_INVALID_HANDLE;
    // A null buffer is accepted with a count of zero, and the call still reaches the device.
    if (buffer == nullptr && count != 0)
        return FT_INVALID_PARAMETER;
    uint32_t done = 0;
    FT_STATUS status = handle->Write(buffer, count, &done);
    // Copied whatever the status, so a device that fails part way can still report what it wrote.
    if (written)
        *written = done;
    return status;
}

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, uint32_t count, uint32_t* read)
{
    if (read)
        *read = 0;
    if (handle == nullptr)
        return FT_INVALID_HANDLE;
    if (buffer == nullptr && count != 0)
        return FT_INVALID_PARAMETER;
    // The device gets a valid counter even when the caller passed none.
    uint32_t done = 0;
    FT_STATUS status = handle->Read(buffer, count, &done);
    if (read)
        *read = done;
    return status;
}

FT_STATUS FT_WaitForReceived(FT_HANDLE handle, uint32_t count, uint32_t timeoutMicros, uint32_t* rxBytes)
{
    if (handle == nullptr)
        return FT_INVALID_HANDLE;
    // Unlike in FT_Read, the count is required here: it is how the caller learns what is waiting
    // after a timeout.
    if (rxBytes == nullptr)
        return FT_INVALID_PARAMETER;
    *rxBytes = 0;
    return handle->WaitForReceived(count, timeoutMicros, rxBytes);
}

FT_STATUS FT_GetLatencyTimer(FT_HANDLE handle, uint8_t* timerMs)
{
    if (handle == nullptr)
        return FT_INVALID_HANDLE;
    if (timerMs == nullptr)
        return FT_INVALID_PARAMETER;
    // *timerMs is not cleared beforehand, so after an error it holds whatever the device or the
    // caller left there.
    return handle->GetLatencyTimer(timerMs);
}
