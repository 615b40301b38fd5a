// The word encoders against the worked examples, bit for bit, and what they
// make of values the processor cannot hold.
#include "settingmodel/DspWord.h"
#include "settingmodel/FilterMaths.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace settingmodel;
using testsupport::HexBytes;
using testsupport::HexWordBytes;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A NaN fails every ordered comparison, so a clamp built from < and > alone lets it through, and
// converting it to an integer is undefined in C++. The encoders have to catch it on its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// A fraction word is the value times 2^23 in two's complement: 0.5 gives 4194304, which is
// 0x00400000, and -0.5 gives 0xFFC00000. The -0.0 row makes sure that the sign bit of the double
// does not reach the word.
TEST(EncodeFraction, WorkedExamples)
{
    struct Case { double value; const char* word; };
    const Case cases[] = {
        {1.0, "00 80 00 00"},
        {-1.0, "FF 80 00 00"},
        {0.5, "00 40 00 00"},
        {-0.5, "FF C0 00 00"},
        {0.25, "00 20 00 00"},
        {-0.0, "00 00 00 00"},
        // Truncation toward zero: 7365877.90 units gives ...F5, its negative ...0B.
        {0.8780810714975, "00 70 64 F5"},
        {-0.8780810714975, "FF 8F 9B 0B"},
        {0.33333333333333, "00 2A AA AA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexWordBytes(EncodeFraction(c.value)), c.word) << "value " << c.value;
}

// The high-pass b1 is the low-pass a1 with its sign turned. Both scale to 7365877.90 in magnitude
// and lose the fraction, so the two words add up to zero; rounding down would give ...0A for the
// negative one.
TEST(EncodeFraction, FirstOrderCoefficientsAt1000Hz)
{
    BiquadCoefficients lp, hp;
    CalcLowPass1(1000.0, 0.0, lp);
    CalcHighPass1(1000.0, 0.0, hp);
    EXPECT_EQ(HexWordBytes(EncodeFraction(lp.a1)), "00 70 64 F5");
    EXPECT_EQ(HexWordBytes(EncodeFraction(hp.b1)), "FF 8F 9B 0B");
}

// The range is that of a signed 28-bit number: from -16, 0xF8000000, up to one step below 16,
// 0x07FFFFFF. 16.0 itself scales to 0x08000000, which has the 28-bit sign bit set and would be
// taken as -16. 255.9 still fits a 32-bit integer after scaling, so a check for 32-bit overflow
// alone would miss it; 256.0 scales to 2^31 and does not fit.
TEST(EncodeFraction, SaturatesOutsideTheProcessorsRange)
{
    struct Case { double value; DspWord word; const char* why; };
    const Case cases[] = {
        {kNaN, 0x00000000, "NaN is silence"},
        {-kNaN, 0x00000000, "negative NaN is silence"},
        {kInf, kFractionMaxWord, "+inf"},
        {-kInf, kFractionMinWord, "-inf"},
        {16.0, kFractionMaxWord, "16 is just out of range"},
        {15.99999999, 0x07FFFFFF, "the largest value truncates to the top word"},
        {15.9999, 0x07FFFCB9, "just below 16 is encoded as it is"},
        {-16.0, kFractionMinWord, "-16 is the bottom of the range"},
        {-16.00000001, kFractionMinWord, "just below -16"},
        {255.9, kFractionMaxWord, "would wrap to a negative 28-bit value"},
        {256.0, kFractionMaxWord, "beyond the 32-bit conversion"},
        {1e300, kFractionMaxWord, "huge"},
        {-1e300, kFractionMinWord, "huge negative"},
        {std::numeric_limits<double>::denorm_min(), 0x00000000, "tiny"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexWordBytes(EncodeFraction(c.value)), HexWordBytes(c.word)) << c.why;
}

TEST(EncodeFraction, TruncatesTowardZeroOnEitherSideOfAStep)
{
    // One unit of the last place, 2^-23. The scale is a power of two, so the double holds the step
    // exactly and step times scale is exactly 1.
    const double step = 1.0 / kFractionScale;
    EXPECT_EQ(EncodeFraction(step * 0.999), 0u);
    EXPECT_EQ(EncodeFraction(-step * 0.999), 0u);
    EXPECT_EQ(EncodeFraction(step), 1u);
    EXPECT_EQ(EncodeFraction(-step), 0xFFFFFFFFu);
    // -1.999 units become -1, where rounding down would give -2, 0xFFFFFFFE.
    EXPECT_EQ(EncodeFraction(-step * 1.999), 0xFFFFFFFFu);
}

TEST(GainWord, WorkedExamples)
{
    struct Case { double gainDb; const char* word; };
    // The factor is 10^(dB/20). -6 dB is 0.501187, or 4204263 units, 0x4026E7, and so not quite
    // the word of 0.5. -80 dB is 838.86 units, cut to 838, 0x346; -400 dB lies far below one unit
    // and gives 0.
    const Case cases[] = {
        {0.0, "00 80 00 00"},
        {-6.0, "00 40 26 E7"},
        {-10.0, "00 28 7A 26"},
        {-80.0, "00 00 03 46"},
        // 10^(24.08/20) ≈ 16: from here the word saturates instead of flipping sign.
        {24.0, "07 EC A9 CD"},
        {24.1, "07 FF FF FF"},
        {300.0, "07 FF FF FF"},
        {-400.0, "00 00 00 00"},
        {-kInf, "00 00 00 00"},
        {kInf, "07 FF FF FF"},
        {kNaN, "00 00 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexWordBytes(GainWord(c.gainDb)), c.word) << c.gainDb << " dB";
}

TEST(SwitchWords, MutePolarityAndMixFactors)
{
    EXPECT_EQ(HexWordBytes(MuteWord(true)), "00 00 00 00");
    EXPECT_EQ(HexWordBytes(MuteWord(false)), "00 80 00 00");
    EXPECT_EQ(HexWordBytes(PolarityWord(true)), "FF 80 00 00");
    EXPECT_EQ(HexWordBytes(PolarityWord(false)), "00 80 00 00");

    struct Case { int count; const char* word; };
    // One to four sources give 1/count, truncated, so three give 0x2AAAAA. Any other count tried
    // here, 0 and negative ones included, gives 1.0, so there is no division by zero.
    const Case cases[] = {
        {1, "00 80 00 00"}, {2, "00 40 00 00"}, {3, "00 2A AA AA"}, {4, "00 20 00 00"},
        {0, "00 80 00 00"}, {5, "00 80 00 00"}, {-1, "00 80 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexWordBytes(MixFactorWord(c.count)), c.word) << "count " << c.count;
}

TEST(EnvelopeWords, ExpertWindowDefaultsAndOverflow)
{
    // These words are plain integers, not fractions: 2000 gives 96000, 48 per unit. Negative
    // settings must mirror the positive ones exactly, as two's complement words.
    EXPECT_EQ(EnvelopeWords(12, 2000, 8), (std::array<DspWord, 3>{494, 96000, 14}));
    EXPECT_EQ(EnvelopeWords(-12, -2000, -8),
              (std::array<DspWord, 3>{DspWord(-494), DspWord(-96000), DspWord(-14)}));
    // An edit field can hold any int: the products saturate instead of overflowing.
    const auto max = EnvelopeWords(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::max());
    const auto min = EnvelopeWords(std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::min());
    // The limits are those of a full 32-bit integer, not the 28-bit limits of the fraction words.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(max[i], 0x7FFFFFFFu) << "word " << i;
        EXPECT_EQ(min[i], 0x80000000u) << "word " << i;
    }
}

TEST(EncodeInteger, TruncatesAndSaturates)
{
    // No scale is applied here: 90 * 48000 is sent as 4320000.
    EXPECT_EQ(EncodeInteger(90 * 48000.0), 4320000u);
    EXPECT_EQ(EncodeInteger(-2.9), DspWord(-2));
    // Truncation comes into the range check: 2147483647.9 still becomes the largest int, and
    // 2147483648.0 is the first value that has to be clamped to it. A double has enough digits to
    // keep these fractions.
    EXPECT_EQ(EncodeInteger(2147483647.9), 0x7FFFFFFFu);
    EXPECT_EQ(EncodeInteger(2147483648.0), 0x7FFFFFFFu);
    EXPECT_EQ(EncodeInteger(-2147483648.9), 0x80000000u);
    EXPECT_EQ(EncodeInteger(kNaN), 0u);
}

// Four different bytes, so that any swapped pair shows.
TEST(PutWordBE, MostSignificantByteFirst)
{
    std::uint8_t bytes[4];
    PutWordBE(0x01234567u, bytes);
    EXPECT_EQ(HexBytes(bytes, 4), "01 23 45 67");
}

// The five sent coefficients all differ, so a wrong order shows in the bytes. PackBiquad returns
// the position behind its record, which lets several records be packed one after another into one
// buffer.
TEST(PackBiquad, WordsInTheOrderB0B1B2A1A2AndA0NeverSent)
{
    BiquadCoefficients c;
    // In range on purpose: if a0 were packed, it would show up as 04 80 00 00.
    c.a0 = 9.0;
    c.b0 = 1.0;
    c.b1 = -1.0;
    c.b2 = 0.5;
    c.a1 = -0.5;
    c.a2 = 0.25;
    std::uint8_t buffer[kBiquadBytes * 2] = {};
    std::uint8_t* end = PackBiquad(c, buffer);
    EXPECT_EQ(end, buffer + kBiquadBytes);
    end = PackBiquad(BiquadCoefficients{}, end);
    EXPECT_EQ(end, buffer + 2 * kBiquadBytes);
    EXPECT_EQ(HexBytes(buffer, kBiquadBytes), "00 80 00 00 FF 80 00 00 00 40 00 00 FF C0 00 00 00 20 00 00");
    EXPECT_EQ(HexBytes(buffer + kBiquadBytes, kBiquadBytes),
              "00 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")
        << "the pass-through record, its -0.0 sent as 0";
}

// The first-order record has three words, 12 bytes: b1 lies at byte 4 and a1 at byte 8, directly
// behind it, with no room left for b2 or a2.
TEST(PackFirstOrder, WordsInTheOrderB0B1A1)
{
    BiquadCoefficients c;
    CalcHighPass1(1000.0, 0.0, c);
    std::uint8_t buffer[kFirstOrderBytes];
    EXPECT_EQ(PackFirstOrder(c, buffer), buffer + kFirstOrderBytes);
    EXPECT_EQ(HexBytes(buffer + 4, 4), "FF 8F 9B 0B");
    EXPECT_EQ(HexBytes(buffer + 8, 4), "00 70 64 F5");
}

// Whatever a design makes of extreme settings, its words must stay inside the 28-bit range. The
// test does not say which coefficients have to come out; it takes those the design gave and checks
// how each was encoded.
TEST(PackBiquad, DesignsOfHostileValuesGiveSaturatedOrSilentWords)
{
    struct Case { const char* what; BiquadCoefficients c; };
    // The Calc functions fill a record passed by reference; this wrapper returns it, so that each
    // row can be built inside the initializer.
    auto design = [](auto&& fill) { BiquadCoefficients c; fill(c); return c; };
    const Case cases[] = {
        {"peaking +300 dB", design([](auto& c) { CalcPeakingEq(1000.0, 300.0, 4.3, c); })},
        {"peaking NaN gain", design([](auto& c) { CalcPeakingEq(1000.0, kNaN, 4.3, c); })},
        {"peaking NaN frequency", design([](auto& c) { CalcPeakingEq(kNaN, 6.0, 4.3, c); })},
        {"peaking negative Q", design([](auto& c) { CalcPeakingEq(1000.0, 6.0, -0.1, c); })},
        {"peaking tiny Q", design([](auto& c) { CalcPeakingEq(1000.0, 6.0, 1e-300, c); })},
        {"low-pass at 1e9 Hz", design([](auto& c) { CalcLowPass2(1e9, 0.0, 0.71, c); })},
        {"low-pass at 24 kHz, Q 0.5", design([](auto& c) { CalcLowPass2(24000.0, 0.0, 0.5, c); })},
        {"high-pass +200 dB", design([](auto& c) { CalcHighPass2(1000.0, 200.0, 0.71, c); })},
        {"high-pass infinite frequency", design([](auto& c) { CalcHighPass2(kInf, 0.0, 0.71, c); })},
        {"all-pass Q 0", design([](auto& c) { CalcAllPass(100.0, 0.0, c); })},
        {"first-order +300 dB", design([](auto& c) { CalcHighPass1(1000.0, 300.0, c); })},
        {"first-order at -1e9 Hz", design([](auto& c) { CalcLowPass1(-1e9, 0.0, c); })},
    };
    for (const Case& k : cases) {
        std::uint8_t bytes[kBiquadBytes];
        PackBiquad(k.c, bytes);
        // In the order PackBiquad writes them, so that index i means the same coefficient here and
        // in the bytes.
        const double values[5] = {k.c.b0, k.c.b1, k.c.b2, k.c.a1, k.c.a2};
        for (int i = 0; i < 5; ++i) {
            // Each byte is widened to DspWord before the shift; a plain uint8_t would be promoted
            // to int, and a high top byte shifted by 24 would run into its sign bit.
            const DspWord w = DspWord(bytes[4 * i]) << 24 | DspWord(bytes[4 * i + 1]) << 16 |
                              DspWord(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3];
            const std::string at = std::string(k.what) + ", word " + std::to_string(i) + " (" +
                                   std::to_string(values[i]) + "): " + HexWordBytes(w);
            // Sign-extended 28-bit values only: bits 27..31 agree.
            EXPECT_TRUE((w & 0xF8000000u) == 0 || (w & 0xF8000000u) == 0xF8000000u) << at;
            // NaN needs a branch of its own, since both range comparisons below are false for it
            // and the word would go unchecked.
            if (std::isnan(values[i])) {
                EXPECT_EQ(w, 0u) << at;
            } else if (values[i] >= 16.0) {
                EXPECT_EQ(w, kFractionMaxWord) << at;
            } else if (values[i] <= -16.0) {
                EXPECT_EQ(w, kFractionMinWord) << at;
            }
        }
    }
}

TEST(SelectorBytes, OneHotAndOutOfRangeIndices)
{
    // Index 2 is the third word, bytes 8 to 11, and its 1.0 shows as the 0x80 in byte 9.
    const auto five = SelectorBytes(2, 5);
    EXPECT_EQ(HexBytes(five.data(), five.size()),
              "00 00 00 00 00 00 00 00 00 80 00 00 00 00 00 00 00 00 00 00");

    struct Case { int index; int count; std::size_t bytes; bool anyOne; const char* why; };
    // The count sets the length, four bytes per word and at most 63 words, so 200 gives 252 bytes.
    // The index only chooses which word is 1.0; outside the count all words stay 0, as with 70 of
    // 63, whose word would start at byte 280, beyond the end.
    const Case cases[] = {
        {0, 1, 4, true, "a single word"},
        {10, 11, 44, true, "the routing selector's largest position"},
        {5, 5, 20, false, "index = count selects nothing"},
        {-1, 5, 20, false, "negative index selects nothing"},
        {70, 63, 252, false, "index beyond the largest selector"},
        {62, 63, 252, true, "the largest selector that fits one write"},
        {0, 200, 252, true, "count limited to one write"},
        {0, 0, 0, false, "no words"},
        {0, -3, 0, false, "negative count"},
    };
    for (const Case& c : cases) {
        const auto bytes = SelectorBytes(c.index, c.count);
        EXPECT_EQ(bytes.size(), c.bytes) << c.why;
        int ones = 0;
        // Written as i + 3 < size() because size() is unsigned: size() - 3 would wrap to a huge
        // number for the empty selectors. Each word that is exactly 00 80 00 00 adds one.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
            ones += bytes[i] == 0x00 && bytes[i + 1] == 0x80 && bytes[i + 2] == 0 && bytes[i + 3] == 0;
        // Exactly one word may be 1.0, or none when the index selects nothing; a second one would
        // switch two positions on at once.
        EXPECT_EQ(ones, c.anyOne ? 1 : 0) << c.why;
    }
}
