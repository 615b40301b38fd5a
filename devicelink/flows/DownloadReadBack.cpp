/*
 * Remembers each byte a download wrote and compares it with what the EEPROM returns. Note fills an
 * address-ordered map, and ReadBack walks it once, joining neighbouring addresses into reads and
 * stopping at the first unanswered read or differing byte.
 */
#include "devicelink/flows/DownloadReadBack.h"

#include "devicelink/flows/RepeatedEepromRead.h"
#include "devicelink/flows/StoredSettingImage.h"

#include <array>
#include <cstdio>

namespace devicelink {

namespace {

uint32_t KeyOf(EepromKind kind, uint32_t address)
{
    // Sorting by this key groups the bytes by memory and then by address, which lets ReadBack find
    // runs by stepping through the map.
    return uint32_t(kind) << 16 | address;
}

std::string Where(EepromKind kind, uint32_t address)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s at 0x%04X",
                  kind == EepromKind::Controller ? "controller EEPROM" : "program EEPROM", unsigned(address));
    return text;
}

} // namespace

bool CanReadBack(EepromKind kind)
{
    return kind == EepromKind::Program || kind == EepromKind::Controller;
}

void WrittenBytes::Note(EepromKind kind, uint16_t address, const uint8_t* bytes, size_t count)
{
    // The cast wraps an address past 0xFFFF to 0 within the same memory, so it cannot spill into
    // the kind bits of the key.
    for (size_t i = 0; i < count; ++i)
        bytes_[KeyOf(kind, uint16_t(address + i))] = bytes[i];
}

size_t WrittenBytes::ReadableCount() const
{
    size_t count = 0;
    for (const auto& [key, byte] : bytes_)
        count += CanReadBack(EepromKind(key >> 16)) ? 1 : 0;
    return count;
}

std::string WrittenBytes::ReadBack(DeviceLink& link) const
{
    std::array<uint8_t, kReadBackPiece + kReadSlack> piece{};
    for (auto at = bytes_.begin(); at != bytes_.end();) {
        const EepromKind kind = EepromKind(at->first >> 16);
        if (!CanReadBack(kind)) {
            ++at;
            continue;
        }
        // A run of consecutive addresses, read in pieces from its first byte.
        const uint32_t start = at->first & 0xFFFF;
        uint32_t count = 0;
        auto end = at;
        // A gap in the addresses or a full piece ends the run: 300 consecutive bytes are read as
        // 128, 128 and 44.
        while (end != bytes_.end() && end->first == KeyOf(kind, start + count) && count < kReadBackPiece) {
            ++end;
            ++count;
        }
        if (ReadEepromUntilAnswered(link, kind, uint16_t(start), piece.data(), count + kReadSlack) !=
            RepeatedReadResult::Answered)
            return "no answer to the read of the " + Where(kind, start);
        // Only the written bytes are compared; the slack bytes read behind them are ignored. The
        // iterator moves along and ends at the start of the next run.
        for (uint32_t i = 0; i < count; ++i, ++at)
            if (piece[i] != at->second)
                return "the " + Where(kind, start + i) + " does not hold what was written";
    }
    return {};
}

} // namespace devicelink
