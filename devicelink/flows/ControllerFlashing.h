#pragma once
// Flashing the processor's control microcontroller: the bootloader entry request
// (opcode 12 with the bootloader key), the bootloader's commands in raw
// pass-through frames (0x66 0x07, then the AVR109 command bytes, no length and
// no checksum), and FlashHexFile, which writes an Intel-HEX file in blocks of 32
// bytes. It runs on the GUI thread and talks to the port directly, without the
// transfer ring, before any connection.
//
// Unlike the first tool, the whole file is read and checked before the
// processor hears anything, and a command that gets no reply stops the flashing
// with a failure (the device must then be flashed again) instead of running on
// silently.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/flows/FlashBlocks.h"
#include "devicelink/flows/FlashingSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace devicelink {

// The frame that carries a bootloader command.
inline constexpr uint8_t kPassThroughStart = 0x66;
inline constexpr uint8_t kPassThroughKind = 0x07;
// The microcontroller's AVR109 device code.
inline constexpr uint8_t kBootDeviceCode = 0x73;
inline constexpr uint32_t kBootReplyPolls = 100;
inline constexpr uint32_t kChipErasePauseMs = 2000;
inline constexpr uint32_t kFlashBaudRate = 19200;
// Larger files are no Intel-HEX image of 14 KiB of flash.
inline constexpr uintmax_t kLargestHexFile = 4u << 20;

inline constexpr std::string_view kFlashErrorCaption = "Error";
inline constexpr std::string_view kFlashNotErasedText =
    "Firmware update failed: the device's bootloader did not answer. Nothing was erased; "
    "the device keeps its firmware.";
inline constexpr std::string_view kFlashWaitsInBootloaderText =
    "Firmware update failed: the device's bootloader did not answer in time. Nothing was erased, but the "
    "device waits in its bootloader: switch it off and on, then flash again.";
inline constexpr std::string_view kFlashAgainText =
    "Firmware update failed: the device's bootloader stopped answering. "
    "The device must be flashed again before it can be used !";
// The message for a file that is not flashed, and why.
std::string FileRefusedText(const std::filesystem::path& path, const std::string& why);

enum class FlashOutcome {
    Flashed,
    FileRefused,     // nothing was sent
    NotErased,       // the processor did not take the bootloader request: the device is as it was
    WaitsInBootloader, // the bootloader started but did not answer in time: nothing was erased, and
                       // only a power cycle brings the device back (it ignores the stop requests)
    MustFlashAgain,  // the bootloader stopped answering after the erase
};

struct FlashResult {
    FlashOutcome outcome = FlashOutcome::Flashed;
    std::string message; // for the user; empty when flashed
};

class ControllerFlashing {
public:
    ControllerFlashing(DeviceLink& link, BootloaderKey key);

    // The progress bar: the address of the record being written, 0 at the end.
    void SetProgress(std::function<void(int)> progress) { progress_ = std::move(progress); }

    // One pass-through frame (count command bytes), then up to 100 polls of 1 ms
    // for `expected` reply bytes, which are read and dropped. True when they came.
    bool SendBootloaderFrame(const uint8_t* bytes, size_t count, uint32_t expected = 1);
    bool BootSelectDevice(uint8_t code);
    bool BootChipErase();
    bool BootSetAddress(uint16_t wordAddress);
    bool BootBlockLoad(const uint8_t* data, size_t count);
    bool BootExit();
    // Request 12 with the key; the processor answers with 5 bytes before its
    // bootloader starts. The select-device reply that follows tells whether it did.
    bool EnterBootloader();

    // Checks the whole file, then enters the bootloader, erases, writes the
    // blocks and leaves the bootloader.
    FlashResult FlashHexFile(const std::filesystem::path& path);

private:
    void Progress(int position);
    bool WriteBlock(const FlashBlock& block);

    DeviceLink& link_;
    BootloaderKey key_;
    std::function<void(int)> progress_;
};

} // namespace devicelink
