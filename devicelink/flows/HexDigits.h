#pragma once
// The value of one hexadecimal digit, for the readers of text files (the program
// download text, the bootloader key setting, Intel-HEX files).
#include <cstdint>
#include <optional>

namespace devicelink {

enum class HexLetters {
    UpperCaseOnly, // the program download text: a lower-case letter is no digit
    EitherCase,
};

constexpr std::optional<uint8_t> HexDigitValue(char c, HexLetters letters = HexLetters::EitherCase)
{
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    if (letters == HexLetters::EitherCase && c >= 'a' && c <= 'f')
        return uint8_t(c - 'a' + 10);
    return std::nullopt;
}

// The byte two digits spell, high digit first; nothing unless both are digits.
constexpr std::optional<uint8_t> HexPairValue(char high, char low, HexLetters letters = HexLetters::EitherCase)
{
    const std::optional<uint8_t> h = HexDigitValue(high, letters);
    const std::optional<uint8_t> l = HexDigitValue(low, letters);
    if (!h || !l)
        return std::nullopt;
    return uint8_t(*h << 4 | *l);
}

} // namespace devicelink
