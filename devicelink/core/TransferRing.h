#pragma once
// The transfer ring: the requests that the GUI thread queues and the transfer
// worker sends, one entry per request.
//
// One producer (the GUI thread) fills the entry at the write index and then
// publishes it by moving the write index on (release); one consumer (the
// worker) reads the entry at the read index and then frees it by moving the
// read index on (release). Superseding rewrites only the type byte of pending
// entries, which is therefore an atomic byte: the worker reads it once per entry.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace devicelink {

constexpr uint32_t kTransferRingSize = 32768;
constexpr int kTransferDataSize = 257;
// The most bytes one request may carry: an entry keeps its length in one byte.
constexpr int kMaxTransferBytes = 255;

// Low seven bits of the type byte.
constexpr uint8_t kTransferSuperseded = 0;
constexpr uint8_t kTransferDspWrite = 1;
constexpr uint8_t kTransferDspRead = 2;
constexpr uint8_t kTransferParamToEeprom = 5; // a parameter word to the EEPROM (store mode)
constexpr uint8_t kTransferEepromWrite = 6;
// The EEPROM write that closes a store (the image's sum): sent only when no EEPROM
// write has failed since the store began, so no sum is ever written over a partial image.
constexpr uint8_t kTransferStoreSum = 7;
// Bit 7 of the type byte: never superseded (the lowered gains before a whole setting).
constexpr uint8_t kTransferNeverSuperseded = 0x80;
constexpr uint8_t kTransferTypeMask = 0x7F;

// A pending entry is superseded only when it lies more than this many index
// values before the new one: the eight newest pending entries always go out.
constexpr uint32_t kSupersedeDistance = 8;

// Called on the worker with the read's data; it must only store the answer.
using TransferCallback = std::function<void(const uint8_t* data)>;

struct TransferEntry {
    std::atomic<uint8_t> type{kTransferSuperseded};
    uint8_t length = 0;
    uint8_t chip = 0;
    std::array<uint8_t, kTransferDataSize> data{};
    uint16_t address = 0; // DSP word address (types 1, 2, 5); EEPROM address (type 6)
    TransferCallback callback; // type 2 only, may be empty
};

class TransferRing {
public:
    explicit TransferRing(uint32_t size = kTransferRingSize);
    ~TransferRing();
    TransferRing(const TransferRing&) = delete;
    TransferRing& operator=(const TransferRing&) = delete;

    uint32_t Size() const { return size_; }
    uint32_t WriteIndex() const { return write_.load(std::memory_order_acquire); }
    uint32_t ReadIndex() const { return read_.load(std::memory_order_acquire); }
    // (write index − read index) modulo the ring size.
    uint32_t FillLevel() const;
    bool IsEmpty() const { return FillLevel() == 0; }
    // size − 1 entries pending: one more would make the ring look empty.
    bool IsFull() const { return FillLevel() == size_ - 1; }

    // Producer side (GUI thread).
    TransferEntry& EntryAtWriteIndex() { return Construct(write_.load(std::memory_order_relaxed)); }
    // Marks as superseded every pending entry whose type byte is exactly `type`,
    // whose chip, address and length are the same and whose index differs from
    // the write index by more than kSupersedeDistance as a plain difference of
    // the two index values (so across the wrap an entry only a few places
    // before the new one is marked).
    void SupersedePending(uint8_t type, uint8_t chip, uint16_t address, uint8_t length);
    void AdvanceWriteIndex();

    // Consumer side (worker).
    TransferEntry& EntryAtReadIndex() { return entries_.get()[read_.load(std::memory_order_relaxed)]; }
    void AdvanceReadIndex();
    // Read index := write index: every pending entry is dropped unsent.
    void DropPending();

    // Places both indices, for tests of the wrap; only while nothing else uses the ring.
    void SetIndicesForTest(uint32_t readIndex, uint32_t writeIndex);

private:
    // An entry is built the first time the producer reaches it, so start-up does not
    // touch all the ring's megabytes; the worker only ever sees entries built before
    // the write index moved past them.
    TransferEntry& Construct(uint32_t index);

    struct ReleaseStorage {
        void operator()(TransferEntry* entries) const;
    };

    uint32_t size_;
    std::unique_ptr<TransferEntry, ReleaseStorage> entries_;
    std::unique_ptr<bool[]> constructed_; // producer side only
    std::atomic<uint32_t> write_{0};
    std::atomic<uint32_t> read_{0};
};

} // namespace devicelink
