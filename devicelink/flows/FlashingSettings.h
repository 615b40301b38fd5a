#pragma once
// The two settings of the microcontroller flashing: the 4-byte value that the
// processor wants in the bootloader entry request before it starts its
// bootloader, and the mouse presses on the first window that reveal "Firmware
// Update". Both have built-in defaults; the environment may replace them:
//   VELTRONA_BOOTLOADER_KEY     eight hex digits (default B0071DE5)
//   VELTRONA_FIRMWARE_GESTURE   the buttons in order, L, R or M (default RRLR)
// The key is a secret of the processor's maker: it is never written to a log,
// a message or standard error.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

using BootloaderKey = std::array<uint8_t, 4>;

enum class GestureButton { Left, Right, Middle };

inline constexpr BootloaderKey kDefaultBootloaderKey = {0xB0, 0x07, 0x1D, 0xE5};
// Right, right, left, right on the window's free area: no single click and no
// double click of either button comes near it.
inline constexpr std::string_view kDefaultFirmwareGesture = "RRLR";
inline constexpr const char* kBootloaderKeyVariable = "VELTRONA_BOOTLOADER_KEY";
inline constexpr const char* kFirmwareGestureVariable = "VELTRONA_FIRMWARE_GESTURE";

// Eight hex digits, either case. Nothing for any other text.
std::optional<BootloaderKey> ParseBootloaderKey(std::string_view text);
// One to eight letters L, R, M (either case). Nothing for any other text.
std::optional<std::vector<GestureButton>> ParseFirmwareGesture(std::string_view text);

inline constexpr std::string_view kFlashingSettingCaption = "Info";

struct FlashingSettings {
    BootloaderKey bootloaderKey = kDefaultBootloaderKey;
    std::vector<GestureButton> gesture = *ParseFirmwareGesture(kDefaultFirmwareGesture);
    // For each variable that could not be read: what the user is told (its name and
    // what it must hold, never its value). The window that uses the settings shows
    // each once, in a box captioned kFlashingSettingCaption.
    std::vector<std::string> unreadable;
};

// What is said of a variable that cannot be read.
std::string UnreadableBootloaderKeyText();
std::string UnreadableFirmwareGestureText();

// The defaults, with what the environment sets instead. A variable that cannot
// be read keeps its default and is named (never its value) on standard error
// and in `unreadable`.
FlashingSettings FlashingSettingsFromEnvironment();

} // namespace devicelink
