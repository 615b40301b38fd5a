#pragma once
// What the transfer worker asks of the device link: the requests it sends for the
// ring's entries and for Store's read-back, the offline flag and the EEPROM bases of the program
// banks from the last identification. The device link implements it; tests put
// a recording fake in its place.
#include "devicelink/core/EepromKind.h"

#include <cstdint>

namespace devicelink {

// Every READ EEPROM asks for this many bytes more than it uses.
inline constexpr int kEepromReadSlack = 9;

class TransferRequests {
public:
    virtual ~TransferRequests() = default;

    // Offline (demo mode, or Yes to the communication-failure question).
    virtual bool IsOfflineMode() const = 0;
    // WRITE DSP; never refused, waits for the port.
    virtual bool WriteDspParameter(uint8_t chip, uint16_t wordAddress, const uint8_t* data, int n) = 0;
    // READ DSP into `buffer`; refused while the port is busy or the link offline.
    virtual bool ReadDspParameter(uint8_t chip, uint16_t wordAddress, uint8_t* buffer, int n) = 0;
    // A write to one of the processor's EEPROMs (the worker writes the first program EEPROM).
    virtual bool WriteEeprom(EepromKind kind, uint16_t address, const uint8_t* data, int n) = 0;
    // READ EEPROM of n bytes into `buffer` (Store reads its image back); waits for the port.
    virtual bool ReadEeprom(EepromKind kind, uint16_t address, uint8_t* buffer, int n) = 0;
    // The EEPROM base of program bank 0 or 1 from the last identification; 0 when unknown.
    virtual uint16_t EepromBankBase(int bank) const = 0;
};

} // namespace devicelink
