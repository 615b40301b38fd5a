/*
 * Turns queue fill levels into bar positions and decides when the display ends. Openings set the
 * countdown and take a new generation; sent entries then move the bar, while empty polls lower the
 * countdown. Public methods lock once and ValueLocked relies on that lock.
 */
#include "devicelink/core/TransferProgress.h"

namespace devicelink {

TransferProgress::BarUpdate TransferProgress::OpenAfterQueueing(uint32_t fillLevel)
{
    std::lock_guard lock(mutex_);
    if (fillLevel > peak_)
        peak_ = fillLevel;
    done_ = 0;
    ++generation_;
    countdown_ = kAfterQueueingCountdown;
    // A peak of 99 gives 99 × 14300 / 100 = 14157. The added 1 avoids dividing by zero, and 64
    // bits keep the product from overflowing.
    return {generation_, int(int64_t(peak_) * kBarScale / (int64_t(peak_) + 1))};
}

uint32_t TransferProgress::OpenBeforeQueueing()
{
    std::lock_guard lock(mutex_);
    countdown_ = kBeforeQueueingCountdown;
    peak_ = 1;
    ++generation_;
    return generation_;
}

std::optional<uint32_t> TransferProgress::CountDownOnEmptyPoll()
{
    std::lock_guard lock(mutex_);
    if (countdown_ == 0)
        return std::nullopt;
    // Empty polls need not be consecutive, since sent entries do not restart the countdown. The
    // check for 0 above lets each opening end once at most.
    if (--countdown_ != 0)
        return std::nullopt;
    return generation_;
}

std::optional<TransferProgress::BarUpdate> TransferProgress::NextBarPosition(uint32_t fillLevel)
{
    std::lock_guard lock(mutex_);
    if (countdown_ == 0)
        return std::nullopt;
    return BarUpdate{generation_, ValueLocked(fillLevel)};
}

int TransferProgress::Value(uint32_t fillLevel)
{
    std::lock_guard lock(mutex_);
    return ValueLocked(fillLevel);
}

int TransferProgress::ValueLocked(uint32_t fillLevel)
{
    // With peak 4 and fill level 9, the peak becomes 9 and done 1, giving 8 × 14300 / 10 = 11440;
    // the next call gives 10010.
    if (fillLevel > peak_) {
        peak_ = fillLevel;
        done_ = 0;
    }
    if (done_ < peak_)
        ++done_;
    // The store display sets the peak to 1 but leaves the done count of the display
    // before it, which may lie above: nothing is left then, and the bar shows 0.
    const int64_t left = done_ < peak_ ? int64_t(peak_ - done_) : 0;
    return int(left * kBarScale / (int64_t(peak_) + 1));
}

void TransferProgress::Clear()
{
    std::lock_guard lock(mutex_);
    // The generation stays, so updates already posted remain current.
    countdown_ = 0;
}

bool TransferProgress::IsShown() const
{
    std::lock_guard lock(mutex_);
    return countdown_ != 0;
}

bool TransferProgress::IsCurrent(uint32_t generation) const
{
    std::lock_guard lock(mutex_);
    return generation == generation_;
}

int TransferProgress::Countdown() const
{
    std::lock_guard lock(mutex_);
    return countdown_;
}

uint32_t TransferProgress::PeakFill() const
{
    std::lock_guard lock(mutex_);
    return peak_;
}

uint32_t TransferProgress::DoneCount() const
{
    std::lock_guard lock(mutex_);
    return done_;
}

void TransferProgress::SetPeakForTest(uint32_t peak, uint32_t done)
{
    std::lock_guard lock(mutex_);
    peak_ = peak;
    done_ = done;
}

} // namespace devicelink
