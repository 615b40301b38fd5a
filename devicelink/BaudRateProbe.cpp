/*
 * Keeps the probe's retry state in the caller's counter, which goes from 0 to 1 and back to 0.
 */
#include "devicelink/BaudRateProbe.h"

namespace devicelink {

void HandleProbeFailure(DeviceLink& link, unsigned& failures, uint32_t startBaudRate)
{
    if (++failures <= 1) {
        link.SetPortBaudRate(startBaudRate);
        return;
    }
    link.RaiseCrystalVariantCounter();
    link.SetFastBaudrate();
    link.SyncLink();
    failures = 0;
}

} // namespace devicelink
