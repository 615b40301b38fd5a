/*
 * Opens the port first, so a failed open returns before anything else is set.
 */
#include "support/link/OpenLink.h"

namespace testsupport {

bool OpenLinkOnDeviceZero(devicelink::DeviceLink& link)
{
    if (!link.Port().OpenDevice("DEV0"))
        return false;
    link.Port().SetActivePort(0);
    link.SetConnected(true);
    return true;
}

} // namespace testsupport
