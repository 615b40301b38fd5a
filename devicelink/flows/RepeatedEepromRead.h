#pragma once
// The reads of the stored-setting read-back and of the SD-card export are sent
// again until answered: a read finds the port taken while the transfer worker
// drains the ring, and is refused. The repetition is bounded, so a processor
// that has gone, or a link that has gone offline meanwhile, never holds the GUI
// thread for good: it stops at once when the link is offline, and gives up
// when no read was answered within kEepromReadRepeatWindowMs on the link's clock.
#include "devicelink/core/DeviceLink.h"

#include <cstddef>
#include <cstdint>

namespace devicelink {

inline constexpr uint32_t kEepromReadRepeatWindowMs = 5000;
// The pause before a refused read is sent again.
inline constexpr uint32_t kEepromReadRepeatPauseMs = 1;

enum class RepeatedReadResult {
    Answered,
    Offline,  // the link is (or went) offline: nothing more to read
    GaveUp,   // nothing answered within the window
};

RepeatedReadResult ReadEepromUntilAnswered(DeviceLink& link, uint16_t address, uint8_t* buffer, size_t n,
                                           uint32_t windowMs = kEepromReadRepeatWindowMs);
// The same for another EEPROM the link reads (the controller's, for a download's check).
RepeatedReadResult ReadEepromUntilAnswered(DeviceLink& link, EepromKind kind, uint16_t address, uint8_t* buffer,
                                           size_t n, uint32_t windowMs = kEepromReadRepeatWindowMs);

} // namespace devicelink
