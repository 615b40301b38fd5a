#pragma once
// The hidden gesture that reveals "Firmware Update" on the first window of the
// DSP tool and of the updater: a short, fixed sequence of mouse presses on the
// window's free area (a setting, see FlashingSettings). A press of the expected
// button moves it on; any other press starts it again (counting as the first
// press when it is the sequence's first button). "Connect" and the update
// buttons switch it off for the rest of the run.
#include "devicelink/flows/FlashingSettings.h"

#include <vector>

namespace devicelink {

enum class GestureState { NotStarted, PartlyDone, Complete, SwitchedOff };

class FirmwareGesture {
public:
    explicit FirmwareGesture(std::vector<GestureButton> sequence);

    // True for the press that completes the sequence (once in a run).
    bool Press(GestureButton button);
    void SwitchOff() { state_ = GestureState::SwitchedOff; }
    GestureState State() const { return state_; }

private:
    std::vector<GestureButton> sequence_;
    size_t done_ = 0;
    GestureState state_ = GestureState::NotStarted;
};

} // namespace devicelink
