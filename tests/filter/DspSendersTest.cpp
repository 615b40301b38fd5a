// What each sender hands to the transfer ring: chip, address, bytes, flags.
#include "settingmodel/DspSenders.h"
#include "settingmodel/FilterMaths.h"
#include "settingmodel/testing/RecordingDspSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace settingmodel;

namespace {

// Renders the recorded writes in the order they were queued, one line per write with chip,
// address, flags and bytes. Comparing the whole vector therefore also checks how many writes were
// made and in which order: a block split in two, or two writes merged, fails even if the bytes are
// right.
std::vector<std::string> Trace(const RecordingDspSink& sink)
{
    std::vector<std::string> lines;
    for (const RecordedDspWrite& w : sink.writes)
        lines.push_back(w.ToString());
    return lines;
}

} // namespace

// Each row runs one sender against a recording sink and compares everything it queued. The bytes
// are 32-bit words, most significant byte first; in the fraction words 1.0 is 00 80 00 00.
TEST(Senders, QueueTheirWordsAsTheProcessorExpects)
{
    // At 1000 Hz and 0 dB b0 is 1 - a1 and b1 is 0, which gives unity gain at DC. The words
    // 0x000F9B0A and 0x007064F5 add up to 0x007FFFFF, one step short of 1.0, because both are
    // truncated.
    BiquadCoefficients lp1;
    CalcLowPass1(1000.0, 0.0, lp1);

    struct Case {
        const char* what;
        // A std::function, so that the row which captures lp1 can stand in one table with the rows
        // that capture nothing.
        std::function<void(DspSink&)> send;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"biquad: b0 b1 b2 a1 a2, pass-through",
         [](DspSink& s) { EXPECT_TRUE(SendBiquad(s, BiquadCoefficients{}, 0x0123, 2)); },
         {"chip 2 @0x0123 flags 0x00: 00 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}},
        {"first order: b0 b1 a1",
         [&](DspSink& s) { EXPECT_TRUE(SendFirstOrder(s, lp1, 0x0040, 1)); },
         {"chip 1 @0x0040 flags 0x00: 00 0F 9B 0A 00 00 00 00 00 70 64 F5"}},
        {"selector index 2 of 5",
         [](DspSink& s) { SendSelector(s, 2, 0x0200, 0, 5); },
         {"chip 0 @0x0200 flags 0x00: 00 00 00 00 00 00 00 00 00 80 00 00 00 00 00 00 00 00 00 00"}},
        {"selector index outside the count selects nothing",
         [](DspSink& s) { SendSelector(s, 7, 0x0200, 0, 3); },
         {"chip 0 @0x0200 flags 0x00: 00 00 00 00 00 00 00 00 00 00 00 00"}},
        {"mix factor of three sources",
         [](DspSink& s) { SendMixFactor(s, 3, 0x0300, 1); },
         {"chip 1 @0x0300 flags 0x00: 00 2A AA AA"}},
        {"mix factor of five sources is 1.0",
         [](DspSink& s) { SendMixFactor(s, 5, 0x0300, 1); },
         {"chip 1 @0x0300 flags 0x00: 00 80 00 00"}},
        {"envelope: three writes, one word each, addresses counting up",
         [](DspSink& s) { SendEnvelope(s, 12, 2000, 8, 0x0410, 3); },
         {"chip 3 @0x0410 flags 0x00: 00 00 01 EE", "chip 3 @0x0411 flags 0x00: 00 01 77 00",
          "chip 3 @0x0412 flags 0x00: 00 00 00 0E"}},
        {"gain -6 dB, never superseded",
         [](DspSink& s) { SendGainDb(s, -6.0, 0x0500, 0, kNeverSuperseded); },
         {"chip 0 @0x0500 flags 0x80: 00 40 26 E7"}},
        {"gain +300 dB saturates",
         [](DspSink& s) { SendGainDb(s, 300.0, 0x0500, 0, 0); },
         {"chip 0 @0x0500 flags 0x00: 07 FF FF FF"}},
        {"mute on, then off",
         [](DspSink& s) { SendMute(s, true, 0x0600, 0); SendMute(s, false, 0x0600, 0); },
         {"chip 0 @0x0600 flags 0x00: 00 00 00 00", "chip 0 @0x0600 flags 0x00: 00 80 00 00"}},
        {"polarity inverted, then normal",
         [](DspSink& s) { SendPolarity(s, true, 0x0700, 0); SendPolarity(s, false, 0x0700, 0); },
         {"chip 0 @0x0700 flags 0x00: FF 80 00 00", "chip 0 @0x0700 flags 0x00: 00 80 00 00"}},
        {"raw word",
         [](DspSink& s) { SendWord(s, 0xDEADBEEF, 0x0800, 2); },
         {"chip 2 @0x0800 flags 0x00: DE AD BE EF"}},
    };
    for (const Case& c : cases) {
        // A fresh sink for each row, otherwise the trace would still hold the writes of the rows
        // before it.
        RecordingDspSink sink;
        c.send(sink);
        EXPECT_EQ(Trace(sink), c.trace) << c.what;
    }
}

// Address 0 stands for a parameter that is not there: every sender is called with it and must
// leave the ring alone. SendBiquad and SendFirstOrder also report it by returning false.
TEST(Senders, QueueNothingForAMissingParameter)
{
    BiquadCoefficients c;
    CalcPeakingEq(1000.0, 6.0, 4.3, c);
    RecordingDspSink sink;
    EXPECT_FALSE(SendBiquad(sink, c, 0, 1));
    EXPECT_FALSE(SendFirstOrder(sink, c, 0, 1));
    SendSelector(sink, 0, 0, 1, 4);
    SendMixFactor(sink, 2, 0, 1);
    SendEnvelope(sink, 12, 2000, 8, 0, 1);
    SendGainDb(sink, 0.0, 0, 1, kNeverSuperseded);
    SendMute(sink, true, 0, 1);
    SendPolarity(sink, true, 0, 1);
    SendWord(sink, 1, 0, 1);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(sink.writes.empty()) << "first write: " << sink.writes.front().ToString();
}

// The envelope's three words go to consecutive addresses. From 0xFFFE the third would be 0x10000,
// which wraps to 0, the address of a missing parameter, so only two writes remain.
TEST(Senders, EnvelopeAtTheTopOfTheAddressSpaceDropsTheWrappedWord)
{
    RecordingDspSink sink;
    SendEnvelope(sink, 12, 2000, 8, 0xFFFE, 0);
    EXPECT_EQ(Trace(sink), (std::vector<std::string>{"chip 0 @0xFFFE flags 0x00: 00 00 01 EE",
                                                     "chip 0 @0xFFFF flags 0x00: 00 01 77 00"}));
}

TEST(Senders, PeakingBandOfTheWorkedExample)
{
    BiquadCoefficients c;
    CalcPeakingEq(1000.0, 6.0, 0.0, c);
    RecordingDspSink sink;
    ASSERT_TRUE(SendBiquad(sink, c, 0x1000, 1));
    ASSERT_EQ(sink.writes.size(), 1u);
    const std::vector<std::uint8_t>& b = sink.writes[0].bytes;
    ASSERT_EQ(b.size(), kBiquadBytes);
    // b0 ≈ 1.010580 and a1 ≈ 1.961810 in 5.23.
    EXPECT_EQ(b[0], 0x00);
    // The second byte counts in steps of 1/128: 0x81 is 129/128, about 1.0078, the step just below
    // b0.
    EXPECT_EQ(b[1], 0x81);
    // a1 is the fourth word of the record, after b0, b1 and b2, so it starts at byte 12. 0xFB is
    // 251/128, about 1.9609.
    EXPECT_EQ(b[12], 0x00);
    EXPECT_EQ(b[13], 0xFB);
}
