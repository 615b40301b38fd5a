#include "devicelink/core/TransferQueue.h"

#include <cstring>

namespace devicelink {

namespace {
// While the ring is full the GUI thread looks again after each millisecond.
constexpr uint32_t kFullRingPollMs = 1;
// ShowTransferProgress lets the worker take what it can before the peak is read.
constexpr uint32_t kShowProgressPauseMs = 1;
} // namespace

TransferQueue::TransferQueue(TransferRequests& requests, TransferDisplay& display, win::Clock& clock,
                             TransferOptions options, std::unique_ptr<WorkerPriority> priority)
    : requests_(requests),
      display_(display),
      clock_(clock),
      options_(options),
      priority_(priority ? std::move(priority) : std::make_unique<SystemWorkerPriority>()),
      ring_(options.ringSize),
      wakeable_(dynamic_cast<win::SystemClock*>(&clock) != nullptr)
{
}

TransferQueue::~TransferQueue()
{
    StopTransferThread();
}

bool TransferQueue::WaitForFreeSlot()
{
    while (ring_.IsFull()) {
        if (!IsTransferThreadRunning())
            return false;
        display_.ProcessPendingMessages();
        clock_.Sleep(kFullRingPollMs);
    }
    return true;
}

TransferEntry& TransferQueue::FillEntry(uint8_t type, uint8_t chip, uint16_t address, const uint8_t* data, int n)
{
    // Only the GUI thread writes here, and the worker does not look at this
    // slot before the write index has moved past it.
    TransferEntry& entry = ring_.EntryAtWriteIndex();
    entry.length = uint8_t(n);
    entry.chip = chip;
    entry.address = address;
    if (data && n > 0)
        std::memcpy(entry.data.data(), data, size_t(n));
    entry.callback = nullptr;
    entry.type.store(type, std::memory_order_relaxed);
    return entry;
}

QueueResult TransferQueue::QueueDspWrite(uint8_t chip, uint16_t wordAddress, const uint8_t* data, int n,
                                         uint8_t flags)
{
    if (wordAddress == 0)
        return QueueResult::AddressZero;
    if (n < 0 || n > kMaxTransferBytes)
        return QueueResult::TooLong;
    if (!WaitForFreeSlot())
        return QueueResult::RingFull;
    const bool store = IsStoreMode();
    FillEntry(store ? kTransferParamToEeprom : uint8_t(flags | kTransferDspWrite), chip, wordAddress, data, n);
    // Only a live write makes an older live write obsolete. A store-mode write
    // goes to the EEPROM, not to the DSP: were it to supersede the pending live
    // write of the same parameter, the DSP would keep the old value while the
    // panels and the EEPROM hold the new one.
    if (!store)
        SupersedePending(kTransferDspWrite, chip, wordAddress, n);
    ring_.AdvanceWriteIndex();
    WakeWorker();
    display_.ProcessPendingMessages();
    return QueueResult::Queued;
}

QueueResult TransferQueue::QueueEepromWrite(uint8_t chip, uint16_t eepromAddress, const uint8_t* data, int n)
{
    return QueueEepromEntry(kTransferEepromWrite, chip, eepromAddress, data, n);
}

QueueResult TransferQueue::QueueStoreSum(uint8_t chip, uint16_t eepromAddress, const uint8_t* data, int n)
{
    return QueueEepromEntry(kTransferStoreSum, chip, eepromAddress, data, n);
}

QueueResult TransferQueue::QueueEepromEntry(uint8_t type, uint8_t chip, uint16_t eepromAddress, const uint8_t* data,
                                            int n)
{
    if (n < 0 || n > kMaxTransferBytes)
        return QueueResult::TooLong;
    if (!WaitForFreeSlot())
        return QueueResult::RingFull;
    // An EEPROM write leaves pending DSP writes alone, for the same reason as a
    // store-mode write (their addresses are not even of the same kind).
    FillEntry(type, chip, eepromAddress, data, n);
    ring_.AdvanceWriteIndex();
    WakeWorker();
    display_.ProcessPendingMessages();
    return QueueResult::Queued;
}

QueueResult TransferQueue::QueueDspRead(uint8_t chip, uint16_t wordAddress, int n, TransferCallback callback)
{
    if (n < 0 || n > kMaxTransferBytes)
        return QueueResult::TooLong;
    if (!WaitForFreeSlot())
        return QueueResult::RingFull;
    TransferEntry& entry = FillEntry(kTransferDspRead, chip, wordAddress, nullptr, n);
    entry.callback = std::move(callback);
    SupersedePending(kTransferDspRead, chip, wordAddress, n);
    ring_.AdvanceWriteIndex();
    WakeWorker();
    return QueueResult::Queued;
}

void TransferQueue::SupersedePending(uint8_t type, uint8_t chip, uint16_t address, int n)
{
    ring_.SupersedePending(type, chip, address, uint8_t(n));
}

void TransferQueue::BeginStoreMode()
{
    storeMode_.store(true);
}

void TransferQueue::EndStoreMode()
{
    storeMode_.store(false);
}

void TransferQueue::ShowTransferProgress()
{
    clock_.Sleep(kShowProgressPauseMs);
    TransferProgress::BarUpdate bar = progress_.OpenAfterQueueing(ring_.FillLevel());
    WakeWorker(); // its empty polls count the display down
    display_.ShowTransferWindow();
    // An SD-card export leaves its own maximum on the bar; this display is
    // scaled for 14336 like the store display.
    display_.SetTransferBarMaximum(TransferProgress::kBarMaximum);
    display_.SetTransferBarPosition(bar.position);
}

void TransferQueue::BeginStoreReport()
{
    failedEepromWrites_.store(0);
    storeNumber_.fetch_add(1);
    storeReport_.store(true);
}

void TransferQueue::ReportIncompleteStore()
{
    if (storeReport_.exchange(false) && FailedEepromWrites() > 0)
        display_.ShowMessage(kStoreIncompleteText, kStoreIncompleteCaption);
}

void TransferQueue::BeginStoreProgress()
{
    progress_.OpenBeforeQueueing();
    WakeWorker();
    display_.ShowTransferWindow();
    display_.SetTransferBarMaximum(TransferProgress::kBarMaximum);
    display_.RemoveBorderIcons();
}

int TransferQueue::TransferProgressValue()
{
    return progress_.Value(ring_.FillLevel());
}

bool TransferQueue::IsTransferBusy()
{
    if (!TransferPending())
        return false;
    display_.ShowMessage(kTransferBusyText, kTransferBusyCaption);
    return true;
}

} // namespace devicelink
