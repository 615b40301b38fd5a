// The channel model itself: defaults, the link rule and the accessors of the
// fields that belong to no sender.
#include "settingmodel/SettingModel.h"

#include "settingmodel/CrossoverTables.h"
#include "settingmodel/EqualiserTables.h"

#include <algorithm>

namespace settingmodel {

// Keeps references only, so the description and the sink must outlive the model. No defaults are
// applied here: the fields stay as SettingFields initialises them until ResetSettingModel or a
// load fills them.
SettingModel::SettingModel(const DeviceDescription& description, DspSink& sink)
    : description_(description), sink_(sink)
{
}

int SettingModel::DeviceFamily() const
{
    return description_.GetDeviceFamily(kDescriptionFamily, firmwareFileName_);
}

// A description count of 10 gives 8 and a negative one gives 0, which makes the linked loops visit
// nothing.
int SettingModel::LoopChannelCount() const
{
    // The description's channel tables hold 8 entries.
    return std::clamp(int(description_.GetLoopChannelCount()), 0, kTableChannels);
}

// The selected channel counts even when its own mask bit is clear. With 6 looped channels, channel
// 1 selected and mask 0b101, channels 0, 1 and 2 are linked; a set bit 7 has no effect.
bool SettingModel::IsLinkedChannel(int channel) const
{
    // Must come before the shift below, which is undefined for a negative channel; the upper bound
    // also keeps it under 8.
    if (channel < 0 || channel >= LoopChannelCount())
        return false;
    return channel == fields_.selectedChannel || ((fields_.linkMask >> channel) & 1u) != 0;
}

// Only generation 3 and above spreads the bands; below that, each band starts at the same index of
// its generation's table.
uint8_t DefaultEqFrequencyIndex(int band, int generation)
{
    return generation >= 3   ? uint8_t(EqDefaultIndex(band))
           : generation == 2 ? uint8_t(kEqTablesBCNominalIndex)
                             : uint8_t(kEqTableANominalIndex);
}

void SettingModel::LinkSelectedChannelOnly()
{
    const int32_t selected = fields_.selectedChannel;
    // Selected channel 3 gives mask 8. A selection outside the model falls back to mask 1, channel
    // 0, while selectedChannel itself stays as it is.
    fields_.linkMask = IsModelChannel(selected) ? 1u << unsigned(selected) : 1u;
}

// Rewrites the stored fields and queues no words itself, so the processor keeps its old setting
// until a send follows. The selected channel, equaliser bypass and send suspension are not touched
// here. All model channels are reset, not just the looped ones.
void SettingModel::ResetSettingModel()
{
    LinkSelectedChannelOnly();
    fields_.delayMode = 1;
    if (hooks_.clearStoredSettingLoaded)
        hooks_.clearStoredSettingLoaded();
    fields_.inputRoles[kInputRoleMarkerBWord] = kInputRoleMarkerB;
    fields_.inputRoles[kInputRoleMarkerAWord] = kInputRoleMarkerA;

    for (int i = 0; i < kModelChannels; ++i) {
        const auto c = std::size_t(i);
        fields_.reservedTriple[0][c] = i;
        fields_.reservedTriple[1][c] = 8;
        fields_.reservedTriple[2][c] = 8;
        fields_.gain[c] = 0;
        fields_.delay[c] = 0;
        fields_.phase[c] = 0;
        fields_.mute[c] = 0;
        for (CrossoverFields* xo : {&fields_.highpass, &fields_.lowpass}) {
            xo->slope[c] = 0;
            xo->frequency[c] = 20;
            xo->q[c] = 10;
            xo->type[c] = kButterworth;
            xo->extra[c] = 6;
            xo->bypass[c] = 0;
        }
        fields_.parametric.gain[c] = 0;
        fields_.parametric.frequency[c] = 20;
        fields_.parametric.q[c] = 10;
        fields_.parametric.bypass[c] = 0;
        fields_.subwooferVolumeFlag = 0;
        fields_.masterVolumeSource = 0;
        // Channel 4 is the subwoofer of a reset model, whatever the model has;
        // only its Hz flags are set, the others keep theirs.
        fields_.subwoofer[c] = 0;
        fields_.subwoofer[4] = 1;
        // True for channel 4 alone: its flag is cleared and set again in its own pass before this
        // test, so the order of the two assignments above matters.
        if (fields_.subwoofer[c] != 0) {
            fields_.highpass.hz[c] = 1;
            fields_.lowpass.hz[c] = 1;
            fields_.parametric.hz[c] = 1;
        }
    }

    const int generation = description_.GetDeviceGeneration();
    // Below generation 2 neither branch runs and the step count keeps its previous value.
    if (generation > 2)
        fields_.eqFrequencySteps = kEqScaleSteps;
    else if (generation == 2)
        fields_.eqFrequencySteps = kEqGeneration2Steps;

    for (int b = 0; b < kEqBands; ++b) {
        const uint8_t index = DefaultEqFrequencyIndex(b, generation);
        for (int c = 0; c < kModelChannels; ++c) {
            const auto e = std::size_t(EqElement(b, c));
            fields_.eqGain[e] = 0;
            fields_.eqQ[e] = 43;
            fields_.eqFrequencyIndex[e] = index;
        }
    }

    // Starts at slot 1, so slot 0 of each channel keeps its source unless the routing hook below
    // replaces it.
    for (int c = 0; c < kModelChannels; ++c)
        for (int s = 1; s < kRoutingSlots; ++s)
            fields_.routing[std::size_t(kRoutingSlots * c + s)] = kNoRoutingSource;

    // Runs after the slots are emptied; the other way round, the loop above would wipe the default
    // sources the hook sets.
    if (description_.HasDeviceConfiguration() != 0 && hooks_.resetRoutingAndRoles)
        hooks_.resetRoutingAndRoles(*this);
    if (hooks_.resetDeviceConfiguration)
        hooks_.resetDeviceConfiguration(*this);
}

// A plain read: unlike GetEqBandFrequencyHz, it never moves an out-of-range index back.
int32_t SettingModel::GetEqBandFrequencyIndex(int band, int channel) const
{
    if (!IsEqBand(band) || !IsModelChannel(channel))
        return 0;
    return fields_.eqFrequencyIndex[std::size_t(EqElement(band, channel))];
}

void SettingModel::SetEqBandFrequencyLinked(int band, int index)
{
    // Stores even while sending is suspended: the panel's fine-frequency
    // control sends the band afterwards through the gain setter.
    if (!IsEqBand(band))
        return;
    // The index is narrowed to a byte, so 256 would be stored as 0.
    ForEachLinkedChannel([&](int c) { fields_.eqFrequencyIndex[std::size_t(EqElement(band, c))] = uint8_t(index); });
}

int32_t SettingModel::GetOutputType(int channel) const
{
    return ChannelValue(fields_.outputRoles, channel);
}

void SettingModel::SetOutputType(int channel, int32_t role)
{
    SetChannelValue(fields_.outputRoles, channel, role);
}

int32_t SettingModel::GetInputRole(int input) const
{
    if (input < 0 || input >= kInputRoles)
        return 0;
    // The stored word is read as signed: 0xFFFF comes back as -1.
    return int16_t(fields_.inputRoles[std::size_t(input)]);
}

void SettingModel::SetInputRole(int input, int32_t role)
{
    if (input < 0 || input >= kInputRoles)
        return;
    // Only the low byte is kept, so a role set here reads back as 0 to 255; -1 becomes 255.
    fields_.inputRoles[std::size_t(input)] = uint16_t(role & 0xFF);
}

bool SettingModel::IsSubwooferChannel(int channel) const
{
    return IsModelChannel(channel) && fields_.subwoofer[std::size_t(channel)] != 0;
}

// Stores the flag without sending. The place of the channel's equaliser bands depends on it, so a
// change needs SendChannelEq afterwards.
void SettingModel::SetSubwooferChannel(int channel, uint8_t flag)
{
    if (IsModelChannel(channel))
        fields_.subwoofer[std::size_t(channel)] = flag;
}

int32_t SettingModel::GetDelay(int channel) const
{
    return ChannelValue(fields_.delay, channel);
}

} // namespace settingmodel
