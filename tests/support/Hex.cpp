/*
 * Formats bytes and words as upper-case hex; the pointer overload and HexWordBytes both go through
 * the span version, which sets the spacing.
 */
#include "support/Hex.h"

#include <cstdio>

namespace testsupport {

std::string HexBytes(std::span<const uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    char cell[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A cell holds at most a space, two digits and the closing null.
        std::snprintf(cell, sizeof cell, i == 0 ? "%02X" : " %02X", unsigned(bytes[i]));
        text += cell;
    }
    return text;
}

std::string HexBytes(const uint8_t* bytes, std::size_t count)
{
    return HexBytes(std::span<const uint8_t>(bytes, count));
}

std::string HexWord(uint32_t word)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08X", unsigned(word));
    return text;
}

std::string HexWordBytes(uint32_t word)
{
    // Shifting makes the order independent of the host: 0x004026E7 gives "00 40 26 E7".
    const uint8_t bytes[4] = {uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)};
    return HexBytes(bytes);
}

} // namespace testsupport
