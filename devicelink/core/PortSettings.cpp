/*
 * Translates port setting numbers into a baud rate and a D2XX flow-control constant, with a
 * fallback for unknown values.
 */
#include "devicelink/core/PortSettings.h"

#include "platform/d2xx/ftd2xx.h"

#include <array>

namespace devicelink {

uint32_t BaudRateForIndex(uint32_t baudIndex)
{
    static constexpr std::array<uint32_t, 14> kBaudTable = {
        300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    // Index 7 gives 19200, and so does every index from 14 up.
    return baudIndex < kBaudTable.size() ? kBaudTable[baudIndex] : 19200;
}

uint16_t FlowControlMode(uint32_t flowControl)
{
    switch (flowControl) {
    case kRtsCtsFlowControl: return FT_FLOW_RTS_CTS;
    case kDtrDsrFlowControl: return FT_FLOW_DTR_DSR;
    case kXonXoffFlowControl: return FT_FLOW_XON_XOFF;
    default: return FT_FLOW_NONE;
    }
}

} // namespace devicelink
