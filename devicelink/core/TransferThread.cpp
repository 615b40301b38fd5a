// The transfer worker: takes the ring's entries in order and sends each as one
// request. On an empty ring it pauses 10 ms at a time while the long-transfer
// display counts down, and otherwise sleeps until something is queued; either
// pause ends as soon as an entry comes, so a send starts at once.
#include "devicelink/core/TransferQueue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

namespace devicelink {

namespace {
// Only two program banks have an EEPROM base in the identification.
constexpr int kBanksWithBase = 2;
// A parameter word takes four EEPROM bytes: bank base + 4 × word address.
constexpr uint32_t kEepromBytesPerWord = 4;
// Stop: how often the GUI thread looks whether the worker has finished.
constexpr uint32_t kStopPollMs = 1;
// Store reads its image back in pieces of this many bytes, as the stored setting is read.
constexpr size_t kStoreReadBackPiece = 128;
} // namespace

TransferPass TransferQueue::RunTransferPass()
{
    // Offline every pending entry is dropped unsent; no callback runs.
    if (requests_.IsOfflineMode())
        ring_.DropPending();

    if (ring_.IsEmpty()) {
        if (PauseOnEmptyRing())
            CountDownOnEmptyPoll();
        return TransferPass::EmptyPoll;
    }

    priority_->RaiseToHighestNormal();
    TransferEntry& entry = ring_.EntryAtReadIndex();
    // The type byte is read once: the GUI may mark the entry superseded meanwhile.
    switch (entry.type.load(std::memory_order_relaxed) & kTransferTypeMask) {
    case kTransferDspWrite:
        DispatchDspWrite(entry);
        break;
    case kTransferDspRead:
        DispatchDspRead(entry);
        break;
    case kTransferParamToEeprom:
        DispatchParamToEeprom(entry);
        break;
    case kTransferEepromWrite:
        DispatchEepromWrite(entry);
        break;
    case kTransferStoreSum:
        DispatchStoreSum(entry);
        break;
    default: // superseded, or nothing we know
        break;
    }
    priority_->RestoreNormal();
    ring_.AdvanceReadIndex();
    PostBarPosition();
    return TransferPass::EntryTaken;
}

void TransferQueue::DispatchDspWrite(TransferEntry& entry)
{
    // Whether writes are live is decided when the entry is taken, not when it
    // was queued: before the hand-over every DSP write is dropped.
    if (!LiveDspWrites() || entry.address == 0)
        return;
    (void)requests_.WriteDspParameter(entry.chip, entry.address, entry.data.data(), entry.length);
}

void TransferQueue::DispatchDspRead(TransferEntry& entry)
{
    if (requests_.ReadDspParameter(entry.chip, entry.address, entry.data.data(), entry.length) && entry.callback)
        entry.callback(entry.data.data());
}

void TransferQueue::DispatchParamToEeprom(TransferEntry& entry)
{
    if (entry.address == 0)
        return;
    const int bank = entry.chip / 2;
    // A memory block beyond the two banks has no base: nothing is sent.
    if (bank >= kBanksWithBase)
        return;
    const uint16_t base = requests_.EepromBankBase(bank);
    if (base == 0)
        return;
    const uint16_t eepromAddress = uint16_t((base + kEepromBytesPerWord * entry.address) % 65536u);
    if (!requests_.WriteEeprom(EepromKind::Program, eepromAddress, entry.data.data(), entry.length))
        failedEepromWrites_.fetch_add(1);
}

void TransferQueue::DispatchEepromWrite(TransferEntry& entry)
{
    if (entry.address == 0)
        return;
    if (!requests_.WriteEeprom(EepromKind::Program, entry.address, entry.data.data(), entry.length))
        failedEepromWrites_.fetch_add(1);
    else
        NoteStoreWrite(entry);
}

void TransferQueue::NoteStoreWrite(const TransferEntry& entry)
{
    const uint32_t store = storeNumber_.load();
    if (store == 0) // no store yet
        return;
    if (storeWritesOf_ != store) {
        storeWrites_.clear();
        storeWritesOf_ = store;
    }
    storeWrites_.push_back({entry.address, std::vector<uint8_t>(entry.data.begin(), entry.data.begin() + entry.length)});
}

void TransferQueue::DispatchStoreSum(TransferEntry& entry)
{
    std::vector<StoreWrite> image;
    if (storeWritesOf_ == storeNumber_.load())
        image.swap(storeWrites_);
    // A sum over an image that is not all there would make it read back as valid. A
    // write can be acknowledged and still not kept, so the image is read back before
    // the sum goes out, and the sum after it.
    if (FailedEepromWrites() > 0)
        return;
    for (const StoreWrite& write : image) {
        if (!ReadsBackAsWritten(write.address, write.bytes.data(), write.bytes.size())) {
            failedEepromWrites_.fetch_add(1);
            return;
        }
    }
    if (entry.address == 0)
        return;
    if (!requests_.WriteEeprom(EepromKind::Program, entry.address, entry.data.data(), entry.length) ||
        !ReadsBackAsWritten(entry.address, entry.data.data(), entry.length))
        failedEepromWrites_.fetch_add(1);
}

bool TransferQueue::ReadsBackAsWritten(uint16_t address, const uint8_t* bytes, size_t n)
{
    std::array<uint8_t, kStoreReadBackPiece + kEepromReadSlack> piece{};
    for (size_t done = 0; done < n;) {
        const size_t count = std::min(kStoreReadBackPiece, n - done);
        const uint16_t at = uint16_t(address + done);
        if (!requests_.ReadEeprom(EepromKind::Program, at, piece.data(), int(count) + kEepromReadSlack) ||
            !std::equal(bytes + done, bytes + done + count, piece.begin()))
            return false;
        done += count;
    }
    return true;
}

bool TransferQueue::PauseOnEmptyRing()
{
    if (!wakeable_) {
        clock_.Sleep(kWorkerEmptyPollMs);
        return true;
    }
    const auto woken = [this] { return !ring_.IsEmpty() || stopRequested_.load(); };
    std::unique_lock lock(wakeMutex_);
    if (!progress_.IsShown()) {
        // Idle: no wake-up at all until there is work (or a countdown to run).
        wake_.wait(lock, [&] { return woken() || progress_.IsShown(); });
        return false;
    }
    // A countdown step is a whole pause on an empty ring, as it always was.
    return !wake_.wait_for(lock, std::chrono::milliseconds(kWorkerEmptyPollMs), woken);
}

void TransferQueue::WakeWorker()
{
    if (!wakeable_)
        return;
    {
        // Taken so that a worker between its look at the ring and its wait cannot miss the wake-up.
        std::lock_guard lock(wakeMutex_);
    }
    wake_.notify_one();
}

void TransferQueue::CountDownOnEmptyPoll()
{
    if (std::optional<uint32_t> ended = progress_.CountDownOnEmptyPoll()) {
        const uint32_t generation = *ended;
        display_.PostToGuiThread([this, generation] {
            if (progress_.IsCurrent(generation)) {
                display_.HideTransferWindow();
                ReportIncompleteStore();
            }
        });
    }
}

void TransferQueue::PostBarPosition()
{
    if (std::optional<TransferProgress::BarUpdate> bar = progress_.NextBarPosition(ring_.FillLevel())) {
        const TransferProgress::BarUpdate update = *bar;
        display_.PostToGuiThread([this, update] {
            if (progress_.IsCurrent(update.generation))
                display_.SetTransferBarPosition(update.position);
        });
    }
}

bool TransferQueue::StartTransferThread()
{
    if (IsTransferThreadRunning())
        return true;
    stopRequested_.store(false);
    workerFinished_.store(false);
    worker_ = std::make_unique<win::WorkerThread>();
    const bool started = worker_->Start(
        [this](std::stop_token stop) {
            while (!stop.stop_requested() && !stopRequested_.load())
                RunTransferPass();
            workerFinished_.store(true);
        },
        options_.workerStackBytes,
        // The program goes on without a worker: nothing queued is ever sent.
        [this](const std::string& text, const std::string& caption) { display_.ShowSystemMessage(text, caption); });
    if (!started) {
        worker_.reset();
        return false;
    }
    workerRunning_.store(true);
    return true;
}

bool TransferQueue::WaitUntilDrained(win::Clock& clock, int polls, uint32_t pollMs)
{
    for (int i = 0; i < polls; ++i) {
        if (ring_.IsEmpty())
            return true;
        display_.ProcessPendingMessages();
        clock.Sleep(pollMs);
    }
    return ring_.IsEmpty();
}

void TransferQueue::StopTransferThread()
{
    if (!IsTransferThreadRunning())
        return;
    stopRequested_.store(true);
    WakeWorker();
    // The worker may be waiting for the GUI thread (the failure question):
    // keep handling window messages until it has finished its entry.
    // A window message handled here may stop the worker again (a nested call): it
    // waits the same way, and whichever call gets here first ends the thread.
    while (!workerFinished_.load()) {
        display_.ProcessPendingMessages();
        clock_.Sleep(kStopPollMs);
    }
    if (!worker_)
        return;
    const std::unique_ptr<win::WorkerThread> worker = std::move(worker_);
    worker->Stop();
    workerRunning_.store(false);
    ring_.DropPending();
}

} // namespace devicelink
