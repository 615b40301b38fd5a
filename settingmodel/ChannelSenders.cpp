// Gain, delay, phase, mute, routing and equaliser-bypass words of the
// channels, the volume-source switches and the level-meter read.
#include "settingmodel/SettingModel.h"

#include "settingmodel/DspSenders.h"
#include "settingmodel/FilterMaths.h"

#include <algorithm>

namespace settingmodel {
namespace {

// The word address n words after a parameter's; address 0 stays 0 (missing).
DspAddress WordsAfter(const DspAddress& at, uint32_t n)
{
    if (!at.Exists())
        return {};
    DspAddress next = at;
    next.address = at.address + n;
    return next;
}

// A switch of one-word 0.0/1.0 positions at consecutive addresses: position
// `on` gets 1.0, the others 0.0. Nothing when the switch is missing.
void SendSwitch(DspSink& sink, const DspAddress& at, int positions, int on)
{
    if (!at.Exists())
        return;
    for (int k = 0; k < positions; ++k) {
        const DspAddress word = WordsAfter(at, uint32_t(k));
        // SendMute takes a mute flag, so the test is inverted: every position but the chosen one
        // is sent as muted. With on = 1 of 3 positions the words are 0.0, 1.0, 0.0.
        SendMute(sink, k != on, word.WordAddress(), word.block);
    }
}

} // namespace

// ---- Gain ----

int32_t SettingModel::GetChannelGain(int channel) const
{
    return ChannelValue(fields_.gain, channel);
}

void SettingModel::SetChannelGainLinked(int32_t gainDb)
{
    // While sending is suspended the gain is not stored either, so the call has no effect at all
    // and the fields never run ahead of what was sent from here.
    if (IsSendSuspended())
        return;
    ForEachLinkedChannel([&](int c) {
        fields_.gain[std::size_t(c)] = gainDb;
        SendChannelGain(0, c, false, 0);
    });
}

// The value argument counts only with useValue set, which sends a gain without storing it;
// otherwise the stored gain goes out and value is ignored.
void SettingModel::SendChannelGain(int32_t value, int channel, bool useValue, uint8_t flags)
{
    const DspAddress at = description_.GetGainAddress(channel);
    const double gainDb = useValue ? value : ChannelValue(fields_.gain, channel);
    SendGainDb(sink_, gainDb, at.WordAddress(), at.block, flags);
}

void SettingModel::SendAllGains()
{
    for (int c = 0; c < LoopChannelCount(); ++c)
        SendChannelGain(0, c, false, 0);
}

// Sends each stored gain lowered by offsetDb and leaves the fields as they are: a stored −6 with
// an offset of 10 goes out as −16. SendAllGains sends the plain stored gains again.
void SettingModel::SendAllGainsOffset(int32_t offsetDb)
{
    // In double: a hostile stored gain minus the offset must not overflow.
    for (int c = 0; c < LoopChannelCount(); ++c) {
        const DspAddress at = description_.GetGainAddress(c);
        SendGainDb(sink_, double(fields_.gain[std::size_t(c)]) - double(offsetDb), at.WordAddress(), at.block,
                   kNeverSuperseded);
    }
}

// ---- Delay ----

void SettingModel::SetDelay(int32_t samples, int channel)
{
    if (IsSendSuspended())
        return;
    // The last model channel is handled before the loop limit is checked, and its delay is sent as
    // stored, whatever the mode.
    if (channel == kModelChannels - 1) {
        fields_.delay[std::size_t(channel)] = samples;
        SendDelay(samples, channel);
        return;
    }
    if (channel < 0 || channel >= LoopChannelCount())
        return;
    fields_.delay[std::size_t(channel)] = samples;
    // In distance mode one change can move the largest delay, on which the other channels' words
    // depend, so all of them go out again.
    if (fields_.delayMode == 0)
        SendDelay(samples, channel);
    else
        SendAllDelays();
}

void SettingModel::SendDelay(int64_t samples, int channel)
{
    // The processor takes the delay plus one as a plain integer; computed in
    // 64 bits and saturated, so a hostile stored delay cannot overflow.
    const DspAddress at = description_.GetDelayAddress(channel);
    SendWord(sink_, EncodeInteger(double(samples + 1)), at.WordAddress(), at.block);
}

void SettingModel::SwitchDelayMode(uint32_t mode)
{
    const bool changed = fields_.delayMode != mode;
    // Stored before the resend, because SendAllDelays reads the mode from the fields.
    fields_.delayMode = mode;
    if (changed)
        SendAllDelays();
}

void SettingModel::SendAllDelays()
{
    const int count = LoopChannelCount();
    // Any mode but 0 is "Distance", as the panel's button shows it.
    if (fields_.delayMode == 0) {
        for (int c = 0; c < count; ++c)
            SendDelay(fields_.delay[std::size_t(c)], c);
    } else {
        // Each channel is sent how far it lies below the largest: delays of 10, 30 and 20 give 20,
        // 0 and 10, to which SendDelay adds its one. The 64-bit type keeps the difference of two
        // extreme stored values from overflowing.
        int64_t largest = 0;
        for (int c = 0; c < count; ++c)
            largest = std::max<int64_t>(largest, fields_.delay[std::size_t(c)]);
        for (int c = 0; c < count; ++c)
            SendDelay(largest - fields_.delay[std::size_t(c)], c);
    }
    // The last model channel goes out in either mode with its stored delay, as in SetDelay.
    SendDelay(fields_.delay[kModelChannels - 1], kModelChannels - 1);
}

// ---- Phase ----

int32_t SettingModel::GetPhase(int channel) const
{
    return ChannelValue(fields_.phase, channel);
}

void SettingModel::SetPhaseLinked(int32_t value, int channel)
{
    if (IsSendSuspended() || !IsModelChannel(channel))
        return;
    // Its own rule: the channel itself, and the linked channels only when the
    // channel's own bit is set.
    const bool ownBitSet = channel < 32 && ((fields_.linkMask >> channel) & 1u) != 0;
    const int count = LoopChannelCount();
    // Runs over all model channels, not just the loop channels, so that a channel beyond the loop
    // count can still be set itself; linked ones must lie below the count. With link bits 0 and 2
    // set, a change to channel 0 reaches channel 2 as well, while a change to channel 1 stays
    // there.
    for (int i = 0; i < kModelChannels; ++i) {
        const bool linked = ownBitSet && i < count && ((fields_.linkMask >> i) & 1u) != 0;
        if (i != channel && !linked)
            continue;
        // The kind of each target decides what the value means: an all-pass step for a subwoofer,
        // a polarity for the others. A step above 1 is therefore skipped by linked channels that
        // are not subwoofers, and they keep the phase they had.
        if (IsSubwooferChannel(i)) {
            fields_.phase[std::size_t(i)] = value;
            SendAllPassPhase(value, i);
        } else if (value <= 1) {
            fields_.phase[std::size_t(i)] = value;
            SendPolarityPhase(i);
        }
    }
}

// Polarity and all-pass are written together. The all-pass gets the pass-through record here, so
// that a step sent earlier does not stay in effect; SendAllPassPhase sends a plain polarity for
// the same reason.
void SettingModel::SendPolarityPhase(int channel)
{
    const DspAddress polarity = description_.GetPolarityAddress(channel);
    SendPolarity(sink_, ChannelValue(fields_.phase, channel) != 0, polarity.WordAddress(), polarity.block);
    BiquadCoefficients passThrough;
    ResetBiquad(passThrough);
    const DspAddress allPass = description_.GetPhaseAllPassAddress(channel);
    SendBiquad(sink_, passThrough, allPass.WordAddress(), allPass.block);
}

void SettingModel::SendAllPassPhase(int32_t step, int channel)
{
    // Clamped for the table lookup only, while the stored phase keeps the number it was given: −3
    // uses step 0, and a step past the end uses the last one.
    const int s = std::clamp<int32_t>(step, 0, int32_t(kAllPassStepHz.size()) - 1);
    BiquadCoefficients allPassSection;
    CalcAllPass(kAllPassStepHz[std::size_t(s)], 1.0, allPassSection);
    const DspAddress allPass = description_.GetPhaseAllPassAddress(channel);
    SendBiquad(sink_, allPassSection, allPass.WordAddress(), allPass.block);
    const DspAddress polarity = description_.GetPolarityAddress(channel);
    SendPolarity(sink_, false, polarity.WordAddress(), polarity.block);
}

void SettingModel::SendAllPhases()
{
    for (int c = 0; c < LoopChannelCount(); ++c) {
        if (IsSubwooferChannel(c))
            SendAllPassPhase(fields_.phase[std::size_t(c)], c);
        else
            SendPolarityPhase(c);
    }
}

// ---- Mute ----

int32_t SettingModel::GetMute(int channel) const
{
    return ChannelValue(fields_.mute, channel);
}

void SettingModel::SetMuteLinked(int32_t mute)
{
    if (IsSendSuspended())
        return;
    ForEachLinkedChannel([&](int c) {
        fields_.mute[std::size_t(c)] = mute;
        SendChannelMute(c);
    });
}

// Unlike SetMuteLinked this ignores the link mask, and it accepts any model channel.
void SettingModel::SetMute(int channel, int32_t mute)
{
    if (IsSendSuspended() || !IsModelChannel(channel))
        return;
    fields_.mute[std::size_t(channel)] = mute;
    SendChannelMute(channel);
}

// Any nonzero stored value counts as muted.
void SettingModel::SendChannelMute(int channel)
{
    const DspAddress at = description_.GetMuteAddress(channel);
    SendMute(sink_, ChannelValue(fields_.mute, channel) != 0, at.WordAddress(), at.block);
}

void SettingModel::SendAllMutes()
{
    for (int c = 0; c < LoopChannelCount(); ++c)
        SendChannelMute(c);
}

// ---- Routing ----

int32_t FoldRoutingSource(const DeviceDescription& description, int32_t source)
{
    // Each optical input adds two sources after the analog ones. With 6 inputs and 1 optical input
    // the last source is 8, so 9 folds to AnalogRoutingSource(3), from 9 % 6. Sources up to the
    // last one pass unchanged, and the test for inputs avoids a division by zero.
    const int32_t inputs = description.GetInputCount();
    const int32_t lastSource = inputs + 2 * description.GetOpticalInputCount();
    if (source > lastSource && inputs > 0)
        return AnalogRoutingSource(source % inputs);
    return source;
}

int32_t SettingModel::GetRoutingSource(int element) const
{
    if (element < 0 || element >= kRoutingElements)
        return 0;
    // Folding happens on reading alone: the field keeps its raw source, and SendRoutingSelector
    // looks up the code of that raw value.
    return FoldRoutingSource(description_, fields_.routing[std::size_t(element)]);
}

void SettingModel::SetRoutingSource(int element, int32_t source, bool send)
{
    if (element < 0 || element >= kRoutingElements)
        return;
    fields_.routing[std::size_t(element)] = source;
    if (send) {
        // Elements lie channel by channel, kRoutingSlots to each, so the remainder is the slot and
        // the quotient the channel. The mixer gain follows because the change may alter how many
        // slots are in use.
        SendRoutingSelector(element % kRoutingSlots, element / kRoutingSlots);
        SendMixerGain(element / kRoutingSlots);
    }
}

void SettingModel::SendRoutingSelector(int slot, int channel)
{
    if (channel < 0 || channel >= LoopChannelCount() || slot < 0 || slot >= kRoutingSlots)
        return;
    // A source outside the code table (only a foreign file holds one) routes
    // nothing: the code is −1 and the selector all zero.
    const int32_t source = fields_.routing[std::size_t(kRoutingSlots * channel + slot)];
    const DspAddress at = description_.GetRoutingSelectorAddress(channel, slot);
    SendSelector(sink_, description_.GetRoutingCode(source), at.WordAddress(), at.block,
                 description_.GetRoutingSelectorSize());
}

void SettingModel::SendMixerGain(int channel)
{
    if (!IsModelChannel(channel))
        return;
    // Counts the slots that hold anything but kNoRoutingSource, from 0 to kRoutingSlots; the
    // factor is derived from this count, not from which sources they are.
    int sources = 0;
    for (int s = 0; s < kRoutingSlots; ++s)
        sources += fields_.routing[std::size_t(kRoutingSlots * channel + s)] != kNoRoutingSource;
    const DspAddress at = description_.GetMixerGainAddress(channel);
    SendMixFactor(sink_, sources, at.WordAddress(), at.block);
}

void SettingModel::SendAllRouting()
{
    for (int c = 0; c < LoopChannelCount(); ++c) {
        for (int s = 0; s < kRoutingSlots; ++s)
            SendRoutingSelector(s, c);
        SendMixerGain(c);
    }
}

// ---- Equaliser bypass ----

void SettingModel::SetEqBypass(int32_t flag)
{
    // The flag goes out in two forms: as it stands in one word, then as a pair of switch positions
    // for each loop channel, where any nonzero flag means bypassed.
    fields_.eqBypass = flag;
    const DspAddress word = description_.GetEqBypassWordAddress();
    SendWord(sink_, DspWord(flag), word.WordAddress(), word.block);
    // The pair: (0.0, 1.0) bypassed, (1.0, 0.0) through the equaliser.
    for (int c = 0; c < LoopChannelCount(); ++c)
        SendSwitch(sink_, description_.GetEqBypassSwitchAddress(c), 2, flag != 0 ? 1 : 0);
}

// ---- Volume sources ----

void SettingModel::SendMasterVolumeSource()
{
    // Source 1 is position 0, source 0 position 1, source 2 position 2. Any
    // other value (a foreign file) is sent as source 0, "none".
    int on = 1;
    if (fields_.masterVolumeSource == 1)
        on = 0;
    else if (fields_.masterVolumeSource == 2)
        on = 2;
    SendSwitch(sink_, description_.GetMasterVolumeSwitchAddress(), 3, on);
}

void SettingModel::SendSubwooferVolumeRouting()
{
    for (int c = 0; c < LoopChannelCount(); ++c) {
        // Position 1 needs both the flag and a subwoofer channel. The other channels are sent
        // position 0 explicitly, so a repeat after either condition changes also undoes an earlier
        // choice.
        const bool remote = fields_.subwooferVolumeFlag != 0 && IsSubwooferChannel(c);
        SendSwitch(sink_, description_.GetSubwooferVolumeSwitchAddress(c), 2, remote ? 1 : 0);
    }
}

// ---- Level meter ----

void SettingModel::RequestLevel(DspReadCallback callback)
{
    constexpr std::size_t kLevelBytes = 4;
    constexpr int kSelectorRepeats = 3;
    const int selected = fields_.selectedChannel;
    const DspAddress selector = description_.GetLevelMeterSelectorAddress();
    // Without a selector each channel has a meter address of its own, which is read directly. With
    // one, the meter at index 0 is read for whichever channel the selector names. If the meter
    // address is missing, nothing is queued and the callback is dropped uncalled.
    if (!selector.Exists()) {
        const DspAddress meter = description_.GetLevelMeterAddress(selected);
        if (meter.Exists())
            sink_.QueueDspRead(meter.block, meter.WordAddress(), kLevelBytes, std::move(callback));
        return;
    }
    // A new selection restarts the count, so the selector goes out with the first three requests
    // after a change and is then left alone. It is sent ahead of the read in the same request, and
    // the read is queued whether or not the selector was sent.
    if (selected != levelSelectorChannel_) {
        levelSelectorChannel_ = selected;
        levelSelectorSends_ = 0;
    }
    if (levelSelectorSends_ < kSelectorRepeats) {
        ++levelSelectorSends_;
        SendSelector(sink_, selected, selector.WordAddress(), selector.block, description_.GetChannelCount());
    }
    const DspAddress meter = description_.GetLevelMeterAddress(0);
    if (meter.Exists())
        sink_.QueueDspRead(meter.block, meter.WordAddress(), kLevelBytes, std::move(callback));
}

void SettingModel::RequestLevel()
{
    RequestLevel([this](const uint8_t* data) {
        // Joined with the high byte first: 00 80 00 00 gives 0x00800000. The callback holds this,
        // so the model has to outlive a queued read.
        const uint32_t word = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
        lastLevelWord_.store(word, std::memory_order_relaxed);
    });
}

} // namespace settingmodel
