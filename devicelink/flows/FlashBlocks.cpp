#include "devicelink/flows/FlashBlocks.h"

#include <algorithm>

namespace devicelink {

FlashBlock FlashBlockBuffer::TakeBlock()
{
    FlashBlock block;
    block.byteAddress = blockAddress_;
    block.bytes.fill(kErasedByte);
    const size_t taken = std::min(buffer_.size(), kFlashBlockSize);
    std::copy_n(buffer_.begin(), taken, block.bytes.begin());
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(taken));
    blockAddress_ += uint32_t(kFlashBlockSize);
    return block;
}

void FlashBlockBuffer::Add(uint32_t address, std::span<const uint8_t> data, std::vector<FlashBlock>& written)
{
    if (address == nextAddress_) {
        buffer_.insert(buffer_.end(), data.begin(), data.end());
        while (buffer_.size() >= kFlashBlockSize)
            written.push_back(TakeBlock());
    } else {
        // The jump: the block being filled (even an empty one) goes out padded.
        written.push_back(TakeBlock());
        buffer_.assign(data.begin(), data.end());
        blockAddress_ = address;
        // The bootloader takes word addresses: a block that would start at an odd
        // byte starts one byte lower, with 0xFF there (the flash stays as erased).
        if (blockAddress_ % 2 != 0) {
            buffer_.insert(buffer_.begin(), kErasedByte);
            --blockAddress_;
        }
        // Up to 32 bytes wait for the next record, as always; a longer record
        // writes its full blocks at once.
        while (buffer_.size() > kFlashBlockSize)
            written.push_back(TakeBlock());
    }
    nextAddress_ = address + uint32_t(data.size());
}

std::optional<FlashBlock> FlashBlockBuffer::Finish()
{
    if (buffer_.empty())
        return std::nullopt;
    return TakeBlock();
}

} // namespace devicelink
