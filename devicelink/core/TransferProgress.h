#pragma once
// The arithmetic of the long-transfer display: the progress countdown (not 0
// while the display is shown, counted down by the worker's empty polls), the
// peak fill level and the count of entries sent since the peak last grew.
//
// Both threads use it (the GUI opens the display, the worker counts down and
// computes bar positions), so one lock guards it all. Every opening starts a
// new generation; what the worker posts to the GUI carries the generation it
// belongs to, so that a late "end of display" of an earlier transfer cannot
// close the display of the next one.
#include <cstdint>
#include <mutex>
#include <optional>

namespace devicelink {

class TransferProgress {
public:
    static constexpr int kBarScale = 14300;
    static constexpr int kBarMaximum = 14336;
    // Reset opens the display after queueing: it ends at the first empty poll.
    static constexpr int kAfterQueueingCountdown = 1;
    // Slot selection and Store open it before queueing: ten empty polls.
    static constexpr int kBeforeQueueingCountdown = 10;

    struct BarUpdate {
        uint32_t generation;
        int position;
    };

    // ShowTransferProgress: the peak rises to the fill level, the done count
    // becomes 0, the countdown 1. Returns the bar position peak × 14300 / (peak + 1).
    BarUpdate OpenAfterQueueing(uint32_t fillLevel);
    // BeginStoreProgress: the countdown becomes 10 and the peak 1.
    uint32_t OpenBeforeQueueing();
    // An empty poll of the worker: when the countdown reaches 0 by it, the
    // generation whose display ends.
    std::optional<uint32_t> CountDownOnEmptyPoll();
    // After a sent entry: the bar position while the display is shown.
    std::optional<BarUpdate> NextBarPosition(uint32_t fillLevel);
    // TransferProgressValue.
    int Value(uint32_t fillLevel);
    // The failure question's Yes: the countdown becomes 0 and nothing ends the display.
    void Clear();

    bool IsShown() const;
    bool IsCurrent(uint32_t generation) const;
    int Countdown() const;
    uint32_t PeakFill() const;
    uint32_t DoneCount() const;
    // Leaves a peak from an earlier transfer, for tests.
    void SetPeakForTest(uint32_t peak, uint32_t done);

private:
    int ValueLocked(uint32_t fillLevel);

    mutable std::mutex mutex_;
    int countdown_ = 0;
    uint32_t peak_ = 0;
    uint32_t done_ = 0;
    uint32_t generation_ = 0;
};

} // namespace devicelink
