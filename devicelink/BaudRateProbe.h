#pragma once
// What a handshake does when the processor did not answer the baud-rate probe: the
// first failure retries at the start rate; the second moves on to the other crystal
// variant's fast rate and starts counting again. The DSP tool and the updater probe
// the same way.
#include "devicelink/DeviceLink.h"

namespace devicelink {

// `failures` is the handshake's own count of failed probes since the last rate change.
void HandleProbeFailure(DeviceLink& link, unsigned& failures, uint32_t startBaudRate);

} // namespace devicelink
