/*
 * Turns a stream of timed line bytes into bootloader commands and carries them out on a flash
 * image held in memory. Feed collects bytes until CommandLength says the frame is complete, then
 * hands the command to Execute, which changes the flash or the word address and picks the reply.
 * Completed commands are logged, refused ones too, and a note left on one also becomes a
 * violation. The word address persists between commands, so an "A" must come before the blocks it
 * places.
 */
#include "simulator/Bootloader.h"

#include <algorithm>

namespace sim {

namespace {

constexpr uint8_t kPassThroughStart = 0x66;
constexpr uint8_t kPassThroughKind = 0x07;
constexpr uint8_t kDone = 0x0D;
constexpr uint8_t kUnknown = '?';
// A half command that gets no byte for this long is given up.
constexpr uint64_t kCommandGapMicros = 20000;
// Programming one block (a flash page write).
constexpr uint32_t kBlockWriteMicros = 4500;
// Too long for one command: the receiver gives the bytes up.
constexpr size_t kLongestBlock = 256;

} // namespace

Bootloader::Bootloader() : flash_(kFlashSize, 0xFF) {}

void Bootloader::FillFlash(uint8_t value)
{
    std::fill(flash_.begin(), flash_.end(), value);
}

void Bootloader::ResetReceiver()
{
    received_.clear();
}

size_t Bootloader::CommandLength() const
{
    // Counted from the command letter; 0 while the length is not known yet.
    if (received_.size() < 3)
        return 0;
    switch (received_[2]) {
    case 'T': return 2;
    case 'e': case 'E': return 1;
    case 'A': return 3;
    case 'B':
        if (received_.size() < 5)
            return 0;
        // Letter, two size bytes and memory type make 4, then the data: size bytes 0x00 0x80 give
        // 4 + 128 = 132, a frame of 134 bytes with its two start bytes.
        return 4 + size_t(received_[3] << 8 | received_[4]);
    default: return 1;
    }
}

std::optional<Bootloader::Reply> Bootloader::Feed(uint8_t byte, uint64_t micros)
{
    if (!received_.empty() && micros >= lastByteMicros_ + kCommandGapMicros)
        received_.clear();
    lastByteMicros_ = micros;
    received_.push_back(byte);
    // Hunt for the frame start.
    if (received_[0] != kPassThroughStart || (received_.size() > 1 && received_[1] != kPassThroughKind)) {
        // Dropping only the oldest byte keeps a start byte that follows a false one: 0x66 0x66
        // 0x07 still opens a frame.
        received_.erase(received_.begin());
        if (!received_.empty() && received_[0] != kPassThroughStart)
            received_.clear();
        return std::nullopt;
    }
    const size_t length = CommandLength();
    if (length == 0 || received_.size() < 2 + length)
        return std::nullopt;
    BootloaderCommand command;
    command.micros = micros;
    command.letter = char(received_[2]);
    command.bytes.assign(received_.begin() + 2, received_.end());
    received_.clear();
    // An oversized block is refused only after all its data has been taken in, so that the data is
    // not read as new frames. Execute is skipped, which leaves flash and word address as they
    // were.
    if (command.letter == 'B' && command.bytes.size() - 4 > kLongestBlock) {
        command.note = "block larger than a page";
        violations_.push_back(command.note);
        commands_.push_back(std::move(command));
        return Reply{{kUnknown}};
    }
    Reply reply = Execute(command);
    // The note has to be read before the command is moved into the log.
    if (!command.note.empty())
        violations_.push_back(std::string(1, command.letter) + ": " + command.note);
    commands_.push_back(std::move(command));
    return reply;
}

Bootloader::Reply Bootloader::Execute(BootloaderCommand& command)
{
    const std::vector<uint8_t>& b = command.bytes;
    switch (command.letter) {
    case 'T':
        if (b[1] != kBootloaderDeviceCode) {
            command.note = "unknown device code";
            return {{kUnknown}};
        }
        return {{kDone}};
    case 'e':
        FillFlash(0xFF);
        ++erases_;
        return {{kDone}};
    case 'A':
        wordAddress_ = uint16_t(b[1] << 8 | b[2]);
        return {{kDone}};
    case 'B': {
        if (b[3] != 'F') {
            command.note = "block load to a memory other than the flash";
            return {{kUnknown}};
        }
        const size_t size = b.size() - 4;
        // Words are two bytes, so word 0x0040 is byte 0x0080; 32 bits hold the doubled address
        // even for word 0xFFFF.
        command.byteAddress = uint32_t(wordAddress_) * 2;
        for (size_t i = 0; i < size; ++i) {
            const size_t at = command.byteAddress + i;
            const uint8_t value = b[4 + i];
            if (at < kFlashSize)
                flash_[at] &= value;
            else if (value != 0xFF)
                command.note = "data written into the bootloader's own memory";
        }
        // Moves on past the block, so consecutive blocks need no new "A": 128 bytes from word
        // 0x0040 leave 0x0080.
        wordAddress_ = uint16_t(wordAddress_ + size / 2);
        return {{kDone}, kBlockWriteMicros};
    }
    case 'E':
        return {{kDone}, 0, true};
    default:
        command.note = "unknown command";
        return {{kUnknown}};
    }
}

std::optional<BootloaderFault> ParseBootloaderFault(const std::string& text)
{
    if (text == "none")
        return BootloaderFault::None;
    if (text == "silent")
        return BootloaderFault::Silent;
    if (text == "late")
        return BootloaderFault::LateReply;
    return std::nullopt;
}

} // namespace sim
