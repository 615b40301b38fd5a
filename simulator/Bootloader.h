#pragma once
// The control microcontroller's bootloader in the simulated processor, entered
// by request 12 with the right key. It takes AVR109 commands in pass-through
// frames (0x66 0x07, then the command bytes): "T" with the device code, "e"
// (chip erase), "A" with a word address (high byte first), "B" with a block
// size (high byte first), "F" and the data, and "E" (leave the bootloader).
// Each command is answered with one byte: 0x0D, or "?" for a device code or
// memory type it does not know. The flash is the 14 KiB application area;
// programming ANDs the bytes into it (as flash does without an erase), so a
// block written twice shows. Bytes written at or above 14 KiB are refused
// unless they are 0xFF (which would change nothing). Time is passed in.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The value the processor wants in request 12 unless it is told another one
// (procsim: --bootloader-key, or VELTRONA_BOOTLOADER_KEY); the DSP tool and the
// updater start from the same value.
inline constexpr std::array<uint8_t, 4> kDefaultBootloaderKey = {0xB0, 0x07, 0x1D, 0xE5};
inline constexpr const char* kBootloaderKeyVariable = "VELTRONA_BOOTLOADER_KEY";
inline constexpr size_t kFlashSize = 0x3800;
inline constexpr uint8_t kBootloaderDeviceCode = 0x73;

enum class BootloaderFault {
    None,
    Silent,    // takes the commands but never answers
    LateReply, // answers each command 150 ms late, after the PC has stopped waiting
};

struct BootloaderCommand {
    uint64_t micros = 0;
    char letter = 0;
    std::vector<uint8_t> bytes; // the command bytes after 0x66 0x07
    uint32_t byteAddress = 0;   // "B": where the block went
    std::string note;           // what was wrong with it, if anything
};

class Bootloader {
public:
    struct Reply {
        std::vector<uint8_t> bytes;
        uint32_t busyMicros = 0; // before the reply can start
        bool leave = false;      // "E": the application starts after the reply
    };

    Bootloader();

    // One byte from the line; a reply when it completed a command.
    std::optional<Reply> Feed(uint8_t byte, uint64_t micros);
    // Forgets a half-received command.
    void ResetReceiver();

    const std::vector<uint8_t>& Flash() const { return flash_; }
    void FillFlash(uint8_t value);
    const std::vector<BootloaderCommand>& Commands() const { return commands_; }
    size_t EraseCount() const { return erases_; }
    const std::vector<std::string>& Violations() const { return violations_; }

private:
    Reply Execute(BootloaderCommand& command);
    size_t CommandLength() const;

    std::vector<uint8_t> flash_;
    std::vector<uint8_t> received_;
    uint64_t lastByteMicros_ = 0;
    uint16_t wordAddress_ = 0;
    std::vector<BootloaderCommand> commands_;
    std::vector<std::string> violations_;
    size_t erases_ = 0;
};

std::optional<BootloaderFault> ParseBootloaderFault(const std::string& text);

} // namespace sim
