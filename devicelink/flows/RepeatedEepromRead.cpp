/*
 * Repeats a refused EEPROM read until it is answered, the link is offline or the time window has
 * run out. The overload without a kind reads the program EEPROM.
 */
#include "devicelink/flows/RepeatedEepromRead.h"

namespace devicelink {

RepeatedReadResult ReadEepromUntilAnswered(DeviceLink& link, uint16_t address, uint8_t* buffer, size_t n,
                                           uint32_t windowMs)
{
    return ReadEepromUntilAnswered(link, EepromKind::Program, address, buffer, n, windowMs);
}

RepeatedReadResult ReadEepromUntilAnswered(DeviceLink& link, EepromKind kind, uint16_t address, uint8_t* buffer,
                                           size_t n, uint32_t windowMs)
{
    win::Clock& clock = link.Clock();
    const uint64_t start = clock.NowMicros();
    for (;;) {
        if (link.IsOfflineMode())
            return RepeatedReadResult::Offline;
        if (link.ReadEeprom(kind, address, buffer, n))
            return RepeatedReadResult::Answered;
        // Asked again because the link can go offline during the read, which must not count as
        // GaveUp.
        if (link.IsOfflineMode())
            return RepeatedReadResult::Offline;
        // Checked after the read, so even a window of 0 sends one.
        if (clock.NowMicros() - start >= uint64_t(windowMs) * 1000)
            return RepeatedReadResult::GaveUp;
        clock.Sleep(kEepromReadRepeatPauseMs);
    }
}

} // namespace devicelink
