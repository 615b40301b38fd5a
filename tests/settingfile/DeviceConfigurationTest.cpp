// The device configuration: defaults, each sender's words at its entry, the
// whole send's order per family and model, and bytes no window would give.
#include "settingmodel/DescriptionFile.h"
#include "settingmodel/DeviceConfiguration.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/VolumeKnobs.h"
#include "settingmodel/testing/RecordingDspSink.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace settingmodel;

// Checks which words the device configuration sends to the processor, and how the volume toggles
// and the knob choices act on each other. MakeDescription gives each entry an address from which
// its number can be worked out, the senders write into a recording sink, and Trace turns the
// recorded addresses back into short names to compare with the tables. Fixture joins these parts
// and resets the configuration first, so a case states only the bytes that differ from the
// defaults. The knob tests read and change the configuration and leave the sink empty.
constexpr uint32_t kConfigBase = 0x0800; // entry e at 0x0800 + 0x10·e
// Trace tells envelopes from entries by this bound alone, so the entries must stay below it. There
// is room for 32 of them (0x200 / 0x10); the highest one traced here, e17, is at 0x0910.
constexpr uint32_t kEnvelopeBase = 0x0A00;

// A description whose device-configuration entries are all present, at
// addresses that name their entry.
DeviceDescription MakeDescription(int family, int channels, std::set<int> missingEntries = {})
{
    // Starts from a complete set of initial fields and replaces just what these tests depend on.
    DescriptionFields fields = InitialDescriptionFields();
    fields.deviceFamily = family;
    fields.channelCount = channels;
    // An entry listed in missingEntries gets address 0, which the senders must take as absent. The
    // 1 after the address is the chip that Trace expects for entries; the envelopes below have
    // chip 0.
    for (int e = 0; e < kDeviceConfigurationEntries; ++e)
        fields.deviceConfiguration[std::size_t(e)] = {
            missingEntries.count(e) ? 0u : kConfigBase + 0x10u * uint32_t(e), 1, {}};
    for (int n = 0; n < kDetectorEnvelopes; ++n)
        fields.detectorEnvelope[std::size_t(n)] = {kEnvelopeBase + 0x10u * uint32_t(n), 0, {}};
    DeviceDescription description;
    // The fields go through the file encoding and the loader, so the senders work on a description
    // loaded from bytes and not on one put together by hand.
    const auto image = EncodeDescriptionFile(fields);
    // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which a function
    // with a result cannot do.
    EXPECT_TRUE(description.LoadFromBytes(image.data(), image.size()).Loaded());
    return description;
}

// "e7: 00000000 00800000 00000000" per write; "e10+1" for the second word of
// a pair, "env2+1" for the envelopes.
std::vector<std::string> Trace(const RecordingDspSink& sink)
{
    // Keeps the order of the writes, so comparing two traces also checks the order of sending.
    std::vector<std::string> lines;
    for (const auto& w : sink.writes) {
        char name[32];
        if (w.address >= kEnvelopeBase) {
            const unsigned off = w.address - kEnvelopeBase;
            // The remainder is the word's place within the envelope: address 0x0A21 is offset 33,
            // so 33 / 16 = 2 and 33 % 16 = 1 give "env2+1". With remainder 0 the short format
            // leaves the last argument unused, which printf allows.
            std::snprintf(name, sizeof name, off % 16 ? "env%u+%u" : "env%u", off / 16, off % 16);
        } else {
            const unsigned off = w.address - kConfigBase;
            // The same for entries: 0x08A1 is offset 161, which gives "e10+1".
            std::snprintf(name, sizeof name, off % 16 ? "e%u+%u" : "e%u", off / 16, off % 16);
        }
        std::string line = name;
        line += ":";
        // Takes whole words of four bytes. Writing i + 3 < size, and not i < size - 3, keeps the
        // unsigned size from wrapping when a write has fewer than three bytes.
        for (std::size_t i = 0; i + 3 < w.bytes.size(); i += 4) {
            // A space, eight hex digits and the closing zero need 10 characters.
            char word[12];
            std::snprintf(word, sizeof word, " %02X%02X%02X%02X", w.bytes[i], w.bytes[i + 1], w.bytes[i + 2],
                          w.bytes[i + 3]);
            line += word;
        }
        // Checked for every traced write, so the expected tables need not name the chip or the
        // flags.
        EXPECT_EQ(w.chip, w.address >= kEnvelopeBase ? 0 : 1) << line;
        EXPECT_EQ(w.flags, 0) << line;
        lines.push_back(line);
    }
    return lines;
}

// The model around the configuration: description, firmware file name and subwoofer channels.
struct Fixture {
    DeviceDescription description;
    std::string firmware;
    // Channel numbers counted from 0; Context answers the senders' subwoofer question from this
    // set.
    std::set<int> subwoofers;
    RecordingDspSink sink;
    DeviceConfiguration config;

    Fixture(int family, int channels, std::string firmwareFile = "ORVL.VQ1", std::set<int> subs = {})
        : description(MakeDescription(family, channels)), firmware(std::move(firmwareFile)),
          subwoofers(std::move(subs))
    {
        // The firmware name matters here: CORVA starts with Control 1 at 3, the other two models
        // at 0.
        config.ResetDeviceConfiguration(firmware);
    }

    DeviceConfigurationContext Context()
    {
        // The callback holds a pointer to this fixture, so a context must not be used after the
        // fixture is gone. It looks in the set when it is called and not when the context is made.
        return {description, sink, firmware, [this](int c) { return subwoofers.count(c) != 0; }};
    }
};

TEST(DeviceConfigurationDefaults, ResetGivesTheTableValuesAndCorvaItsOwnControl1)
{
    struct Case {
        const char* firmware;
        uint8_t control1;
    };
    for (const Case& c : {Case{"ORVL.VQ1", 0}, Case{"PELTA.VQ1", 0}, Case{"CORVA.VQ1", 3}}) {
        DeviceConfiguration config;
        // Every byte changed first, so the reset is seen to set each one.
        for (uint8_t v : {uint8_t(77)}) {
            // None of the defaults checked below is 77, so a byte the reset forgot would show.
            config.SetPowerSave(v), config.SetImpedance(v), config.SetControl1(v), config.SetControl2(v);
            config.SetModeSwitch(v), config.SetRemoteControl(v), config.SetRemoteControlB(v);
            config.SetAuxGain(v), config.SetDetectionSensitivity(v), config.SetReleaseTime(v);
            config.SetRearAttenuation(v), config.SetDetectionMode(v), config.SetAuxMode(v);
            config.SetPowerSaveTime(v);
        }
        config.ResetDeviceConfiguration(c.firmware);
        // Adds the firmware name to a failure below, which would otherwise not tell which round it
        // came from.
        SCOPED_TRACE(c.firmware);
        EXPECT_EQ(config.GetPowerSave(), 1);
        EXPECT_EQ(config.GetImpedance(), 0);
        EXPECT_EQ(config.GetControl1(), c.control1);
        EXPECT_EQ(config.GetControl2(), 0);
        EXPECT_EQ(config.GetModeSwitch(), 0);
        EXPECT_EQ(config.GetRemoteControl(), 0);
        EXPECT_EQ(config.GetRemoteControlB(), 0);
        EXPECT_EQ(config.GetConfigByte7(), 0);
        // As the sender cases show, 6 means 0 dB for the AUX gain and -54 dB for the sensitivity
        // on the next line.
        EXPECT_EQ(config.GetAuxGain(), 6);
        EXPECT_EQ(config.GetDetectionSensitivity(), 6);
        EXPECT_EQ(config.GetReleaseTime(), 2);
        // On a scale where 30 is 0 dB, 10 is -20 dB; the whole send shows it as 000CCCCC, about
        // 0.1.
        EXPECT_EQ(config.GetRearAttenuation(), 10);
        EXPECT_EQ(config.GetDetectionMode(), 0);
        EXPECT_EQ(config.GetAuxMode(), 0);
        EXPECT_EQ(config.GetPowerSaveTime(), 60);
    }
    // Compared with an ORVL reset because a CORVA reset would differ in Control 1.
    EXPECT_EQ(DeviceConfiguration(), [] {
        DeviceConfiguration c;
        c.ResetDeviceConfiguration("ORVL.VQ1");
        return c;
    }()) << "a fresh configuration holds the defaults";
}

TEST(DeviceConfigurationItemCounts, FollowTheWindowLayout)
{
    struct Case {
        int family;
        const char* firmware;
        // The number of choices for Control 1, Control 2 and the mode switch, in that order. It
        // sets how many words each selector has in the whole send: family 2 with {2, 2, 4} sends
        // two words at e7 and four at e9.
        ConfigurationItemCounts counts;
    };
    // Families 1 and 2 have their own layout whatever the firmware: CORVA in family 2 still gives
    // {2, 2, 4}. In the other families CORVA gives {4, 2, 2}, and the remaining names, the empty
    // one included, give {3, 3, 3}.
    const Case cases[] = {
        {1, "ORVL.VQ1", {3, 3, 3}}, {1, "PELTA.VQ1", {3, 3, 3}}, {2, "ORVL.VQ1", {2, 2, 4}},
        {2, "CORVA.VQ1", {2, 2, 4}}, {0, "CORVA.VQ1", {4, 2, 2}}, {3, "CORVA.VQ1", {4, 2, 2}},
        {0, "ORVL.VQ1", {3, 3, 3}}, {0, "PELTA.VQ1", {3, 3, 3}}, {-1, "", {3, 3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetConfigurationItemCounts(c.family, c.firmware), c.counts) << c.family << " " << c.firmware;
}

// One sender on one model with a few bytes set, and exactly the writes it makes.
struct SenderCase {
    const char* what;
    int family;
    int channels;
    const char* firmware;
    // In SendOptoChannelFlags a subwoofer channel gets the word 0 and another channel 1. Entries
    // e15 and e16 belong to the last two channels, and family 2 adds the pair before them at e3
    // and e4. With 8 channels and subwoofers {4, 7}, channels 6, 7, 4 and 5 give 1, 0, 0 and 1.
    std::set<int> subwoofers;
    // Runs on top of the defaults. In families 1 and 2, Control 1 is 0 for AUX Volume, 1 for
    // Master Volume and 2 for Fun Control; Control 2 is 0 for Subwoofer Volume, 1 for AUX Volume
    // and 2 for Fun Control.
    std::function<void(DeviceConfiguration&)> set;
    // Senders with two parameters fit as they are. Those that also need the number of choices are
    // wrapped in a lambda that supplies it.
    std::function<void(const DeviceConfigurationContext&, const DeviceConfiguration&)> send;
    // The complete list of writes: an empty one means the sender must stay silent.
    std::vector<std::string> expected;
};

TEST(DeviceConfigurationSenders, WordsAtTheirEntries)
{
    // For cases that test a default value.
    const auto none = [](DeviceConfiguration&) {};
    // Three kinds of word appear. Gains are fixed point with 00800000 as 1.0, so -6 dB is 0.501 ×
    // 8388608 = 4204263 = 004026E7. Selectors are a row of words with 00800000 at the chosen index
    // and 0 elsewhere. Times are plain sample counts at 48000 per second, so 90 s is 4320000 =
    // 0041EB00. The remote assignment at e17 picks index 0 for AUX Volume on knob 1 or Fun Control
    // on knob 2, and index 1 for the two opposite placings.
    const SenderCase cases[] = {
        {"power-save time 90 s is 4320000 samples", 1, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetPowerSaveTime(90); c.SetPowerSave(0); },
         SendPowerSave, {"e0: 00000000", "e1: 0041EB00"}},
        {"release time 2 s is 96000 samples", 1, 8, "ORVL.VQ1", {}, none, SendReleaseTime, {"e13: 00017700"}},
        {"AUX gain 6 is 0 dB on both words", 1, 8, "ORVL.VQ1", {}, none, SendAuxGain,
         {"e10: 00800000", "e10+1: 00800000"}},
        {"AUX gain 0 is -6 dB", 1, 8, "ORVL.VQ1", {}, [](DeviceConfiguration& c) { c.SetAuxGain(0); },
         SendAuxGain, {"e10: 004026E7", "e10+1: 004026E7"}},
        {"sensitivity 6 is -54 dB", 1, 8, "ORVL.VQ1", {}, none, SendDetectionSensitivity, {"e12: 00004161"}},
        {"rear attenuation 30 is 0 dB", 1, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetRearAttenuation(30); }, SendRearAttenuation, {"e11: 00800000"}},
        {"family 1: Fun Control on knob 1, knob 2 subwoofer: assignment index 1", 1, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetControl1(2); c.SetControl2(0); }, SendRemoteAssignment,
         {"e17: 00000000 00800000"}},
        {"family 1: Master Volume and Subwoofer Volume: no assignment", 1, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetControl1(1); c.SetControl2(0); }, SendRemoteAssignment, {}},
        {"family 1: AUX Volume on knob 1: index 0", 1, 8, "ORVL.VQ1", {}, none, SendRemoteAssignment,
         {"e17: 00800000 00000000"}},
        {"family 1: Fun Control on knob 2 wins over knob 1", 1, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetControl1(2); c.SetControl2(2); }, SendRemoteAssignment,
         {"e17: 00800000 00000000"}},
        {"family 1: AUX Volume on knob 2: index 1", 2, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetControl1(1); c.SetControl2(1); }, SendRemoteAssignment,
         {"e17: 00000000 00800000"}},
        {"family 0: no assignment at all", 0, 8, "ORVL.VQ1", {}, none, SendRemoteAssignment, {}},
        {"family 1: Control 1 is preceded by the assignment", 1, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetControl1(2); },
         [](const DeviceConfigurationContext& x, const DeviceConfiguration& c) { SendControl1(x, c, 3); },
         {"e17: 00000000 00800000", "e7: 00000000 00000000 00800000"}},
        {"family 0: Control 1 alone", 0, 8, "CORVA.VQ1", {}, none,
         [](const DeviceConfigurationContext& x, const DeviceConfiguration& c) { SendControl1(x, c, 4); },
         {"e7: 00000000 00000000 00000000 00800000"}},
        {"family 2: Control 2 at entry 8, after the assignment (AUX Volume on knob 1)", 2, 8, "ORVL.VQ1", {}, [](DeviceConfiguration& c) { c.SetControl2(1); },
         [](const DeviceConfigurationContext& x, const DeviceConfiguration& c) { SendControl2(x, c, 2); },
         {"e17: 00800000 00000000", "e8: 00000000 00800000"}},
        {"family 0: Control 2 on channel 6 (subwoofer) and channel 7 (not)", 0, 8, "CORVA.VQ1", {6},
         [](DeviceConfiguration& c) { c.SetControl2(1); },
         [](const DeviceConfigurationContext& x, const DeviceConfiguration& c) { SendControl2(x, c, 2); },
         {"e3: 00000000 00800000", "e4: 00800000 00000000"}},
        {"family 0: Control 2 on channel 7 only", 0, 8, "CORVA.VQ1", {7},
         [](DeviceConfiguration& c) { c.SetControl2(1); },
         [](const DeviceConfigurationContext& x, const DeviceConfiguration& c) { SendControl2(x, c, 2); },
         {"e3: 00800000 00000000", "e4: 00000000 00800000"}},
        {"mode switch 3 of 4", 2, 8, "ORVL.VQ1", {}, [](DeviceConfiguration& c) { c.SetModeSwitch(3); },
         [](const DeviceConfigurationContext& x, const DeviceConfiguration& c) { SendModeSwitch(x, c, 4); },
         {"e9: 00000000 00000000 00000000 00800000"}},
        {"PELTA: remote control 1 sends the word 0", 1, 8, "PELTA.VQ1", {},
         [](DeviceConfiguration& c) { c.SetRemoteControl(1); }, SendRemoteControl, {"e6: 00000000"}},
        {"PELTA: remote control 0 sends the word 1", 1, 8, "PELTA.VQ1", {}, none, SendRemoteControl,
         {"e6: 00000001"}},
        {"other models: remote control 1 is a selector", 1, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetRemoteControl(1); }, SendRemoteControl, {"e6: 00000000 00800000"}},
        {"remote control B", 1, 8, "ORVL.VQ1", {}, [](DeviceConfiguration& c) { c.SetRemoteControlB(1); },
         SendRemoteControl2, {"e5: 00000000 00800000"}},
        {"PELTA: 6 channel mode is a selector", 1, 8, "PELTA.VQ1", {},
         [](DeviceConfiguration& c) { c.SetImpedance(1); }, SendImpedance, {"e2: 00000000 00800000"}},
        {"other models: 2 Ohm is the word 1", 1, 8, "ORVL.VQ1", {},
         [](DeviceConfiguration& c) { c.SetImpedance(1); }, SendImpedance, {"e2: 00000001"}},
        {"AUX mode word", 1, 8, "ORVL.VQ1", {}, [](DeviceConfiguration& c) { c.SetAuxMode(1); }, SendAuxMode,
         {"e14: 00000001"}},
        {"optical routing: sum mono", 0, 8, "CORVA.VQ1", {}, [](DeviceConfiguration& c) { c.SetAuxMode(1); },
         SendOptoRouting, {"e17: 00000000 00800000"}},
        {"detection mode manual", 0, 8, "CORVA.VQ1", {}, [](DeviceConfiguration& c) { c.SetDetectionMode(1); },
         SendDetectionMode, {"e14: 00000000 00800000"}},
        {"family 2, 8 channels: on/off words of channels 6, 7, 4, 5", 2, 8, "ORVL.VQ1", {4, 7}, none,
         SendOptoChannelFlags, {"e15: 00000001", "e16: 00000000", "e3: 00000000", "e4: 00000001"}},
        {"family 1, 6 channels: channels 4 and 5 only", 1, 6, "ORVL.VQ1", {5}, none, SendOptoChannelFlags,
         {"e15: 00000001", "e16: 00000000"}},
        {"family 0: no on/off words", 0, 8, "CORVA.VQ1", {}, none, SendOptoChannelFlags, {}},
        {"family 2, 2 channels: channels -2 and -1 have no word", 2, 2, "ORVL.VQ1", {}, none,
         SendOptoChannelFlags, {"e15: 00000001", "e16: 00000001"}},
        {"family 1, no channels: no word at all", 1, 0, "ORVL.VQ1", {}, none, SendOptoChannelFlags, {}},
    };
    for (const SenderCase& c : cases) {
        // A new fixture for each case, so no write or changed byte carries over from the case
        // before.
        Fixture f(c.family, c.channels, c.firmware, c.subwoofers);
        c.set(f.config);
        c.send(f.Context(), f.config);
        EXPECT_EQ(Trace(f.sink), c.expected) << c.what;
    }
}

TEST(DeviceConfigurationSenders, BytesNoWindowGivesStayInTheirSelectorsAndWords)
{
    Fixture f(1, 8);
    // Far past the three choices: the selector keeps its length and has no word set. As 200 is
    // neither AUX Volume nor Fun Control and knob 2 is left on Subwoofer Volume, no assignment at
    // e17 comes first.
    f.config.SetControl1(200);
    f.config.SetModeSwitch(255);
    f.config.SetRemoteControl(9);
    // INT_MAX × 48000 does not fit in 32 bits, so the sender has to limit the product to 7FFFFFFF.
    // A wrapped product could come out as a short or negative time.
    f.config.SetPowerSaveTime(INT_MAX);
    // The largest byte still fits: 255 × 48000 = 12240000 = 00BAC480.
    f.config.SetReleaseTime(255);
    // The scale is the byte minus 6 dB, so 255 asks for +249 dB. The word stops at 07FFFFFF, one
    // step below 16 × 00800000.
    f.config.SetAuxGain(255);
    // The context does not carry the configuration, so the same one serves all six calls.
    const auto context = f.Context();
    SendControl1(context, f.config, 3);
    SendModeSwitch(context, f.config, 3);
    SendRemoteControl(context, f.config);
    SendPowerSave(context, f.config);
    SendReleaseTime(context, f.config);
    SendAuxGain(context, f.config);
    EXPECT_EQ(Trace(f.sink), (std::vector<std::string>{
                                 "e7: 00000000 00000000 00000000",
                                 "e9: 00000000 00000000 00000000",
                                 "e6: 00000000 00000000",
                                 "e0: 00000001",
                                 "e1: 7FFFFFFF",   // saturated, not wrapped
                                 "e13: 00BAC480",  // 255 s
                                 "e10: 07FFFFFF",  // +249 dB saturates at just below +16
                                 "e10+1: 07FFFFFF",
                             }));
}

TEST(DeviceConfigurationSenders, MissingEntriesSendNothing)
{
    // Every entry number, so that the description built from it has address 0 throughout.
    std::set<int> all;
    for (int e = 0; e < kDeviceConfigurationEntries; ++e)
        all.insert(e);
    // The senders branch on family and on firmware, so all nine pairs are run to reach the entries
    // that just some of them use.
    for (int family : {0, 1, 2}) {
        for (const char* firmware : {"ORVL.VQ1", "PELTA.VQ1", "CORVA.VQ1"}) {
            // Built directly, because Fixture makes its description with every entry present.
            DeviceDescription description = MakeDescription(family, 8, all);
            RecordingDspSink sink;
            DeviceConfiguration config;
            config.ResetDeviceConfiguration(firmware);
            // Answers yes for every channel; with no entry to write to, the answer must make no
            // difference.
            const DeviceConfigurationContext context{description, sink, firmware, [](int) { return true; }};
            SendDeviceConfiguration(context, config);
            // GoogleTest evaluates the streamed message only when the check fails, so front() is
            // not called on an empty list.
            EXPECT_TRUE(sink.writes.empty()) << family << " " << firmware << ": " << sink.writes.front().ToString();
        }
    }
}

TEST(DeviceConfigurationSenders, WholeSendFollowsTheProcessorsOrder)
{
    struct Case {
        const char* what;
        int family;
        const char* firmware;
        std::set<int> subwoofers;
        // The order is part of what is tested: the same words sent in another order fail the case.
        std::vector<std::string> expected;
    };
    // The same entry serves different senders depending on the family. In families 1 and 2, e17 is
    // the remote assignment, sent once before each control, and e14 the AUX mode word; in family 0
    // they are the optical routing and the detection mode. Likewise e3 and e4 hold channel words
    // in family 2, but Control 2 of channels 6 and 7 in family 0. Subwoofer 4 leaves no mark in
    // the family 1 case, because with 8 channels that family sends words for channels 6 and 7
    // alone.
    const Case cases[] = {
        {"family 1", 1, "ORVL.VQ1", {4},
         {"e0: 00000001", "e1: 002BF200",
          "e17: 00800000 00000000", "e7: 00800000 00000000 00000000",       // Control 1 (3 choices)
          "e17: 00800000 00000000", "e8: 00800000 00000000 00000000",       // Control 2 (3 choices)
          "e9: 00800000 00000000 00000000",                                 // mode switch (3)
          "e13: 00017700", "e12: 00004161",
          "e15: 00000001", "e16: 00000001",                                 // channels 6 and 7
          "e2: 00000000", "e6: 00800000 00000000", "e5: 00800000 00000000", "e14: 00000000",
          "e10: 00800000", "e10+1: 00800000", "e11: 000CCCCC"}},
        {"family 2", 2, "ORVL.VQ1", {4, 5},
         {"e0: 00000001", "e1: 002BF200",
          "e17: 00800000 00000000", "e7: 00800000 00000000",
          "e17: 00800000 00000000", "e8: 00800000 00000000",
          "e9: 00800000 00000000 00000000 00000000",
          "e13: 00017700", "e12: 00004161",
          "e15: 00000001", "e16: 00000001", "e3: 00000000", "e4: 00000000",
          "e2: 00000000", "e6: 00800000 00000000", "e5: 00800000 00000000", "e14: 00000000",
          "e10: 00800000", "e10+1: 00800000", "e11: 000CCCCC"}},
        {"family 1 PELTA", 1, "PELTA.VQ1", {},
         {"e0: 00000001", "e1: 002BF200",
          "e17: 00800000 00000000", "e7: 00800000 00000000 00000000",
          "e17: 00800000 00000000", "e8: 00800000 00000000 00000000",
          "e9: 00800000 00000000 00000000",
          "e13: 00017700", "e12: 00004161",
          "e15: 00000001", "e16: 00000001",
          "e2: 00800000 00000000", "e6: 00000001", "e5: 00800000 00000000", "e14: 00000000",
          "e10: 00800000", "e10+1: 00800000", "e11: 000CCCCC"}},
        {"family 0 CORVA (optical layout)", 0, "CORVA.VQ1", {6, 7},
         {"e0: 00000001", "e1: 002BF200",
          "e7: 00000000 00000000 00000000 00800000",                        // Control 1 = 3 ("Off")
          "e3: 00800000 00000000", "e4: 00800000 00000000",                 // Control 2 on channels 6, 7
          "e9: 00800000 00000000",
          "e13: 00017700", "e12: 00004161",
          "e17: 00800000 00000000", "e14: 00800000 00000000"}},
        {"family 0, other model", 0, "ORVL.VQ1", {},
         {"e0: 00000001", "e1: 002BF200",
          "e7: 00800000 00000000 00000000",
          "e3: 00800000 00000000 00000000", "e4: 00800000 00000000 00000000",
          "e9: 00800000 00000000 00000000",
          "e13: 00017700", "e12: 00004161",
          "e17: 00800000 00000000", "e14: 00800000 00000000"}},
    };
    for (const Case& c : cases) {
        Fixture f(c.family, 8, c.firmware, c.subwoofers);
        // The configuration is left at its defaults, so the time at e1 is 60 × 48000 = 2880000 =
        // 002BF200.
        SendDeviceConfiguration(f.Context(), f.config);
        EXPECT_EQ(Trace(f.sink), c.expected) << c.what;
    }
}

TEST(DeviceConfigurationVolumeSources, FollowTheKnobsOrTheModelsBytes)
{
    struct Case {
        const char* what;
        int family;
        const char* firmware;
        // The last two bytes count only where no knob decides, which is family 0 with a model
        // other than CORVA. CORVA numbers its choices differently from families 1 and 2: Master
        // Volume is 0 on Control 1, and Subwoofer Volume is 1 on Control 2.
        uint8_t control1, control2, masterSource, subwooferFlag;
        // Not plain yes or no: the master result can also be 2, passed through from the source
        // byte.
        uint8_t master, subwoofer;
    };
    // In the first row the bytes 2 and 0 would give 2 and 0, but the knobs decide and give 1 and
    // 1. The last two rows set knob bytes too, and there the results follow the model's bytes
    // instead.
    const Case cases[] = {
        {"family 1, Master Volume on knob 1, Subwoofer Volume on knob 2", 1, "ORVL.VQ1", 1, 0, 2, 0, 1, 1},
        {"family 2, AUX Volume on both", 2, "ORVL.VQ1", 0, 1, 1, 1, 0, 0},
        {"CORVA, Master Volume on knob 1, Subwoofer Volume on knob 2", 0, "CORVA.VQ1", 0, 1, 2, 0, 1, 1},
        {"CORVA, Opto Volume, Subwoofer knob off", 0, "CORVA.VQ1", 1, 0, 0, 1, 0, 0},
        {"family 0 other model: source 2 is shown as 2", 0, "ORVL.VQ1", 1, 1, 2, 0, 2, 0},
        {"family 0 other model: the bytes themselves", 0, "PELTA.VQ1", 0, 0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Fixture f(c.family, 8, c.firmware);
        f.config.SetControl1(c.control1);
        f.config.SetControl2(c.control2);
        // The source byte is passed in as an argument because it is not part of the device
        // configuration.
        EXPECT_EQ(IsMasterVolumeRemote(f.Context(), f.config, c.masterSource), c.master) << c.what;
        EXPECT_EQ(IsSubwooferVolumeRemote(f.Context(), f.config, c.subwooferFlag), c.subwoofer) << c.what;
    }
}

// A volume toggle's click where it shows a knob is that knob's choice: "Master Volume" or
// "Subwoofer Volume" when ticked, "AUX Volume" (families 1 and 2) or "Off" (CORVA) when
// not, and the other knob moves where the two would clash, as in the window.
TEST(DeviceConfigurationVolumeKnobs, AToggleChoosesItsKnobAndAClashMovesTheOther)
{
    struct Case {
        const char* what;
        int family;
        const char* firmware;
        uint8_t control1, control2;
        VolumeToggle toggle;
        bool ticked;
        // The expected return value: false means the model shows no knob for the toggle, and both
        // controls must stay as they were.
        bool chosen;
        // Both knobs are listed, since a choice on one can move the other.
        uint8_t control1After, control2After;
    };
    // A clash is AUX Volume on both knobs. In the second row, unticking master takes Control 1
    // from 1 to 0, AUX Volume, which knob 2 already has, so Control 2 goes from 1 back to 0,
    // Subwoofer Volume. The third row is the mirror image and pushes knob 1 to Master Volume.
    // Beside Fun Control nothing clashes and the other knob stays. CORVA unticks to "Off", 3 on
    // Control 1 and 0 on Control 2, and leaves the other knob alone.
    const Case cases[] = {
        {"family 1, master ticked", 1, "ORVL.VQ1", 0, 0, VolumeToggle::Master, true, true, 1, 0},
        {"family 1, master unticked onto the AUX knob 2", 1, "ORVL.VQ1", 1, 1, VolumeToggle::Master, false, true, 0, 0},
        {"family 1, subwoofer unticked onto the AUX knob 1", 1, "ORVL.VQ1", 0, 0, VolumeToggle::Subwoofer, false, true,
         1, 1},
        {"family 1, subwoofer unticked beside Fun Control", 1, "ORVL.VQ1", 2, 0, VolumeToggle::Subwoofer, false, true,
         2, 1},
        {"family 2, subwoofer ticked", 2, "ORVL.VQ1", 1, 1, VolumeToggle::Subwoofer, true, true, 1, 0},
        {"CORVA, master ticked", 0, "CORVA.VQ1", 3, 0, VolumeToggle::Master, true, true, 0, 0},
        {"CORVA, master unticked", 0, "CORVA.VQ1", 0, 1, VolumeToggle::Master, false, true, 3, 1},
        {"CORVA, subwoofer ticked", 0, "CORVA.VQ1", 3, 0, VolumeToggle::Subwoofer, true, true, 3, 1},
        {"CORVA, subwoofer unticked", 0, "CORVA.VQ1", 3, 1, VolumeToggle::Subwoofer, false, true, 3, 0},
        {"family 0 without knobs", 0, "ORVL.VQ1", 1, 1, VolumeToggle::Master, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        Fixture f(c.family, 8, c.firmware);
        f.config.SetControl1(c.control1);
        f.config.SetControl2(c.control2);
        EXPECT_EQ(ChooseVolumeKnob(f.Context(), f.config, c.toggle, c.ticked), c.chosen) << c.what;
        EXPECT_EQ(f.config.GetControl1(), c.control1After) << c.what;
        EXPECT_EQ(f.config.GetControl2(), c.control2After) << c.what;
        // Also holds in the last row, where the pair 1 and 1 is left untouched.
        EXPECT_FALSE(KnobsClash(f.config.GetControl1(), f.config.GetControl2())) << c.what;
        // The clicked toggle shows its new state.
        if (c.chosen && c.toggle == VolumeToggle::Master) {
            // The source byte is given as 0, so a result of 1 can come only from the knob just
            // chosen. The case without knobs is left out, because there the answer would come from
            // that byte.
            EXPECT_EQ(IsMasterVolumeRemote(f.Context(), f.config, 0) == 1, c.ticked) << c.what;
        }
        if (c.chosen && c.toggle == VolumeToggle::Subwoofer) {
            // The flag is 0 for the same reason: a ticked state has to come from Control 2.
            EXPECT_EQ(IsSubwooferVolumeRemote(f.Context(), f.config, 0) != 0, c.ticked) << c.what;
        }
        EXPECT_TRUE(f.sink.writes.empty()) << c.what << ": a choice sends nothing by itself";
    }
}

TEST(DetectorEnvelope, ThreeIntegerWordsAtTheEnvelopesEntry)
{
    Fixture f(1, 8);
    // The middle word is the time in samples: 600 × 48 = 28800 = 00007080, and 2000 × 48 = 96000 =
    // 00017700 in the next call.
    SendDetectorEnvelope(f.description, f.sink, 2, 16, 600, 16);
    SendDetectorEnvelope(f.description, f.sink, 0, 12, 2000, 8);
    SendDetectorEnvelope(f.description, f.sink, 3, 12, 2000, 8);  // no such envelope
    // Out of range at the lower end; it must add nothing to the trace either.
    SendDetectorEnvelope(f.description, f.sink, -1, 12, 2000, 8);
    // Each envelope arrives as three separate one-word writes at consecutive addresses, in the
    // order of the calls, so envelope 2 comes before envelope 0.
    EXPECT_EQ(Trace(f.sink), (std::vector<std::string>{"env2: 00000293", "env2+1: 00007080", "env2+2: 0000001D",
                                                       "env0: 000001EE", "env0+1: 00017700", "env0+2: 0000000E"}));
}

} // namespace
