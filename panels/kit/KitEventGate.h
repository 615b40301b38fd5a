#pragma once
// The kit's rule for events that arrive while one of its handlers is still running.
//
// An action queues DSP writes, and queuing lets the GUI process pending window messages
// (timers, presses, moves, keys). Without a rule the kit would be entered again half way
// through a handler, with its pending button, dragged slider or selection changed under
// the outer handler's feet. The kit handles one event at a time:
// - a move is merged: it is not handled inside the running handler, but once that handler
//   has returned the dragged slider follows the latest cursor position (the drag neither
//   re-enters itself nor loses where the mouse stopped);
// - a release is always taken: it only ends the press (mouse state, dragged slider), so a
//   button let go during a long action is never left "held";
// - a press, a click event, a click-timer tick and a key are dropped: a dropped tick comes
//   again with the still running timer, a dropped click event is performed by the timer,
//   and a key or press that came while the panel was busy is not stepped later when the
//   user no longer expects it.
namespace panels {

class KitEventGate {
public:
    bool Busy() const { return depth_ > 0; }

    // Held while a handler runs.
    class Pass {
    public:
        explicit Pass(KitEventGate& gate) : gate_(gate) { ++gate_.depth_; }
        ~Pass() { --gate_.depth_; }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        KitEventGate& gate_;
    };

    void NoteMissedMove() { missedMove_ = true; }
    // Whether a move came while the gate was busy (and forgets it).
    bool TakeMissedMove()
    {
        const bool missed = missedMove_;
        missedMove_ = false;
        return missed;
    }

private:
    int depth_ = 0;
    bool missedMove_ = false;
};

} // namespace panels
