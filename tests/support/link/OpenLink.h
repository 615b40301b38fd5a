#pragma once
// The first steps of nearly every link test: the link on device 0, made the
// active port and counted as connected, as after the user chose the device.
#include "devicelink/core/DeviceLink.h"

namespace testsupport {

// False when device 0 did not open (the link is then left as it was).
[[nodiscard]] bool OpenLinkOnDeviceZero(devicelink::DeviceLink& link);

} // namespace testsupport
