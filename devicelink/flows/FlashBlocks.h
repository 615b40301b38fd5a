#pragma once
// The block buffer of the microcontroller flashing: record data gathered into
// blocks of 32 bytes, each written at the byte address of its first byte.
// Records that continue the data (their address is the next address) fill the
// block; a record that jumps elsewhere first pads the block being filled with
// 0xFF and writes it, then starts a new block at its own address (one byte
// lower, behind a 0xFF, when that address is odd: blocks go to word addresses). The usual
// end record (count 0, address 0) is such a jump. A file whose first record
// does not start at 0 therefore writes one block of 0xFF at 0 first, which
// leaves the erased memory as it is.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace devicelink {

inline constexpr size_t kFlashBlockSize = 32;
inline constexpr uint8_t kErasedByte = 0xFF;

struct FlashBlock {
    uint32_t byteAddress = 0;
    std::array<uint8_t, kFlashBlockSize> bytes{};
    // The bootloader takes word addresses.
    uint16_t WordAddress() const { return uint16_t(byteAddress / 2); }
};

class FlashBlockBuffer {
public:
    // A record that is not skipped, the end record included: appends the blocks
    // it completes to `written`, in order. A record of more than 32 bytes
    // completes as many blocks as it fills.
    void Add(uint32_t address, std::span<const uint8_t> data, std::vector<FlashBlock>& written);
    // After the end record: the bytes still held (an end record at the next
    // address, or one that was skipped, leaves some), padded with 0xFF.
    std::optional<FlashBlock> Finish();

private:
    FlashBlock TakeBlock();

    std::vector<uint8_t> buffer_;
    uint32_t blockAddress_ = 0;
    uint32_t nextAddress_ = 0;
};

} // namespace devicelink
