/*
 * Follows the button sequence with a count of matched presses; Complete and SwitchedOff are final
 * for Press.
 */
#include "devicelink/flows/FirmwareGesture.h"

namespace devicelink {

FirmwareGesture::FirmwareGesture(std::vector<GestureButton> sequence) : sequence_(std::move(sequence))
{
    // An empty sequence would reveal the button without any gesture.
    if (sequence_.empty())
        state_ = GestureState::SwitchedOff;
}

bool FirmwareGesture::Press(GestureButton button)
{
    // Also keeps the index below valid: after completion done_ equals the sequence's size, and an
    // empty sequence has no first element.
    if (state_ == GestureState::Complete || state_ == GestureState::SwitchedOff)
        return false;
    // A wrong press keeps no longer partial match: for A A B, a third A sets the count back to 1.
    if (button == sequence_[done_])
        ++done_;
    else
        done_ = button == sequence_[0] ? 1 : 0;
    if (done_ == sequence_.size()) {
        state_ = GestureState::Complete;
        return true;
    }
    state_ = done_ == 0 ? GestureState::NotStarted : GestureState::PartlyDone;
    return false;
}

} // namespace devicelink
