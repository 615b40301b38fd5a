#pragma once
// The FTDI D2XX calls that the device link makes, as the programs expect them,
// carried out by a PortBackend (platform/d2xx/PortBackend.h). Every call returns
// a status code, FT_OK (0) on success.
#include <cstdint>

namespace d2xx {
class PortDevice;
}

using FT_STATUS = uint32_t;
using FT_HANDLE = d2xx::PortDevice*;

constexpr FT_STATUS FT_OK = 0;
constexpr FT_STATUS FT_INVALID_HANDLE = 1;
constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
constexpr FT_STATUS FT_DEVICE_NOT_OPENED = 3;
constexpr FT_STATUS FT_IO_ERROR = 4;
constexpr FT_STATUS FT_INVALID_PARAMETER = 6;
constexpr FT_STATUS FT_INVALID_BAUD_RATE = 7;
constexpr FT_STATUS FT_NOT_SUPPORTED = 17;
constexpr FT_STATUS FT_OTHER_ERROR = 18;

constexpr uint16_t FT_FLOW_NONE = 0x0000;
constexpr uint16_t FT_FLOW_RTS_CTS = 0x0100;
constexpr uint16_t FT_FLOW_DTR_DSR = 0x0200;
constexpr uint16_t FT_FLOW_XON_XOFF = 0x0400;

constexpr uint32_t FT_PURGE_RX = 1;
constexpr uint32_t FT_PURGE_TX = 2;

constexpr uint32_t FT_MODEM_STATUS_CTS = 0x10;
constexpr uint32_t FT_MODEM_STATUS_DSR = 0x20;

FT_STATUS FT_Open(int deviceIndex, FT_HANDLE* handle);
FT_STATUS FT_Close(FT_HANDLE handle);
FT_STATUS FT_ResetDevice(FT_HANDLE handle);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, uint32_t baudRate);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity);
FT_STATUS FT_SetFlowControl(FT_HANDLE handle, uint16_t flowControl, uint8_t xon, uint8_t xoff);
FT_STATUS FT_SetChars(FT_HANDLE handle, uint8_t eventChar, uint8_t eventCharEnabled, uint8_t errorChar,
                      uint8_t errorCharEnabled);
FT_STATUS FT_SetEventNotification(FT_HANDLE handle, uint32_t eventMask, void* parameter);
FT_STATUS FT_SetDtr(FT_HANDLE handle);
FT_STATUS FT_ClrDtr(FT_HANDLE handle);
FT_STATUS FT_SetRts(FT_HANDLE handle);
FT_STATUS FT_ClrRts(FT_HANDLE handle);
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs);
FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask);
FT_STATUS FT_GetModemStatus(FT_HANDLE handle, uint32_t* modemStatus);
FT_STATUS FT_GetStatus(FT_HANDLE handle, uint32_t* rxBytes, uint32_t* txBytes, uint32_t* eventStatus);
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, uint32_t count, uint32_t* written);
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, uint32_t count, uint32_t* read);

// The bridge's latency timer in ms; FT_NOT_SUPPORTED where the line has none.
FT_STATUS FT_GetLatencyTimer(FT_HANDLE handle, uint8_t* timerMs);

// What the bridge's driver offers as FT_SetEventNotification(FT_EVENT_RXCHAR)
// and a wait on the event, in one call: returns once `count` bytes have been
// received or `timeoutMicros` have passed, with the count waiting then in
// *rxBytes. A device that cannot wait answers FT_NOT_SUPPORTED; its caller
// then polls FT_GetStatus.
FT_STATUS FT_WaitForReceived(FT_HANDLE handle, uint32_t count, uint32_t timeoutMicros, uint32_t* rxBytes);
