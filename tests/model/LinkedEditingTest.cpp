// Linked editing: a change on the selected channel reaches exactly the
// channels of the link rule, in ascending order, each with its own words at
// its own addresses.
#include "ModelTestSupport.h"

#include "settingmodel/CrossoverTables.h"
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/EqualiserTables.h"
#include "settingmodel/FilterMaths.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/SettingFileLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace modeltest {
namespace {

struct LinkCase {
    const char* name;
    uint32_t mask;
    int selected;
    int loopChannels;
    std::vector<int> channels; // reached, in order
};

const LinkCase kLinkCases[] = {
    {"mask 0, selected 3: the selected channel alone", 0, 3, 8, {3}},
    {"mask 0b101, selected 3: 0, 2 and 3 in order", 0b101, 3, 8, {0, 2, 3}},
    {"bit 6 above a loop count of 4 has no effect", 0b1000000, 0, 4, {0}},
    {"every bit, loop count 6: bits 6 and up ignored", 0xFFFFFFFF, 0, 6, {0, 1, 2, 3, 4, 5}},
    {"selected channel already in the mask", 0b10010, 4, 8, {1, 4}},
    {"selected channel beyond the loop count is not visited", 0b1, 7, 4, {0}},
};

// One linked setter: how to call it, the address names it writes per channel
// and the words of the first of them, and the field it stores.
struct SetterCase {
    const char* name;
    std::function<void(SettingModel&)> set;
    std::vector<std::string> writesPerChannel; // "%" is replaced by the channel's table entry
    std::function<std::vector<DspWord>(SettingModel&, int channel)> firstWords;
    std::function<int32_t(const SettingModel&, int channel)> stored;
    int32_t value;
    // What a reached channel stores when it is not simply `value` (a frequency
    // on a channel of another scale than the selected one).
    std::function<int32_t(const SettingModel&, int channel, int selected)> storedOn = {};
};

std::vector<DspWord> BiquadWords(const BiquadCoefficients& c)
{
    std::vector<DspWord> words;
    for (double v : {c.b0, c.b1, c.b2, c.a1, c.a2})
        words.push_back(EncodeFraction(v));
    return words;
}

std::vector<SetterCase> SetterCases()
{
    return {
        {"SetChannelGainLinked(-6)", [](SettingModel& m) { m.SetChannelGainLinked(-6); }, {"gain[%]"},
         [](SettingModel&, int) { return std::vector<DspWord>{0x004026E7}; },
         [](const SettingModel& m, int c) { return m.GetChannelGain(c); }, -6},
        {"SetMuteLinked(1)", [](SettingModel& m) { m.SetMuteLinked(1); }, {"mute[%]"},
         [](SettingModel&, int) { return std::vector<DspWord>{0}; },
         [](const SettingModel& m, int c) { return m.GetMute(c); }, 1},
        {"SetCrossoverParamLinked(high-pass frequency, 24)",
         [](SettingModel& m) { m.SetCrossoverParamLinked(kHighpassFrequencyParam, 24); },
         {"hpBiquad1[%]", "hpBiquad2[%]", "hpBiquad3[%]", "hp1st[%]"},
         [](SettingModel&, int) {
             BiquadCoefficients pass;
             ResetBiquad(pass);
             return BiquadWords(pass); // type 1, slope 0: row 0 passes
         },
         [](const SettingModel& m, int c) { return m.GetHighpassFrequency(c); }, 24,
         // Step 24 of the scale (N = 4) is 40 Hz, which a channel in Hz (channel 4, the
         // subwoofer) takes; 24 Hz on the subwoofer is step 6 of an ordinary channel.
         [](const SettingModel& m, int c, int selected) {
             const bool hz = m.GetHighpassHz(c) != 0;
             if (hz == (m.GetHighpassHz(selected) != 0))
                 return 24;
             return hz ? 40 : 6;
         }},
        {"SetCrossoverParamLinked(low-pass slope, -2)",
         [](SettingModel& m) { m.SetCrossoverParamLinked(kLowpassSlopeParam, -2); },
         {"lpBiquad1[%]", "lpBiquad2[%]", "lpBiquad3[%]", "lp1st[%]"},
         [](SettingModel& m, int c) {
             BiquadCoefficients lp;
             // Ordinary channels: index 20 on N = 4; channel 4 (subwoofer): 20 Hz.
             CalcLowPass2(m.GetLowpassHz(c) ? 20.0 : m.CrossoverIndexToHz(20), 0, 0.71, lp);
             return BiquadWords(lp);
         },
         [](const SettingModel& m, int c) { return m.GetLowpassSlope(c); }, -2},
        {"SetCrossoverParamLinked(parametric gain, 3)",
         [](SettingModel& m) { m.SetCrossoverParamLinked(kParametricGainParam, 3); }, {"parametric[%]"},
         [](SettingModel& m, int c) {
             BiquadCoefficients peq;
             CalcPeakingEq(m.GetParametricHz(c) ? 20.0 : m.CrossoverIndexToHz(20), 3, 1.0, peq);
             return BiquadWords(peq);
         },
         [](const SettingModel& m, int c) { return m.GetParametricGain(c); }, 3},
        {"SetEqBandGainLinked(10, 6)", [](SettingModel& m) { m.SetEqBandGainLinked(10, 6); },
         {"eqBlock[&].band 10"},
         [](SettingModel&, int) {
             BiquadCoefficients peq; // generation 3, default index: 250 Hz, Q 4.3
             CalcPeakingEq(250, 6, 4.3, peq);
             return BiquadWords(peq);
         },
         [](const SettingModel& m, int c) { return m.GetEqBandGain(10, c); }, 6},
    };
}

std::string Entry(std::string pattern, int channel)
{
    if (auto at = pattern.find('%'); at != std::string::npos)
        pattern.replace(at, 1, std::to_string(channel));
    if (auto at = pattern.find('&'); at != std::string::npos)
        pattern.replace(at, 1, std::to_string(2 * channel)); // equaliser block 1 of the channel
    return pattern;
}

TEST(LinkedEditing, ReachesExactlyTheLinkedChannelsWithTheirWords)
{
    for (const LinkCase& link : kLinkCases) {
        for (const SetterCase& setter : SetterCases()) {
            SCOPED_TRACE(std::string(link.name) + " / " + setter.name);
            DescriptionFields fields = DistinctAddressFields();
            fields.loopChannelCount = link.loopChannels;
            ModelFixture fx(fields);
            SettingModel& m = *fx.model;
            m.SetSelectedChannel(link.selected);
            m.SetLinkMask(link.mask);
            std::vector<int32_t> before;
            for (int c = 0; c < kModelChannels; ++c)
                before.push_back(setter.stored(m, c));

            setter.set(m);

            std::vector<std::string> expected;
            for (int c : link.channels)
                for (const std::string& w : setter.writesPerChannel)
                    expected.push_back(Entry(w, c));
            EXPECT_EQ(fx.WrittenNames(), expected);

            for (std::size_t k = 0; k < link.channels.size() && k * setter.writesPerChannel.size() < fx.sink.writes.size();
                 ++k) {
                const int c = link.channels[k];
                EXPECT_EQ(Words(fx.sink.writes[k * setter.writesPerChannel.size()]), setter.firstWords(m, c))
                    << "channel " << c;
            }
            for (int c = 0; c < kModelChannels; ++c) {
                const bool reached = std::find(link.channels.begin(), link.channels.end(), c) != link.channels.end();
                const int32_t value = setter.storedOn ? setter.storedOn(m, c, link.selected) : setter.value;
                EXPECT_EQ(setter.stored(m, c), reached ? value : before[std::size_t(c)]) << "channel " << c;
            }
        }
    }
}

TEST(LinkedEditing, SuspendedSendingStoresOnlyTheEqualiserFrequencyAndQ)
{
    ModelFixture fx(DistinctAddressFields());
    SettingModel& m = *fx.model;
    m.SetSelectedChannel(1);
    m.SetLinkMask(0b1001);
    m.SetSendSuspended(1);

    m.SetMuteLinked(1);
    m.SetChannelGainLinked(-10);
    m.SetCrossoverParamLinked(kHighpassFrequencyParam, 99);
    m.SetEqBandGainLinked(3, 5);
    m.SetPhaseLinked(1, 1);
    m.SetDelay(100, 1);
    m.SetMute(1, 1);
    m.SetEqBandFrequencyLinked(3, 40);
    m.SetEqBandQLinked(3, 20);

    EXPECT_TRUE(fx.sink.writes.empty());
    for (int c = 0; c < kModelChannels; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m.GetMute(c), 0);
        EXPECT_EQ(m.GetChannelGain(c), 0);
        EXPECT_EQ(m.GetHighpassFrequency(c), 20);
        EXPECT_EQ(m.GetEqBandGain(3, c), 0);
        EXPECT_EQ(m.GetPhase(c), 0);
        EXPECT_EQ(m.GetDelay(c), 0);
        const bool linked = c == 0 || c == 1 || c == 3;
        EXPECT_EQ(m.GetEqBandFrequencyIndex(3, c), linked ? 40 : EqDefaultIndex(3));
        EXPECT_EQ(m.GetEqBandQ(3, c), linked ? 20 : 43);
    }

    m.SetSendSuspended(0);
    m.SetMuteLinked(1);
    EXPECT_EQ(fx.WrittenNames(), (std::vector<std::string>{"mute[0]", "mute[1]", "mute[3]"}));
}

TEST(LinkedEditing, CrossoverParamIdOutsideTheTableChangesNothing)
{
    ModelFixture fx(DistinctAddressFields());
    for (int id : {-1, 16, 1000}) {
        fx.model->SetCrossoverParamLinked(id, -3);
        EXPECT_TRUE(fx.sink.writes.empty()) << id;
    }
    for (int c = 0; c < kModelChannels; ++c) {
        EXPECT_EQ(fx.model->GetLowpassSlope(c), 0);
        EXPECT_EQ(fx.model->GetHighpassSlope(c), 0);
    }
}

TEST(LinkedEditing, ExtraIsStoredButChangesNoWord)
{
    ModelFixture fx(DistinctAddressFields());
    fx.model->SetCrossoverParamLinked(kHighpassSlopeParam, -3);
    const auto before = fx.sink.writes;
    fx.sink.Clear();
    fx.model->SetCrossoverParamLinked(kHighpassExtraParam, 12);
    EXPECT_EQ(fx.model->GetHighpassExtra(0), 12);
    ASSERT_EQ(fx.sink.writes.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(fx.sink.writes[i].ToString(), before[i].ToString());
}

// A linked edit sets a frequency on the selected channel's own scale. Each linked channel
// takes the value of its own slider nearest to the same frequency: whole Hz within its
// range where it keeps the filter in Hz (a subwoofer), the nearest step of the crossover
// scale within its type's range otherwise. What it stores is what it is sent, what its
// readout shows and what its file brings back.
TEST(LinkedEditing, AFrequencyReachesEachLinkedChannelOnItsOwnScale)
{
    constexpr int kFront = 0, kMid = 1, kSub = 7; // CORVA: N = 4; channel 7 a subwoofer in Hz
    const struct {
        const char* what;
        int selected, linked;
        int id;
        int32_t value;
        int32_t linkedStores;
    } cases[] = {
        {"high pass 6450 Hz to the subwoofer: its 100 Hz end", kFront, kSub, kHighpassFrequencyParam, 200, 100},
        {"high pass 63.5 Hz to the subwoofer", kFront, kSub, kHighpassFrequencyParam, 40, 63},
        {"low pass 357 Hz to the subwoofer: its 300 Hz end", kFront, kSub, kLowpassFrequencyParam, 100, 300},
        {"low pass 80 Hz to the subwoofer", kFront, kSub, kLowpassFrequencyParam, 48, 80},
        {"parametric 6450 Hz to the subwoofer: its 200 Hz end", kFront, kSub, kParametricFrequencyParam, 200, 200},
        {"subwoofer high pass 80 Hz to a channel on the scale", kSub, kFront, kHighpassFrequencyParam, 80, 48},
        {"subwoofer low pass 300 Hz to a channel on the scale", kSub, kFront, kLowpassFrequencyParam, 300, 94},
        {"subwoofer high pass 20 Hz to a channel on the scale", kSub, kFront, kHighpassFrequencyParam, 20, 0},
        {"to a Tschebyscheff high pass of slope -3: its step 212 end", kFront, kMid, kHighpassFrequencyParam, 240, 212},
        {"same scale and range: the same step", kFront, kMid, kLowpassFrequencyParam, 123, 123},
    };
    const auto frequencyOf = [](const SettingModel& m, int id, int c) {
        return id == kHighpassFrequencyParam ? m.GetHighpassFrequency(c)
               : id == kLowpassFrequencyParam ? m.GetLowpassFrequency(c)
                                              : m.GetParametricFrequency(c);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture fx("I6", "CORVA.VQ1");
        SettingModel& m = *fx.model;
        ASSERT_EQ(fx.description.GetCrossoverResolution(), 4);
        m.SetOutputType(kSub, kSubwoofer2Role);
        ApplyOutputRoleDefaults(m, kSub, kSubwoofer2Role);
        m.SetParametricHz(kSub, 1);
        m.SetHighpassType(kMid, kTschebyscheff);
        m.SetHighpassSlope(kMid, -3);
        m.SetSelectedChannel(c.selected);
        m.SetLinkMask(1u << unsigned(c.linked));
        fx.sink.writes.clear();

        m.SetCrossoverParamLinked(c.id, c.value);

        EXPECT_EQ(frequencyOf(m, c.id, c.selected), c.value) << "the selected channel keeps its own value";
        EXPECT_EQ(frequencyOf(m, c.id, c.linked), c.linkedStores);
        // Every word the edit sent is the word a whole send of the model sends there.
        std::map<std::pair<int, int>, std::vector<uint8_t>> sent;
        for (const auto& w : fx.sink.writes)
            sent[{w.chip, w.address}] = w.bytes;
        fx.sink.writes.clear();
        m.SendAllCrossovers();
        std::map<std::pair<int, int>, std::vector<uint8_t>> whole;
        for (const auto& w : fx.sink.writes)
            whole[{w.chip, w.address}] = w.bytes;
        ASSERT_FALSE(sent.empty());
        for (const auto& [at, bytes] : sent)
            EXPECT_EQ(bytes, whole[at]) << fx.Book().Name(uint8_t(at.first), uint16_t(at.second));

        // Saved and loaded, the linked channel comes back with the same value.
        DeviceConfiguration configuration;
        const SettingFileTarget target{m, fx.description, configuration, {}};
        const std::vector<uint8_t> file = EncodeSetting(target);
        ASSERT_TRUE(LoadSettingFileBytes(target, file.data(), file.size()).Loaded());
        EXPECT_EQ(frequencyOf(m, c.id, c.linked), c.linkedStores) << "after Save and Load";
    }
}

} // namespace
} // namespace modeltest
