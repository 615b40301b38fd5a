/*
 * Turns a sample model into a device description: plain properties are copied into the fields,
 * then the parameters the model has get consecutive DSP addresses. Each address handed out is also
 * recorded as a named range, so fields and ranges cannot disagree. A parameter the model lacks
 * takes no words and its field is left untouched. The order of the allocations determines the
 * addresses, so moving or adding one shifts those after it.
 */
#include "tools/descgen/DescriptionBuilder.h"

namespace descgen {
namespace {

using settingmodel::DspAddress;

constexpr uint32_t kFirstAddress = 0x0020;
constexpr uint32_t kBiquadWords = 5;
constexpr uint32_t kFirstOrderWords = 3;
constexpr uint32_t kEqBlockWords = 15 * kBiquadWords;

// The bit number must lie between 0 and 31, as a wider shift of the mask is undefined.
bool Bit(uint32_t mask, int bit)
{
    return (mask >> bit) & 1u;
}

// Keeps a reference to the description it fills, which must outlive it. One counter serves all
// blocks, so an address is never handed out twice, not even in different blocks.
class Allocator {
public:
    explicit Allocator(BuiltDescription& out) : out_(out) {}

    // The first call returns 0x0020; if it took 5 words, the second returns 0x0025.
    DspAddress Take(const std::string& parameter, uint8_t block, uint32_t words)
    {
        DspAddress a;
        a.address = next_;
        a.block = block;
        out_.ranges.push_back({parameter, block, next_, words});
        next_ += words;
        return a;
    }

private:
    BuiltDescription& out_;
    uint32_t next_ = kFirstAddress;
};

std::string Indexed(const char* name, int index)
{
    return std::string(name) + "[" + std::to_string(index) + "]";
}

// Choices of the Control 1, Control 2 and mode-switch groups: the words of their selectors.
struct ItemCounts {
    uint32_t control1, control2, modeSwitch;
};

// The family decides first; the firmware file name counts only for a model outside families 1 and
// 2.
ItemCounts ItemCountsOf(const SampleModel& m)
{
    if (m.family == 1)
        return {3, 3, 3};
    if (m.family == 2)
        return {2, 2, 4};
    if (m.firmwareFileName == "CORVA.VQ1")
        return {4, 2, 2};
    return {3, 3, 3};
}

} // namespace

// A width of 0 means that the model lacks the entry, and BuildDescription then allocates nothing
// for it.
std::array<uint32_t, settingmodel::kDeviceConfigurationEntries> DeviceConfigurationWidths(const SampleModel& m)
{
    const ItemCounts n = ItemCountsOf(m);
    const bool pelta = m.firmwareFileName == "PELTA.VQ1";
    std::array<uint32_t, settingmodel::kDeviceConfigurationEntries> w{};
    if (m.family != 0) {
        // The pelta case swaps the widths of entries 2 and 6, so the total stays the same.
        w = {1, 1, pelta ? 2u : 1u, 1, 1, 2, pelta ? 1u : 2u, n.control1, n.control2, n.modeSwitch,
             2, 1, 1, 1, 1, 1, 1, 2};
    } else {
        // Family 0 has the Control 2 width at entries 3 and 4 instead of 8. Entries 8, 15 and 16
        // stay 0 whatever the model's mask says.
        w = {1, 1, 1, n.control2, n.control2, 2, 2, n.control1, 0, n.modeSwitch,
             2, 1, 1, 1, 2, 0, 0, 2};
    }
    for (int e = 0; e < settingmodel::kDeviceConfigurationEntries; ++e)
        if (!Bit(m.deviceConfiguration, e))
            w[std::size_t(e)] = 0;
    return w;
}

BuiltDescription BuildDescription(const SampleModel& m)
{
    BuiltDescription out;
    settingmodel::DescriptionFields& f = out.fields;
    f.ninthDelay = m.ninthDelay ? 1 : 0;
    f.inputCount = m.inputs;
    f.channelCount = m.channelCount;
    f.opticalInputCount = m.opticalInputs;
    f.loopChannelCount = m.loopChannels;
    f.configurationFlag = m.configurationPanel ? 1 : 0;
    f.brandVariant = m.brandVariant;
    f.mixerChannelCount = m.mixerChannels;
    f.routingCode = m.routingCode;
    f.crossoverResolution = m.crossoverResolution;
    f.deviceGeneration = m.generation;
    f.minEqQ = m.minEqQ;
    f.deviceFamily = m.family;
    for (int c = 0; c < settingmodel::kTableChannels; ++c) {
        f.variablePhase[std::size_t(c)] = Bit(m.variablePhase, c);
        const std::string name(m.channelNames[std::size_t(c)]);
        settingmodel::SetChannelName(f, c, name.c_str());
    }
    for (int c = 0; c < settingmodel::kModelChannels; ++c)
        f.subwooferCapable[std::size_t(c)] = Bit(m.subwooferCapable, c);

    Allocator next(out);
    // With 1 optical input and 4 inputs a selector takes 2 + 4 + 1 = 7 words.
    const uint32_t selectorWords = uint32_t(2 * m.opticalInputs + m.inputs + 1);
    // With more than one bank, channel 3 gets blocks 0 and 1 for signal and control, channel 4
    // gets 2 and 3. With one bank every channel gets 0 and 1.
    auto signalChip = [&](int c) { return uint8_t(m.banks > 1 && c >= 4 ? 2 : 0); };
    auto controlChip = [&](int c) { return uint8_t(signalChip(c) + 1); };
    constexpr uint8_t kGlobalChip = 1;

    for (int c = 0; c < m.loopChannels; ++c) {
        const auto s = signalChip(c);
        const auto k = controlChip(c);
        // Channel 0 gets a level meter word in every meter mode, the others only with a meter per
        // channel.
        if (m.meter == MeterMode::PerChannel || c == 0)
            f.levelMeter[c] = next.Take(Indexed("level meter", c), k, 1);
        f.eqBypassSwitch[c] = next.Take(Indexed("eq bypass switch", c), k, 2);
        if (m.parametricFilter)
            f.parametric[c] = next.Take(Indexed("parametric", c), s, kBiquadWords);
        f.highpassFirstOrder[c] = next.Take(Indexed("highpass first order", c), s, kFirstOrderWords);
        for (int b = 0; b < (m.thirdStages ? 3 : 2); ++b)
            f.highpassBiquad[b][c] = next.Take(Indexed(("highpass biquad " + std::to_string(b + 1)).c_str(), c), s,
                                               kBiquadWords);
        f.lowpassFirstOrder[c] = next.Take(Indexed("lowpass first order", c), s, kFirstOrderWords);
        for (int b = 0; b < (m.thirdStages ? 3 : 2); ++b)
            f.lowpassBiquad[b][c] = next.Take(Indexed(("lowpass biquad " + std::to_string(b + 1)).c_str(), c), s,
                                              kBiquadWords);
        f.mute[c] = next.Take(Indexed("mute", c), k, 1);
        f.polarity[c] = next.Take(Indexed("polarity", c), k, 1);
        f.delay[c] = next.Take(Indexed("delay", c), k, 1);
        f.gain[c] = next.Take(Indexed("gain", c), k, 1);
        // The two blocks of a channel are neighbours in the array: channel 3 has entries 6 and 7.
        // Without a second block the odd entry is left out, so the numbering of the other channels
        // does not move.
        f.eqBlock[2 * c] = next.Take(Indexed("eq block 1", c), s, kEqBlockWords);
        if (Bit(m.secondEqBlock, c))
            f.eqBlock[2 * c + 1] = next.Take(Indexed("eq block 2", c), s, kEqBlockWords);
        for (int slot = 0; slot < settingmodel::kRoutingSlots; ++slot)
            f.routingSelector[settingmodel::kRoutingSlots * c + slot] =
                next.Take(Indexed("routing selector", settingmodel::kRoutingSlots * c + slot), k, selectorWords);
        f.phaseAllPass[c] = next.Take(Indexed("phase all-pass", c), s, kBiquadWords);
        f.subwooferVolumeSwitch[c] = next.Take(Indexed("subwoofer volume switch", c), k, 2);
        f.mixerGain[c] = next.Take(Indexed("mixer gain", c), k, 1);
    }
    // Taken after the loop, so its address follows all the per-channel words instead of the other
    // delays.
    if (m.ninthDelay)
        f.delay[8] = next.Take("delay[8]", kGlobalChip, 1);
    if (m.eqBypassWord)
        f.eqBypassWord = next.Take("eq bypass word", kGlobalChip, 1);
    if (m.masterVolumeSwitch)
        f.masterVolumeSwitch = next.Take("master volume switch", kGlobalChip, 3);
    // Sized by channelCount, while the loop above runs over loopChannels.
    if (m.meter == MeterMode::SharedWord)
        f.levelMeterSelector = next.Take("level meter selector", kGlobalChip, uint32_t(m.channelCount));
    if (m.detectorEnvelopes)
        for (int n = 0; n < settingmodel::kDetectorEnvelopes; ++n)
            f.detectorEnvelope[n] = next.Take(Indexed("detector envelope", n), kGlobalChip, 3);
    // The same widths decide which entries exist and how many words each takes, so skipped entries
    // leave no gap in the addresses.
    const auto widths = DeviceConfigurationWidths(m);
    for (int e = 0; e < settingmodel::kDeviceConfigurationEntries; ++e)
        if (widths[std::size_t(e)] != 0)
            f.deviceConfiguration[e] = next.Take(Indexed("device configuration", e), kGlobalChip, widths[std::size_t(e)]);
    return out;
}

} // namespace descgen
