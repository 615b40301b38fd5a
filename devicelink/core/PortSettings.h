#pragma once
// The serial settings applied to one device of the FTDI bridge.
#include <cstdint>

namespace devicelink {

// The flow-control field's values; any other value means none. FlowControlMode
// turns them into the D2XX mode bits.
enum PortFlowControl : uint32_t {
    kNoFlowControl = 0,
    kRtsCtsFlowControl = 1,
    kDtrDsrFlowControl = 2,
    kXonXoffFlowControl = 3,
};

struct PortSettings {
    uint32_t baudIndex = 7;          // index into the baud table (BaudRateForIndex)
    uint32_t wordLengthCode = 1;     // data bits minus 7 (only its low byte is used)
    uint32_t stopBits = 0;           // 0: one stop bit, 1: two
    uint32_t parity = 0;             // D2XX parity value (only its low byte is used): 0 none
    uint32_t flowControl = kNoFlowControl; // a PortFlowControl; any other value: none
    uint8_t xonChar = 0x11;          // used only with kXonXoffFlowControl
    uint8_t xoffChar = 0x13;
    uint8_t eventChar = 0;
    uint8_t errorChar = 0;
    uint32_t eventCharEnable = 0;    // non-zero enables
    uint32_t errorCharEnable = 0;
    uint32_t rts = 1;                // non-zero: RTS set, else cleared
    uint32_t dtr = 1;                // non-zero: DTR set, else cleared
    uint32_t cts = 0;                // read back after opening (FT_MODEM_STATUS_CTS)
    uint32_t dsr = 0;                // read back after opening (FT_MODEM_STATUS_DSR)
    uint32_t readTimeoutMs = 50;
    uint32_t writeTimeoutMs = 300;
    uint32_t eventMask = 0;
};

// 0 → 300 … 7 → 19200 … 13 → 921600; any other index → 19200.
uint32_t BaudRateForIndex(uint32_t baudIndex);

// The D2XX flow-control mode for the settings' flow-control field.
uint16_t FlowControlMode(uint32_t flowControl);

} // namespace devicelink
