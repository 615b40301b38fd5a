// Gain, delay, phase, mute, routing, equaliser bypass and volume-source words:
// what each sender queues, where, and in which order.
#include "ModelTestSupport.h"

#include "settingmodel/FilterMaths.h"

#include <gtest/gtest.h>

#include <functional>

namespace modeltest {
namespace {


// Most of the checks here come from a table: a case describes a device, prepares a model, performs
// an action, and lists as text the words that must come out. The runner builds a fresh model and
// recording sink for a case, clears the sink after the preparation, and compares the whole trace,
// so a missing, extra or reordered word fails. Two further tests cover how routing sources beyond
// the inputs are folded, and that parameters with address zero cause no traffic. Expected filter
// and gain words are partly computed with the model's own maths, so those cases check choice,
// place and order rather than the formulas.
const std::string kOne = "00800000";
const std::string kZero = "00000000";
// The words are fixed point with 23 fraction bits: 1.0 is 00800000 and 0.5 is 00400000. A negative
// value is the two's complement carried through all 32 bits.
const std::string kMinusOne = "FF800000";

// The words expected in the phase all-pass of an ordinary channel, whose phase is made by the
// polarity word alone.
std::string PassThroughHex()
{
    BiquadCoefficients pass;
    ResetBiquad(pass);
    return BiquadHex(pass);
}

// Takes a frequency, because the cases check which one a phase step selects: step 0 is 10000 Hz,
// step 2 is 280, step 5 is 140 and step 16 is 10.
std::string AllPassHex(double hz)
{
    BiquadCoefficients ap;
    CalcAllPass(hz, 1.0, ap);
    return BiquadHex(ap);
}

// One row of the table. The steps are functions, so they run against the row's own model; act may
// also hold expectations about what was stored.
struct SenderCase {
    const char* name;
    // Called once per run of the row, which gives the fixture a description of its own.
    std::function<DescriptionFields()> description;
    std::function<void(SettingModel&)> prepare; // before the recording starts
    std::function<void(SettingModel&)> act;
    // An entry names the parameter and channel, then the word in hex. "+1" or "+2" marks a
    // following address, and "(flags 128)" a word queued as never superseded. An empty list means
    // that nothing may be sent.
    std::vector<std::string> expected;
};

// Builds the rows. Their loop counts are kept small to keep the lists short and to leave channels
// beyond the count for the boundary cases.
std::vector<SenderCase> SenderCases()
{
    // Channels 0 to 2 are looped; channel 3 and up serve as channels beyond the count.
    const auto three = [] {
        DescriptionFields f = DistinctAddressFields();
        f.loopChannelCount = 3;
        return f;
    };
    // With six looped channels, index 8 is still outside the loop, which shows that the ninth
    // delay has its own path.
    const auto six = [] {
        DescriptionFields f = DistinctAddressFields();
        f.loopChannelCount = 6;
        return f;
    };
    return {
        {"distance mode: delays relative to the largest, +1, then the ninth", three,
         [](SettingModel& m) {
             // The largest looped delay is 40, so the words are 40 - 10 + 1 = 31 (1F), 40 - 40 + 1
             // = 1 and 40 - 25 + 1 = 16 (10). The ninth is not made relative: 7 + 1 = 8.
             m.MutableFields().delay = {10, 40, 25, 0, 0, 0, 0, 0, 7};
             m.SetDelayMode(1);
         },
         [](SettingModel& m) { m.SendAllDelays(); },
         {"delay[0]: 0000001F", "delay[1]: 00000001", "delay[2]: 00000010", "delay[8]: 00000008"}},
        {"switching to distance mode sends every delay in the distance form", three,
         [](SettingModel& m) {
             // The same delays as in the case before, but starting in the other mode; the switch
             // must give the same four words.
             m.MutableFields().delay = {10, 40, 25, 0, 0, 0, 0, 0, 7};
             m.SetDelayMode(0);
         },
         [](SettingModel& m) { m.SwitchDelayMode(1); },
         {"delay[0]: 0000001F", "delay[1]: 00000001", "delay[2]: 00000010", "delay[8]: 00000008"}},
        {"switching to the mode in force sends nothing", three, [](SettingModel& m) { m.SetDelayMode(1); },
         [](SettingModel& m) { m.SwitchDelayMode(1); }, {}},
        {"delay mode: SetDelay(100, 2) sends 101 to channel 2 only", three,
         [](SettingModel& m) { m.SetDelayMode(0); }, [](SettingModel& m) { m.SetDelay(100, 2); },
         {"delay[2]: 00000065"}},
        {"distance mode: SetDelay re-sends every delay", three, [](SettingModel&) {},
         [](SettingModel& m) { m.SetDelay(30, 1); },
         {"delay[0]: 0000001F", "delay[1]: 00000001", "delay[2]: 0000001F", "delay[8]: 00000001"}},
        {"SetDelay(50, 8) stores and sends the ninth delay with 6 looped channels", six, [](SettingModel&) {},
         [](SettingModel& m) {
             // The word is the delay plus one, 51 or 33 in hex. Setting the ninth delay does not
             // send the looped ones again, unlike a looped channel in distance mode.
             m.SetDelay(50, 8);
             EXPECT_EQ(m.GetDelay(8), 50);
         },
         {"delay[8]: 00000033"}},
        {"SetDelay on a channel beyond the loop count does nothing", three, [](SettingModel&) {},
         [](SettingModel& m) {
             // Channel 5 is past the three looped ones and is not the ninth slot, so the value is
             // neither stored nor sent.
             m.SetDelay(50, 5);
             EXPECT_EQ(m.GetDelay(5), 0);
         },
         {}},
        {"SetPhaseLinked(5, 2): subwoofer 1 gets step 5 (140 Hz), ordinary 2 keeps its phase", three,
         [](SettingModel& m) {
             // Channel 4 starts out as the subwoofer in this fixture, which other cases rely on;
             // here the role is taken from it and given to channel 1.
             m.SetSubwooferChannel(4, 0);
             m.SetSubwooferChannel(1, 1);
             // Bits 1 and 2: the subwoofer and one ordinary channel are linked.
             m.SetLinkMask(0b110);
         },
         [](SettingModel& m) {
             // The call names the ordinary channel, yet the linked subwoofer is the one that takes
             // step 5. For channel 2 no word goes out either.
             m.SetPhaseLinked(5, 2);
             EXPECT_EQ(m.GetPhase(1), 5);
             EXPECT_EQ(m.GetPhase(2), 0);
         },
         {"phaseAllPass[1]:" + AllPassHex(140), "polarity[1]: " + kOne}},
        {"SetPhaseLinked(1, 3) with channel 3 unlinked changes channel 3 only", DistinctAddressFields,
         [](SettingModel& m) { m.SetLinkMask(0b111); },
         [](SettingModel& m) { m.SetPhaseLinked(1, 3); },
         {"polarity[3]: " + kMinusOne, "phaseAllPass[3]:" + PassThroughHex()}},
        {"a subwoofer step of 20 is sent as step 16 (10 Hz); -3 as step 0", DistinctAddressFields,
         [](SettingModel& m) { m.SetLinkMask(0); },
         [](SettingModel& m) {
             // Steps are limited to 0 to 16 before the frequency is chosen. For a subwoofer the
             // polarity word stays 1.0 at both ends, as the all-pass does the shifting.
             m.SetPhaseLinked(20, 4);
             m.SetPhaseLinked(-3, 4);
         },
         {"phaseAllPass[4]:" + AllPassHex(10), "polarity[4]: " + kOne, "phaseAllPass[4]:" + AllPassHex(10000),
          "polarity[4]: " + kOne}},
        {"SendAllPhases: by the subwoofer flag, ordinary polarity first, subwoofer all-pass first",
         [] {
             DescriptionFields f = DistinctAddressFields();
             // Five looped channels take in the subwoofer at 4 and leave channel 5 just outside.
             f.loopChannelCount = 5;
             return f;
         },
         [](SettingModel& m) {
             m.MutableFields().phase[0] = 7; // an ordinary channel: any non-zero phase inverts
             m.MutableFields().phase[3] = 1;
             // On the subwoofer this is a step and not a yes or no: 2 selects 280 Hz and does not
             // invert the polarity.
             m.MutableFields().phase[4] = 2;
             m.MutableFields().phase[5] = 1; // beyond the loop count
         },
         [](SettingModel& m) { m.SendAllPhases(); },
         {"polarity[0]: " + kMinusOne, "phaseAllPass[0]:" + PassThroughHex(), "polarity[1]: " + kOne,
          "phaseAllPass[1]:" + PassThroughHex(), "polarity[2]: " + kOne, "phaseAllPass[2]:" + PassThroughHex(),
          "polarity[3]: " + kMinusOne, "phaseAllPass[3]:" + PassThroughHex(), "phaseAllPass[4]:" + AllPassHex(280),
          "polarity[4]: " + kOne}},
        {"mixer factor: sources in slots 0 and 2 give 0.5, none gives 1.0", three,
         [](SettingModel& m) {
             // Routing entries are numbered 4 * channel + slot, so 0 and 2 both belong to channel
             // 0. Two sources give 1 / 2 = 0.5.
             m.SetRoutingSource(0, 1, false);
             m.SetRoutingSource(2, 3, false);
         },
         [](SettingModel& m) {
             m.SendMixerGain(0);
             // Channel 1 has no source, so the factor must be 1.0 rather than a division by zero.
             m.SendMixerGain(1);
         },
         {"mixerGain[0]: 00400000", "mixerGain[1]: " + kOne}},
        {"source 3 with 4 inputs selects position 2; source 0 position 4", three, [](SettingModel&) {},
         [](SettingModel& m) {
             // Entry 6 is slot 2 of channel 1. The selector is five words with a single 1.0 at the
             // chosen position, counted from 0, and the channel's mixer gain follows. Source 0
             // also has a position of its own, the last.
             m.SetRoutingSource(4 * 1 + 2, 3, true);
             m.SetRoutingSource(4 * 1 + 2, 0, true);
         },
         {"routing[6]: " + kZero + " " + kZero + " " + kOne + " " + kZero + " " + kZero, "mixerGain[1]: " + kOne,
          "routing[6]: " + kZero + " " + kZero + " " + kZero + " " + kZero + " " + kOne, "mixerGain[1]: " + kOne}},
        {"a source outside the code table routes nothing but counts for the mixer", three,
         [](SettingModel& m) { m.MutableFields().routing[1] = 50; },
         [](SettingModel& m) {
             // Slot 0 now holds -1 and slot 1 holds 50. Neither finds a code, so both selectors
             // are five zeros, but both count as sources and the mixer gain is 1 / 2.
             m.MutableFields().routing[0] = -1;
             m.SendRoutingSelector(0, 0);
             m.SendRoutingSelector(1, 0);
             m.SendMixerGain(0);
         },
         {"routing[0]: " + kZero + " " + kZero + " " + kZero + " " + kZero + " " + kZero,
          "routing[1]: " + kZero + " " + kZero + " " + kZero + " " + kZero + " " + kZero, "mixerGain[0]: 00400000"}},
        {"SendRoutingSelector beyond the loop count sends nothing", three, [](SettingModel&) {},
         [](SettingModel& m) { m.SetRoutingSource(4 * 5, 1, true); }, {"mixerGain[5]: " + kOne}},
        {"SetEqBypass(1): the raw word, then (0.0, 1.0) per looped channel", three, [](SettingModel&) {},
         [](SettingModel& m) {
             // Bypass on sends the raw 1 and then 0.0 and 1.0 at two neighbouring addresses per
             // channel; off sends the raw 0 and the pair reversed. That makes 1 + 3 * 2 = 7 words
             // per call.
             m.SetEqBypass(1);
             m.SetEqBypass(0);
         },
         {"eqBypassWord: 00000001", "eqBypassSwitch[0]: " + kZero, "eqBypassSwitch[0]+1: " + kOne,
          "eqBypassSwitch[1]: " + kZero, "eqBypassSwitch[1]+1: " + kOne, "eqBypassSwitch[2]: " + kZero,
          "eqBypassSwitch[2]+1: " + kOne, "eqBypassWord: 00000000", "eqBypassSwitch[0]: " + kOne,
          "eqBypassSwitch[0]+1: " + kZero, "eqBypassSwitch[1]: " + kOne, "eqBypassSwitch[1]+1: " + kZero,
          "eqBypassSwitch[2]: " + kOne, "eqBypassSwitch[2]+1: " + kZero}},
        {"SendAllGainsOffset(10) with -3 dB sends -13 dB never superseded", three,
         [](SettingModel& m) { m.MutableFields().gain = {-3, 0, 5, 0, 0, 0, 0, 0, 0}; },
         [](SettingModel& m) {
             // The offset is subtracted for sending alone: -3, 0 and 5 dB go out as -13, -10 and
             // -5 while the model keeps its gains.
             m.SendAllGainsOffset(10);
             EXPECT_EQ(m.GetChannelGain(0), -3);
         },
         {"gain[0]: " + HexWord(GainWord(-13)) + " (flags 128)", "gain[1]: " + HexWord(GainWord(-10)) + " (flags 128)",
          "gain[2]: " + HexWord(GainWord(-5)) + " (flags 128)"}},
        {"SendChannelGain with a value leaves the stored gain", three, [](SettingModel&) {},
         [](SettingModel& m) {
             // With true the given -6 dB is sent, about 0.501 or 4026E7. With false it is ignored
             // and the word is 1.0, which also shows that the first call did not store its value.
             m.SendChannelGain(-6, 1, true, 0);
             m.SendChannelGain(-6, 1, false, kNeverSuperseded);
         },
         {"gain[1]: 004026E7", "gain[1]: " + kOne + " (flags 128)"}},
        {"SetMute(c) is that channel alone; the word is 0.0 muted, 1.0 open", three,
         [](SettingModel& m) { m.SetLinkMask(0xFF); },
         [](SettingModel& m) {
             // All channels are linked in the preparation, so a single word per call proves that
             // the links are not followed.
             m.SetMute(2, 1);
             m.SetMute(2, 0);
         },
         {"mute[2]: " + kZero, "mute[2]: " + kOne}},
        {"master volume: source 1, 0, 2, then a foreign 7 sent as 0", three, [](SettingModel&) {},
         [](SettingModel& m) {
             // One of three neighbouring words is 1.0: source 1 takes the first, 0 the second and
             // 2 the third. 7 matches none of them and must fall back to the words of source 0
             // rather than leave all three at zero.
             for (uint8_t source : {1, 0, 2, 7}) {
                 m.SetMasterVolumeSource(source);
                 m.SendMasterVolumeSource();
             }
         },
         {"masterVolumeSwitch: " + kOne, "masterVolumeSwitch+1: " + kZero, "masterVolumeSwitch+2: " + kZero,
          "masterVolumeSwitch: " + kZero, "masterVolumeSwitch+1: " + kOne, "masterVolumeSwitch+2: " + kZero,
          "masterVolumeSwitch: " + kZero, "masterVolumeSwitch+1: " + kZero, "masterVolumeSwitch+2: " + kOne,
          "masterVolumeSwitch: " + kZero, "masterVolumeSwitch+1: " + kOne, "masterVolumeSwitch+2: " + kZero}},
        {"subwoofer volume: only a subwoofer channel takes the second word", three,
         [](SettingModel& m) {
             m.SetSubwooferChannel(4, 0);
             // Makes one of the looped channels the subwoofer, so that both forms of the pair
             // appear: 1.0, 0.0 for an ordinary channel and 0.0, 1.0 for this one.
             m.SetSubwooferChannel(1, 1);
             m.SetSubwooferVolumeControl(1);
         },
         [](SettingModel& m) { m.SendSubwooferVolumeRouting(); },
         {"subwooferVolumeSwitch[0]: " + kOne, "subwooferVolumeSwitch[0]+1: " + kZero,
          "subwooferVolumeSwitch[1]: " + kZero, "subwooferVolumeSwitch[1]+1: " + kOne,
          "subwooferVolumeSwitch[2]: " + kOne, "subwooferVolumeSwitch[2]+1: " + kZero}},
    };
}

// Runs the rows independently of one another: no model or recording is carried over to the next.
TEST(ChannelSenders, WordsAndOrder)
{
    for (const SenderCase& sc : SenderCases()) {
        SCOPED_TRACE(sc.name);
        ModelFixture fx(sc.description());
        sc.prepare(*fx.model);
        // Cleared between the two steps, because setters used in a preparation may queue words
        // that do not belong to the expected list.
        fx.sink.Clear();
        sc.act(*fx.model);
        EXPECT_EQ(Trace(fx), sc.expected);
    }
}

// Folding applies to sources above the input count when there is no optical input, and turns them
// into a number from 1 to that count.
TEST(ChannelSenders, RoutingSourceFoldsSourcesBeyondTheInputs)
{
    struct Case {
        int inputs, optical, stored, shown;
    };
    // The boundaries matter: a source equal to the count stays 4, though (4 mod 4) + 1 would be 1.
    // With no inputs, 6 is left alone, which avoids a remainder by zero, and 0 and -1 pass through
    // unchanged.
    const Case cases[] = {
        {4, 1, 6, 6}, // optical right
        {4, 0, 6, 3}, // (6 mod 4) + 1
        {4, 0, 4, 4}, {4, 0, 0, 0}, {0, 0, 6, 6}, {4, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inputs) + " inputs, " + std::to_string(c.optical) + " optical, source " +
                     std::to_string(c.stored));
        DescriptionFields f = DistinctAddressFields();
        f.inputCount = c.inputs;
        f.opticalInputCount = c.optical;
        ModelFixture fx(f);
        // Entry 5 is slot 1 of channel 1.
        fx.model->SetRoutingSource(5, c.stored, false);
        EXPECT_EQ(fx.model->GetRoutingSource(5), c.shown);
    }
}

TEST(ChannelSenders, AParameterWithAddressZeroIsNeverSent)
{
    // The same description with every address 0: nothing at all goes out.
    const DescriptionFields filled = DistinctAddressFields();
    DescriptionFields f{}; // every address 0
    // The counts and codes are copied from the filled description. With a loop count of 0 the
    // senders would have nothing to go through, and the silence would prove nothing about
    // addresses.
    f.inputCount = filled.inputCount;
    f.channelCount = filled.channelCount;
    f.loopChannelCount = filled.loopChannelCount;
    f.crossoverResolution = filled.crossoverResolution;
    f.deviceGeneration = filled.deviceGeneration;
    f.deviceFamily = filled.deviceFamily;
    f.routingCode = filled.routingCode;
    ModelFixture fx(f);
    SettingModel& m = *fx.model;
    // Links all eight channels so that the linked setters below reach as many parameters as they
    // can.
    m.SetLinkMask(0xFF);
    m.SendAllSettings();
    m.SetEqBypass(1);
    m.SetChannelGainLinked(-3);
    m.SetMuteLinked(1);
    m.SetPhaseLinked(1, 0);
    m.SetDelay(3, 0);
    // The ninth delay does not go through the channel loop, so it needs a call of its own.
    m.SetDelay(3, 8);
    m.SetRoutingSource(1, 2, true);
    m.SetCrossoverParamLinked(kHighpassSlopeParam, -3);
    m.SetEqBandGainLinked(4, 3);
    m.SendAllGainsOffset(10);
    // Asks for a read rather than a write, which is why the list of reads is checked too.
    m.RequestLevel();
    EXPECT_TRUE(fx.sink.writes.empty());
    EXPECT_TRUE(fx.sink.reads.empty());
}

} // namespace
} // namespace modeltest
