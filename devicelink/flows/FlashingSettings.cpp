/*
 * Builds the flashing settings from built-in defaults and two environment variables. Each text is
 * parsed completely or not at all, so an unreadable one leaves its default whole and adds a
 * notice. The notices are printed here and also returned with the settings.
 */
#include "devicelink/flows/FlashingSettings.h"

#include "devicelink/flows/HexDigits.h"

#include <cstdlib>
#include <iostream>

namespace devicelink {

namespace {

constexpr size_t kLongestGesture = 8;

} // namespace

std::optional<BootloaderKey> ParseBootloaderKey(std::string_view text)
{
    BootloaderKey key{};
    // The exact length keeps the pair indexing inside the text: the last round, i = 3, reads
    // characters 6 and 7.
    if (text.size() != key.size() * 2)
        return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i) {
        const std::optional<uint8_t> byte = HexPairValue(text[2 * i], text[2 * i + 1]);
        if (!byte)
            return std::nullopt;
        key[i] = *byte;
    }
    return key;
}

std::optional<std::vector<GestureButton>> ParseFirmwareGesture(std::string_view text)
{
    if (text.empty() || text.size() > kLongestGesture)
        return std::nullopt;
    std::vector<GestureButton> buttons;
    for (char c : text) {
        switch (c) {
        case 'L': case 'l': buttons.push_back(GestureButton::Left); break;
        case 'R': case 'r': buttons.push_back(GestureButton::Right); break;
        case 'M': case 'm': buttons.push_back(GestureButton::Middle); break;
        // One wrong letter refuses the whole gesture; the buttons gathered so far are dropped.
        default: return std::nullopt;
        }
    }
    return buttons;
}

std::string UnreadableBootloaderKeyText()
{
    return std::string(kBootloaderKeyVariable) + " is not eight hex digits; the built-in value is used";
}

std::string UnreadableFirmwareGestureText()
{
    return std::string(kFirmwareGestureVariable) +
           " is not one to eight of the letters L, R, M; the built-in gesture is used";
}

FlashingSettings FlashingSettingsFromEnvironment()
{
    FlashingSettings settings;
    // A variable set to empty text counts as unset: the default stays and no notice is added,
    // although the parser itself would refuse that text. The gesture below is treated alike.
    if (const char* text = std::getenv(kBootloaderKeyVariable); text && *text) {
        if (auto key = ParseBootloaderKey(text))
            settings.bootloaderKey = *key;
        else
            settings.unreadable.push_back(UnreadableBootloaderKeyText());
    }
    if (const char* text = std::getenv(kFirmwareGestureVariable); text && *text) {
        if (auto gesture = ParseFirmwareGesture(text))
            settings.gesture = std::move(*gesture);
        else
            settings.unreadable.push_back(UnreadableFirmwareGestureText());
    }
    for (const std::string& notice : settings.unreadable)
        std::cerr << notice << std::endl;
    return settings;
}

} // namespace devicelink
