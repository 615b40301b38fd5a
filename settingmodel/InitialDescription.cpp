// The description in force from program start until the first file is loaded.
// Its addresses never reach a processor (online a file is loaded before live
// writes begin, offline every write is dropped); they are distinct so that a
// test can still tell the writes apart. What the panels see are the counts,
// flags, names, routing codes and which entries are 0.
#include "settingmodel/DescriptionFields.h"

#include <algorithm>
#include <cstring>

namespace settingmodel {
namespace {

constexpr int kInitialChannels = 6;

// Hands out consecutive word ranges in memory block 0.
class InitialAddresses {
public:
    DspAddress Next(uint32_t words)
    {
        DspAddress a;
        a.address = next_;
        next_ += words;
        return a;
    }

private:
    uint32_t next_ = 0x0010;
};

} // namespace

void SetChannelName(DescriptionFields& fields, int channel, const char* name)
{
    if (channel < 0 || channel >= kTableChannels)
        return;
    auto& slot = fields.channelNames[channel];
    slot.fill(0);
    std::memcpy(slot.data(), name, std::min<std::size_t>(std::strlen(name), slot.size()));
}

DescriptionFields InitialDescriptionFields()
{
    DescriptionFields f;
    f.ninthDelay = 0;
    f.variablePhase.fill(1);
    f.inputCount = 4;
    f.opticalInputCount = 0;
    f.channelCount = kInitialChannels;
    f.loopChannelCount = f.channelCount; // set to the channel count at program start
    f.mixerChannelCount = f.channelCount;
    f.configurationFlag = 1;
    f.brandVariant = 3;
    f.subwooferCapable.fill(1);
    f.subwooferCapable[8] = 0;

    const char* names[kTableChannels] = {"Front Left", "Front Right", "Rear Left", "Rear Right",
                                         "Subwoofer", "Front Left", "Front Left", "Front Left"};
    for (int c = 0; c < kTableChannels; ++c)
        SetChannelName(f, c, names[c]);

    f.routingCode = {4, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0};
    f.crossoverResolution = 8;
    f.deviceGeneration = 2;
    f.minEqQ = 5;
    f.deviceFamily = 1;

    const uint32_t selectorWords = uint32_t(2 * f.opticalInputCount + f.inputCount + 1);
    InitialAddresses next;
    f.levelMeter[0] = next.Next(1);
    for (int c = 0; c < kInitialChannels; ++c) {
        f.eqBypassSwitch[c] = next.Next(2);
        f.highpassFirstOrder[c] = next.Next(3);
        f.highpassBiquad[0][c] = next.Next(5);
        f.highpassBiquad[1][c] = next.Next(5);
        f.lowpassFirstOrder[c] = next.Next(3);
        f.lowpassBiquad[0][c] = next.Next(5);
        f.lowpassBiquad[1][c] = next.Next(5);
        f.mute[c] = next.Next(1);
        f.polarity[c] = next.Next(1);
        f.delay[c] = next.Next(1);
        f.gain[c] = next.Next(1);
        f.eqBlock[2 * c] = next.Next(75);
        f.eqBlock[2 * c + 1] = next.Next(75);
        for (int s = 0; s < kRoutingSlots; ++s)
            f.routingSelector[kRoutingSlots * c + s] = next.Next(selectorWords);
        f.phaseAllPass[c] = next.Next(5);
        f.subwooferVolumeSwitch[c] = next.Next(2);
        f.mixerGain[c] = next.Next(1);
    }
    f.levelMeterSelector.address = 0x70D;
    for (int e : {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17})
        f.deviceConfiguration[e] = next.Next(4);
    return f;
}

} // namespace settingmodel
