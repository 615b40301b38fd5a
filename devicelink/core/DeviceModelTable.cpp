/*
 * Looks a device name up in a fixed table and copies the matching row into the caller's values.
 */
#include "devicelink/core/DeviceModelTable.h"

namespace devicelink {

void ApplyDeviceModelTable(std::string_view deviceName, ModelValues& values)
{
    values.rangeLimit = 499;
    values.firmwareFileName.clear();
    // A name shorter than nine characters stays short here, so an unpadded "KV20" equals no row.
    const std::string_view key = deviceName.substr(0, 9);
    for (const DeviceModelRow& row : kDeviceModelTable) {
        if (row.name != key)
            continue;
        values.firmwareFileName = std::string(row.firmwareFileName);
        values.rangeLimit = row.rangeLimit;
        if (row.levelOffset)
            values.levelOffset = *row.levelOffset;
        if (row.bankCount)
            values.bankCount = *row.bankCount;
        return;
    }
}

} // namespace devicelink
