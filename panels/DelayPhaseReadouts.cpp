/*
 * Turns sample counts and phase steps into the panels' readout texts, and finds the reference
 * delay and the slider range that go with them.
 */
#include "panels/DelayPhaseReadouts.h"

#include "settingmodel/AlignEdits.h"
#include "settingmodel/SettingRanges.h"

#include <algorithm>

namespace panels {

namespace {

constexpr float kSampleRate = 48000.0f;
constexpr float kCentimetresPerMillisecond = 34.0f;
constexpr double kSecondUnitPerCentimetre = 20.0 / 49.0;

float Milliseconds(int64_t samples)
{
    // 480 samples give 480 * 1000 / 48000 = 10 ms.
    return float(samples) * 1000.0f / kSampleRate;
}

float Centimetres(int32_t samples)
{
    // The same 480 samples give 10 * 34 = 340 cm.
    return Milliseconds(samples) * kCentimetresPerMillisecond;
}

} // namespace

QString DelayMillisecondsText(int64_t samples)
{
    return QString::asprintf("%.2f", double(Milliseconds(samples)));
}

QString DelayCentimetresText(int32_t samples)
{
    return QString::asprintf("%.1f", double(Centimetres(samples)));
}

QString DelaySecondDistanceText(int32_t samples)
{
    // 340 cm read as 340 * 20 / 49, shown as 138.8.
    return QString::asprintf("%.1f", double(Centimetres(samples)) * kSecondUnitPerCentimetre);
}

int32_t LargestLoopChannelDelay(const settingmodel::AlignEdits& model)
{
    // Starting at zero makes the result 0 when there are no loop channels.
    int32_t largest = 0;
    for (int channel = 0; channel < model.LoopChannelCount(); ++channel)
        largest = std::max(largest, model.GetDelay(channel));
    return largest;
}

bool HasSteppedPhase(const settingmodel::AlignEdits& model, int channel)
{
    return model.IsSubwooferChannel(channel) && model.Description().HasVariablePhase(channel) != 0;
}

int PhaseSliderMaximum(bool steppedPhase)
{
    return settingmodel::PhaseRange(steppedPhase).highest;
}

QString PhaseDegreesText(int32_t phase, bool steppedPhase)
{
    // Step 3 of a stepped phase reads 67.5; an inverted polarity, value 1, reads 180.0.
    return QString::asprintf("%.1f", double(phase) * (steppedPhase ? 22.5 : 180.0));
}

} // namespace panels
