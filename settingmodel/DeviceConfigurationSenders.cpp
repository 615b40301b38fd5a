/*
 * Turns the configuration's bytes into DSP words and writes them at the addresses the
 * description's table gives. Small helpers look up an entry and pass a selector, a word or a gain
 * to the sink. The public senders choose the byte and its encoding, and some of them the entries,
 * by device family and firmware rules. SendDeviceConfiguration runs them in one order with the
 * layout's item counts. No state is kept here between calls, so a sender can be repeated alone
 * after a single option changes. Two queries near the end tell where the volumes are controlled
 * from.
 */
#include "settingmodel/DeviceConfigurationSenders.h"

#include "settingmodel/DescriptionFields.h"
#include "settingmodel/DspSenders.h"
#include "settingmodel/FilterMaths.h"

namespace settingmodel {
namespace {

// The description checks the index, so an entry outside its table yields a default address and not
// a read past the end.
DspAddress Entry(const DeviceConfigurationContext& context, DeviceConfigurationEntry entry)
{
    return context.description.GetDeviceConfigurationAddress(entry);
}

// The index counts the choices from 0. The count is the selector's length in words and has to fit
// the layout in use, which is why the knob senders take it as a parameter.
void SelectorAt(const DeviceConfigurationContext& context, DeviceConfigurationEntry entry, int index, int count)
{
    const DspAddress at = Entry(context, entry);
    SendSelector(context.sink, index, at.WordAddress(), at.block, count);
}

void WordAt(const DeviceConfigurationContext& context, DeviceConfigurationEntry entry, DspWord word)
{
    const DspAddress at = Entry(context, entry);
    SendWord(context.sink, word, at.WordAddress(), at.block);
}

void GainAt(const DeviceConfigurationContext& context, DeviceConfigurationEntry entry, double gainDb)
{
    const DspAddress at = Entry(context, entry);
    SendGainDb(context.sink, gainDb, at.WordAddress(), at.block, 0);
}

// A count of seconds as a count of 48 kHz samples; saturated, since a time
// from a damaged file would overflow 32 bits.
DspWord SamplesOfSeconds(int32_t seconds)
{
    // The product is formed in double: 60 s gives 2,880,000 samples, but from 44,740 s on the
    // result would pass the 32-bit limit of 2,147,483,647.
    return EncodeInteger(double(seconds) * kSampleRateHz);
}

// The on/off word of an output channel: 0 for a subwoofer channel, else 1. A
// channel outside the model's nine (a description with too few channels for
// its family) has no word.
void ChannelSwitchAt(const DeviceConfigurationContext& context, DeviceConfigurationEntry entry, int channel)
{
    if (channel < 0 || channel >= kModelChannels)
        return;
    WordAt(context, entry, context.IsSubwoofer(channel) ? 0 : 1);
}

} // namespace

// The order of the values is Control 1, Control 2, Mode Switch. The family is tested before the
// firmware rule, so the optical counts apply only outside families 1 and 2.
ConfigurationItemCounts GetConfigurationItemCounts(int family, std::string_view firmwareFileName)
{
    if (family == 1)
        return {3, 3, 3};
    if (family == 2)
        return {2, 2, 4};
    if (RulesOfFirmware(firmwareFileName).opticalConfiguration)
        return {4, 2, 2};
    return {3, 3, 3};
}

ConfigurationItemCounts GetConfigurationItemCounts(const DeviceConfigurationContext& context)
{
    return GetConfigurationItemCounts(context.Family(), context.firmwareFileName);
}

// The time is sent even when power saving is off.
void SendPowerSave(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    WordAt(context, kPowerSaveEntry, config.GetPowerSave());
    WordAt(context, kPowerSaveTimeEntry, SamplesOfSeconds(config.GetPowerSaveTime()));
}

// The assignment depends on both knobs, so either knob's sender repeats it; a whole send on
// families 1 and 2 therefore handles it twice with the same values. Family 0 uses that entry for
// the optical routing and must not get an assignment here.
void SendControl1(const DeviceConfigurationContext& context, const DeviceConfiguration& config, int choices)
{
    if (context.Family() != 0)
        SendRemoteAssignment(context, config);
    SelectorAt(context, kControl1Entry, config.GetControl1(), choices);
}

void SendControl2(const DeviceConfigurationContext& context, const DeviceConfiguration& config, int choices)
{
    if (context.Family() != 0) {
        SendRemoteAssignment(context, config);
        SelectorAt(context, kControl2Entry, config.GetControl2(), choices);
        return;
    }
    SendSubwooferChannelSwitches(context, config, choices);
}

// Other families return at once because family 2 keeps channel on/off words at these two entries.
// A channel without a subwoofer gets choice 0: with Control 2 at 1 and only channel 7 a subwoofer,
// channel 6 is sent 0 and channel 7 is sent 1.
void SendSubwooferChannelSwitches(const DeviceConfigurationContext& context, const DeviceConfiguration& config,
                                  int choices)
{
    if (context.Family() != 0)
        return;
    // Family 0 switches the knob on channels 6 and 7, and only where they carry a subwoofer.
    SelectorAt(context, kChannelSwitchAEntry, context.IsSubwoofer(6) ? config.GetControl2() : 0, choices);
    SelectorAt(context, kChannelSwitchBEntry, context.IsSubwoofer(7) ? config.GetControl2() : 0, choices);
}

void SendModeSwitch(const DeviceConfigurationContext& context, const DeviceConfiguration& config, int choices)
{
    SelectorAt(context, kModeSwitchEntry, config.GetModeSwitch(), choices);
}

// The first test wins when both hold: Control 1 at 0 with Control 2 at 1 selects 0. Control 1 at 1
// with Control 2 at 0 meets neither test, so nothing is sent and the processor keeps its earlier
// assignment.
void SendRemoteAssignment(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    if (context.Family() == 0)
        return;
    const uint8_t control1 = config.GetControl1();
    const uint8_t control2 = config.GetControl2();
    if (control1 == 0 || control2 == 2)
        SelectorAt(context, kAssignmentEntry, 0, 2);
    else if (control2 == 1 || control1 == 2)
        SelectorAt(context, kAssignmentEntry, 1, 2);
}

void SendAuxMode(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    WordAt(context, kAuxModeEntry, config.GetAuxMode());
}

// Uses the entry that holds the control assignment on families 1 and 2. There is no family check
// here, so the caller must keep this to family 0.
void SendOptoRouting(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    SelectorAt(context, kAssignmentEntry, config.GetAuxMode(), 2);
}

// Shares its entry with SendAuxMode, which writes a single word there, while this writes a
// selector of two. The caller chooses by family which of them applies.
void SendDetectionMode(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    SelectorAt(context, kAuxModeEntry, config.GetDetectionMode(), 2);
}

// Channels are counted from the last one back. With eight channels, entries C and D describe
// channels 6 and 7, and family 2 adds 4 and 5 at entries A and B. Family 0 must stay out, as its
// entries A and B carry the Control 2 selectors.
void SendOptoChannelFlags(const DeviceConfigurationContext& context, const DeviceConfiguration&)
{
    const int family = context.Family();
    if (family == 0)
        return;
    const int channels = context.description.GetChannelCount();
    ChannelSwitchAt(context, kChannelSwitchCEntry, channels - 2);
    ChannelSwitchAt(context, kChannelSwitchDEntry, channels - 1);
    if (family == 2) {
        ChannelSwitchAt(context, kChannelSwitchAEntry, channels - 4);
        ChannelSwitchAt(context, kChannelSwitchBEntry, channels - 3);
    }
}

// The same byte is sent in two forms: as a choice between two words where the firmware has the
// channel switch, otherwise as the plain value.
void SendImpedance(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    if (context.Rules().channelSwitch)
        SelectorAt(context, kImpedanceEntry, config.GetImpedance(), 2);
    else
        WordAt(context, kImpedanceEntry, config.GetImpedance());
}

// With the channel switch the word is inverted: an active remote control sends 0 and an inactive
// one 1.
void SendRemoteControl(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    if (context.Rules().channelSwitch)
        WordAt(context, kRemoteControlEntry, config.GetRemoteControl() == 0 ? 1 : 0);
    else
        SelectorAt(context, kRemoteControlEntry, config.GetRemoteControl(), 2);
}

void SendRemoteControl2(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    SelectorAt(context, kRemoteControlBEntry, config.GetRemoteControlB(), 2);
}

void SendAuxGain(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    // Two words, one per side of the input; without the entry neither exists
    // (address + 1 alone would be some other parameter's word).
    const DspAddress at = Entry(context, kAuxGainEntry);
    if (!at.Exists())
        return;
    const double gainDb = double(config.GetAuxGain()) - 6.0;
    SendGainDb(context.sink, gainDb, at.WordAddress(), at.block, 0);
    SendGainDb(context.sink, gainDb, uint16_t(at.WordAddress() + 1), at.block, 0);
}

// The default byte 6 asks for −54 dB, and 60 would be 0 dB.
void SendDetectionSensitivity(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    GainAt(context, kDetectionSensitivityEntry, double(config.GetDetectionSensitivity()) - 60.0);
}

void SendRearAttenuation(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    GainAt(context, kRearAttenuationEntry, double(config.GetRearAttenuation()) - 30.0);
}

// The default of 2 s becomes 96,000 samples.
void SendReleaseTime(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    WordAt(context, kReleaseTimeEntry, SamplesOfSeconds(config.GetReleaseTime()));
}

void SendDeviceConfiguration(const DeviceConfigurationContext& context, const DeviceConfiguration& config)
{
    const ConfigurationItemCounts counts = GetConfigurationItemCounts(context);
    SendPowerSave(context, config);
    SendControl1(context, config, counts.control1);
    SendControl2(context, config, counts.control2);
    SendModeSwitch(context, config, counts.modeSwitch);
    SendReleaseTime(context, config);
    SendDetectionSensitivity(context, config);
    SendOptoChannelFlags(context, config);
    // Two entries mean different things on family 0 and on the others, so only one of these
    // branches may run for a model.
    if (context.Family() != 0) {
        SendImpedance(context, config);
        SendRemoteControl(context, config);
        SendRemoteControl2(context, config);
        SendAuxMode(context, config);
        SendAuxGain(context, config);
        SendRearAttenuation(context, config);
    } else {
        SendOptoRouting(context, config);
        SendDetectionMode(context, config);
    }
}

// The result is not always a yes or no: without knobs that decide it, the model's own source comes
// back unchanged and may be 2. The optical default of 3 for Control 1 gives 0.
uint8_t IsMasterVolumeRemote(const DeviceConfigurationContext& context, const DeviceConfiguration& config,
                             uint8_t masterVolumeSource)
{
    if (context.Family() != 0)
        return config.GetControl1() == 1 ? 1 : 0;
    if (context.Rules().opticalConfiguration)
        return config.GetControl1() == 0 ? 1 : 0;
    return masterVolumeSource;
}

namespace {
// The optical layout's Control 2 choice "Subwoofer Volume" (its first is "Off").
constexpr uint8_t kOpticalControl2SubwooferVolume = 1;
} // namespace

// Control 2 at 0 gives 1 on families 1 and 2, but 0 with the optical layout.
uint8_t IsSubwooferVolumeRemote(const DeviceConfigurationContext& context, const DeviceConfiguration& config,
                                uint8_t subwooferVolumeFlag)
{
    // Families 1 and 2 name "Subwoofer Volume" first; the optical layout second.
    if (context.Family() != 0)
        return config.GetControl2() == 0 ? 1 : 0;
    if (context.Rules().opticalConfiguration)
        return config.GetControl2() == kOpticalControl2SubwooferVolume ? 1 : 0;
    return subwooferVolumeFlag;
}

// Takes the description and the sink directly, since an envelope depends on neither the
// configuration bytes nor the firmware rules.
void SendDetectorEnvelope(const DeviceDescription& description, DspSink& sink, int envelope,
                          int timeConstantDbPerS, int holdMs, int decayDbPerS)
{
    const DspAddress at = description.GetDetectorEnvelopeAddress(envelope);
    SendEnvelope(sink, timeConstantDbPerS, holdMs, decayDbPerS, at.WordAddress(), at.block);
}

} // namespace settingmodel
