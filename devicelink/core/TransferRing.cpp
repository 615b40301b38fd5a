/*
 * Keeps entries in raw storage, builds them when the producer first reaches them, and tracks what
 * is pending by two atomic indices that wrap at the ring size. FillLevel's acquire loads pair with
 * the release stores in the Advance methods, so a side that sees an index moved also sees what the
 * other wrote before it. Superseding changes an entry in place, so the order of the others stays.
 */
#include "devicelink/core/TransferRing.h"

#include <cassert>
#include <cstdlib>
#include <new>

namespace devicelink {

TransferRing::TransferRing(uint32_t size)
    : size_(size),
      entries_(static_cast<TransferEntry*>(
          ::operator new(sizeof(TransferEntry) * size, std::align_val_t(alignof(TransferEntry))))),
      constructed_(new bool[size]())
{
    // At size 1 the full level, size − 1, would be 0, the same as empty.
    assert(size >= 2);
}

TransferRing::~TransferRing()
{
    // The storage is raw memory, so destructors may run just for the slots that were built.
    for (uint32_t i = 0; i < size_; ++i)
        if (constructed_[i])
            entries_.get()[i].~TransferEntry();
}

void TransferRing::ReleaseStorage::operator()(TransferEntry* entries) const
{
    ::operator delete(entries, std::align_val_t(alignof(TransferEntry)));
}

TransferEntry& TransferRing::Construct(uint32_t index)
{
    TransferEntry* entry = entries_.get() + index;
    if (!constructed_[index]) {
        new (entry) TransferEntry();
        constructed_[index] = true;
    }
    return *entry;
}

uint32_t TransferRing::FillLevel() const
{
    uint32_t write = write_.load(std::memory_order_acquire);
    uint32_t read = read_.load(std::memory_order_acquire);
    // Adding the size first keeps the unsigned difference from going below zero after a wrap: size
    // 8, write 1, read 6 gives 3.
    return (write + size_ - read) % size_;
}

void TransferRing::SupersedePending(uint8_t type, uint8_t chip, uint16_t address, uint8_t length)
{
    const uint32_t write = write_.load(std::memory_order_relaxed);
    for (uint32_t i = read_.load(std::memory_order_acquire); i != write; i = (i + 1) % size_) {
        TransferEntry& entry = entries_.get()[i];
        // Signed 64-bit values let the difference go negative before llabs. With write at 20,
        // indices 12 to 19 are spared and 11 can be marked.
        int64_t distance = std::llabs(int64_t(i) - int64_t(write));
        if (distance > int64_t(kSupersedeDistance) && entry.type.load(std::memory_order_relaxed) == type &&
            entry.address == address && entry.length == length && entry.chip == chip)
            entry.type.store(kTransferSuperseded, std::memory_order_relaxed);
    }
}

void TransferRing::AdvanceWriteIndex()
{
    write_.store((write_.load(std::memory_order_relaxed) + 1) % size_, std::memory_order_release);
}

void TransferRing::AdvanceReadIndex()
{
    read_.store((read_.load(std::memory_order_relaxed) + 1) % size_, std::memory_order_release);
}

void TransferRing::DropPending()
{
    read_.store(write_.load(std::memory_order_acquire), std::memory_order_release);
}

void TransferRing::SetIndicesForTest(uint32_t readIndex, uint32_t writeIndex)
{
    read_.store(readIndex % size_, std::memory_order_release);
    write_.store(writeIndex % size_, std::memory_order_release);
    // The entries now pending were never queued: the worker finds them as a fresh ring has them.
    for (uint32_t i = readIndex % size_; i != writeIndex % size_; i = (i + 1) % size_)
        Construct(i);
}

} // namespace devicelink
