#pragma once
// The delay and phase readouts that the main and align panels share: a delay of so many
// samples at 48 kHz as milliseconds and as the distance sound travels in that time
// (centimetres, and the second unit at 20/49 of them), and a phase in degrees.
#include <QString>

#include <cstdint>

namespace settingmodel {
class AlignEdits;
}

namespace panels {

// 64 bits: in distance mode the time is a difference of two delays.
QString DelayMillisecondsText(int64_t samples);
QString DelayCentimetresText(int32_t samples);
QString DelaySecondDistanceText(int32_t samples);

// The largest delay of the channels the panels loop over: in distance mode a channel's
// time is its delay below this one, as the processor receives it.
int32_t LargestLoopChannelDelay(const settingmodel::AlignEdits& model);

// A subwoofer channel with variable phase steps through sixteen all-pass steps of 22.5
// degrees; every other channel has the polarity alone.
bool HasSteppedPhase(const settingmodel::AlignEdits& model, int channel);
int PhaseSliderMaximum(bool steppedPhase);
QString PhaseDegreesText(int32_t phase, bool steppedPhase);

} // namespace panels
