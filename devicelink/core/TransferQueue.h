#pragma once
// The transfer ring with its program-wide state and its worker thread.
//
// The GUI thread does not wait for DSP writes: it queues them here and goes on;
// the worker (`TransferThread`) takes the entries in order and sends each as one
// request through TransferRequests. The same ring carries the level-meter read
// with its completion callback and, while the setting is being stored, the
// EEPROM writes of the store. The long-transfer display (the connect window
// shown again with its progress bar while a whole setting drains) is driven
// from here through TransferDisplay.
//
// Threads: every function is for the GUI thread unless it says otherwise. The
// worker touches no window; it posts bar positions and the end of the display
// to the GUI thread.
#include "devicelink/core/TransferDisplay.h"
#include "devicelink/core/TransferProgress.h"
#include "devicelink/core/TransferRequests.h"
#include "devicelink/core/TransferRing.h"
#include "devicelink/core/WorkerPriority.h"
#include "platform/win/Clock.h"
#include "platform/win/WorkerThread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace devicelink {

inline constexpr std::string_view kTransferBusyText = "Wait until transfer is over!";
inline constexpr std::string_view kTransferBusyCaption = "Info";
inline constexpr std::string_view kStoreIncompleteText =
    "The setting was not stored completely: the DSP did not take every write. Please store again !";
inline constexpr std::string_view kStoreIncompleteCaption = "Error";

// The worker polls an empty ring every 10 ms.
constexpr uint32_t kWorkerEmptyPollMs = 10;
struct TransferOptions {
    uint32_t ringSize = kTransferRingSize;
    // The stack the worker asks for (the platform layer gives a Linux thread at least 1 MiB).
    size_t workerStackBytes = win::WorkerThread::kRequestedStack;
};

// What became of one queue request. The ring never overwrites a pending entry:
// when it is full the GUI thread waits, handling window messages, until the
// worker has freed a slot; only when no worker runs (none started, it could not
// be created, or it was stopped), so that no slot would ever free, is the new
// entry refused.
enum class QueueResult {
    Queued,
    AddressZero, // a DSP write to address 0: the parameter does not exist here
    RingFull,    // refused: the ring is full and no worker drains it
    TooLong,     // more than kMaxTransferBytes
};

// What one pass of the worker's loop did.
enum class TransferPass {
    EmptyPoll, // the ring was empty: 10 ms pause, countdown
    EntryTaken // one entry was taken (sent, skipped or dropped) and freed
};

class TransferQueue {
public:
    TransferQueue(TransferRequests& requests, TransferDisplay& display, win::Clock& clock = win::DefaultClock(),
                  TransferOptions options = {}, std::unique_ptr<WorkerPriority> priority = nullptr);
    // Stops and joins the worker.
    ~TransferQueue();
    TransferQueue(const TransferQueue&) = delete;
    TransferQueue& operator=(const TransferQueue&) = delete;

    // One write of n bytes to a DSP word address: type 5 in store mode, else
    // type flags | 1 (flags 0, or kTransferNeverSuperseded for the lowered gains).
    // A live write supersedes older pending live writes of the same chip,
    // address and length; then the GUI handles its pending window messages.
    QueueResult QueueDspWrite(uint8_t chip, uint16_t wordAddress, const uint8_t* data, int n, uint8_t flags);
    // One write of n bytes to the first program EEPROM (type 6, address 0 queued
    // and dropped by the worker); then pending window messages are handled.
    QueueResult QueueEepromWrite(uint8_t chip, uint16_t eepromAddress, const uint8_t* data, int n);
    // The write that closes a store, queued like QueueEepromWrite; the worker sends it
    // only when no EEPROM write has failed since BeginStoreReport and the EEPROM writes
    // of the store (the image) read back as written; then it reads the sum back too
    // (kTransferStoreSum).
    QueueResult QueueStoreSum(uint8_t chip, uint16_t eepromAddress, const uint8_t* data, int n);
    // One read of n bytes; supersedes older pending reads of the same place.
    // The callback runs on the worker after a successful read and must only
    // store the answer. No window messages are handled.
    QueueResult QueueDspRead(uint8_t chip, uint16_t wordAddress, int n, TransferCallback callback);
    // Marks older pending entries of exactly this type byte as superseded (see TransferRing).
    void SupersedePending(uint8_t type, uint8_t chip, uint16_t address, int n);

    // While store mode is on, queued parameter writes go to the EEPROM.
    void BeginStoreMode();
    void EndStoreMode();
    bool IsStoreMode() const { return storeMode_.load(); }

    // Switched on at the end of the hand-over; before it the worker drops DSP writes.
    void SetLiveDspWrites(bool on) { liveDspWrites_.store(on); }
    bool LiveDspWrites() const { return liveDspWrites_.load(); }

    // Starts the worker (at "Connect"). When it cannot be created the user is
    // told "Thread Creation Failed" and the program goes on without it; false then.
    bool StartTransferThread();
    // Orderly end of the worker (the stop sequence, before the device and the
    // logs are closed): the worker finishes the entry it is sending, then what is
    // still pending is dropped unsent. Handles window messages while it waits,
    // so a failure question the worker is waiting on can still be answered. Once
    // stopped, a call does nothing; a call from inside another's wait (a message
    // handled there) waits as well, and the worker is ended once.
    void StopTransferThread();
    bool IsTransferThreadRunning() const { return workerRunning_.load(); }
    // Waits while the ring holds entries, at most `polls` pauses of `pollMs` on `clock`,
    // handling window messages meanwhile: the worker may be waiting for the GUI thread
    // (the failure question), and the windows stay alive. True when the ring drained.
    bool WaitUntilDrained(win::Clock& clock, int polls, uint32_t pollMs);

    // The long-transfer display after a whole setting has been queued (Reset).
    void ShowTransferProgress();
    // The long-transfer display before a whole setting is queued (slot selection, Store).
    void BeginStoreProgress();
    // Store: the count of failed EEPROM writes starts again, and when the display has
    // ended with any of them failed the user is told (kStoreIncompleteText): the stored
    // setting is incomplete and has no sum.
    void BeginStoreReport();
    // The bar position 0 … 14300 (worker or GUI thread). Not a plain read: each
    // call counts one more entry as sent (and raises the peak to the fill
    // level), so each call moves the bar on.
    int TransferProgressValue();
    // Shows the message box "Wait until transfer is over!" and returns true
    // while the long-transfer display is shown; false, and no box, otherwise.
    // For the commands the user must be told to wait with; TransferPending asks
    // the same without the box.
    bool IsTransferBusy();
    // Whether the long-transfer display is shown (a whole setting or a store is
    // still draining). Shows nothing, changes nothing.
    bool TransferPending() const { return progress_.IsShown(); }
    // The failure question's Yes: the display no longer counts as shown and stays until the end.
    void ClearProgressCountdown() { progress_.Clear(); }

    // EEPROM writes of the worker (store-mode parameter words, the setting image)
    // that failed, or whose bytes did not read back as written: Store can tell the
    // user after its display has closed.
    uint32_t FailedEepromWrites() const { return failedEepromWrites_.load(); }
    void ResetFailedEepromWrites() { failedEepromWrites_.store(0); }

    uint32_t FillLevel() const { return ring_.FillLevel(); }
    TransferRing& Ring() { return ring_; }
    TransferProgress& Progress() { return progress_; }

    // One pass of the worker's loop. The worker thread runs it forever; tests
    // run it on their own thread to step the worker exactly (worker thread only).
    TransferPass RunTransferPass();
    // Dispatchers of the worker (worker thread only).
    void DispatchDspWrite(TransferEntry& entry);
    void DispatchDspRead(TransferEntry& entry);
    void DispatchParamToEeprom(TransferEntry& entry);
    void DispatchEepromWrite(TransferEntry& entry);
    void DispatchStoreSum(TransferEntry& entry);

private:
    bool WaitForFreeSlot();
    TransferEntry& FillEntry(uint8_t type, uint8_t chip, uint16_t address, const uint8_t* data, int n);
    void CountDownOnEmptyPoll();
    // At the end of the display (GUI thread): a store with failed writes says so.
    void ReportIncompleteStore();
    QueueResult QueueEepromEntry(uint8_t type, uint8_t chip, uint16_t eepromAddress, const uint8_t* data, int n);
    void PostBarPosition();
    // Worker thread: notes an EEPROM write of the running store for its read-back.
    void NoteStoreWrite(const TransferEntry& entry);
    // Worker thread: whether every byte reads back as written (READ EEPROM, first program EEPROM).
    bool ReadsBackAsWritten(uint16_t address, const uint8_t* bytes, size_t n);
    // The worker's pause on an empty ring; see TransferThread.cpp.
    bool PauseOnEmptyRing();
    // Ends that pause early: something was queued, a countdown began, or the worker is to stop.
    void WakeWorker();

    TransferRequests& requests_;
    TransferDisplay& display_;
    win::Clock& clock_;
    TransferOptions options_;
    std::unique_ptr<WorkerPriority> priority_;
    TransferRing ring_;
    TransferProgress progress_;

    std::atomic<bool> storeMode_{false};
    std::atomic<bool> liveDspWrites_{false};
    std::atomic<uint32_t> failedEepromWrites_{0};
    std::atomic<bool> storeReport_{false};
    // Counted up by BeginStoreReport: which store the noted writes belong to.
    std::atomic<uint32_t> storeNumber_{0};
    // The EEPROM writes of the running store, in order (worker thread only).
    struct StoreWrite {
        uint16_t address;
        std::vector<uint8_t> bytes;
    };
    std::vector<StoreWrite> storeWrites_;
    uint32_t storeWritesOf_ = 0;

    std::unique_ptr<win::WorkerThread> worker_;
    std::atomic<bool> workerRunning_{false};
    std::atomic<bool> workerFinished_{false};
    std::atomic<bool> stopRequested_{false};
    // Only on the system clock does the worker sleep until woken; on any other
    // clock its empty pause is the clock's own, so tests step it exactly.
    const bool wakeable_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
};

} // namespace devicelink
