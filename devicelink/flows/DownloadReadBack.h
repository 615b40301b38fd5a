#pragma once
// The check of a download before its banks are signed: every byte it wrote to
// an EEPROM that the link can read (the first program EEPROM, the controller's
// EEPROM) is read back and compared. The second program EEPROM has no read
// request; what goes there is taken as written once every write was answered.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/EepromKind.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace devicelink {

// Reads ask for this many bytes (and a few more, as every read of the stored setting does).
inline constexpr size_t kReadBackPiece = 128;

// What a download wrote, byte by byte; a later write to the same place replaces the earlier.
class WrittenBytes {
public:
    void Note(EepromKind kind, uint16_t address, const uint8_t* bytes, size_t count);
    void Clear() { bytes_.clear(); }
    bool Empty() const { return bytes_.empty(); }
    // Bytes in memories the link can read back.
    size_t ReadableCount() const;

    // Reads back every readable byte in pieces; empty when all are as written, else
    // where the first difference (or an unanswered read) was.
    std::string ReadBack(DeviceLink& link) const;

private:
    // Key: kind in the upper bits, address in the lower 16.
    std::map<uint32_t, uint8_t> bytes_;
};

bool CanReadBack(EepromKind kind);

} // namespace devicelink
