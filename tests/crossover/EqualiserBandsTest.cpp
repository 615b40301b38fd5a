// Equaliser bands: the frequency of a band by generation (with its side
// effect on generation 3), the band addresses, and what the linked setter
// and the whole-equaliser send queue.
#include "../model/ModelTestSupport.h"
#include "settingmodel/EqualiserTables.h"
#include "settingmodel/FilterMaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace modeltest {
namespace {

// The step count goes in after construction because it is set on the model, while generation and
// family belong to the description the fixture is built from.
ModelFixture Generation(int generation, int family, int steps)
{
    DescriptionFields f = DistinctAddressFields();
    f.deviceGeneration = generation;
    f.deviceFamily = family;
    ModelFixture fx(f);
    fx.model->SetEqFrequencySteps(steps);
    return fx;
}

// Stores the index in the setting fields without a setter, so a test can plant values outside the
// audio band. The cast keeps one byte, so an index must be 0 to 255.
void SetIndex(SettingModel& m, int band, int channel, int index)
{
    m.MutableFields().eqFrequencyIndex[std::size_t(EqElement(band, channel))] = uint8_t(index);
}

TEST(EqualiserBands, FrequencyByGeneration)
{
    struct Case {
        const char* name;
        int generation, family, steps, band, index;
        double hz, tolerance;
    };
    // For generations 1 and 2 the expected value is the nominal frequency times a table factor:
    // band 12 is 400 Hz, so 424, 448 and 460 stand for 1.06, 1.12 and 1.15. An index above the
    // step count is read as the step count: 9 with 7 steps counts as 7, and 3 with 0 steps counts
    // as 0, whose factor 0.94 also turns 25 Hz into 23.5.
    const Case cases[] = {
        {"gen 3, band 10 at its default index 85", 3, 1, 255, 10, 85, 250, 1e-12},
        {"gen 3, band 10 at index 110", 3, 1, 255, 10, 110, 497.2, 1e-4},
        {"gen 2, family 0, band 12 at index 4 (table B)", 2, 0, 7, 12, 4, 424, 1e-9},
        {"gen 2, family 0, band 12 at index 9 read as 7", 2, 0, 7, 12, 9, 460, 1e-9},
        {"gen 2, family 1, band 12 at index 4 (table C)", 2, 1, 7, 12, 4, 448, 1e-9},
        {"gen 1, 3 steps, band 0 at index 0 (table A)", 1, 0, 3, 0, 0, 23.5, 1e-9},
        {"gen 1, 3 steps, band 0 at index 3", 1, 0, 3, 0, 3, 28, 1e-9},
        {"gen 1, steps 255 from a later model: table B's last factor", 1, 0, 255, 12, 200, 400 * 1.19, 1e-9},
        {"gen 1, steps 255, family 2: table C's last factor", 1, 2, 255, 12, 200, 400 * 1.5, 1e-9},
        {"gen 1, steps 0: table A", 1, 0, 0, 12, 3, 400 * 0.94, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own model, since a read on generation 3 can write to the stored
        // indices.
        ModelFixture fx = Generation(c.generation, c.family, c.steps);
        SetIndex(*fx.model, c.band, 0, c.index);
        // The tolerance is relative to the expected frequency: 1e-4 at 497.2 Hz allows about 0.05
        // Hz.
        EXPECT_NEAR(fx.model->GetEqBandFrequencyHz(c.band, 0), c.hz, c.tolerance * std::max(1.0, c.hz));
        EXPECT_EQ(fx.model->GetEqBandFrequencyIndex(c.band, 0), c.index) << "the index itself is kept";
    }
}

TEST(EqualiserBands, Generation3OutOfBandIndexGoesBackToThePreviousOne)
{
    ModelFixture fx = Generation(3, 1, 255);
    SettingModel& m = *fx.model;
    SetIndex(m, 0, 0, 30); // inside: becomes the previous index
    // This read has to come before 255 is stored, because reading is what records 30 as the index
    // to fall back to.
    const double inside = m.GetEqBandFrequencyHz(0, 0);
    EXPECT_NEAR(inside, 25 * std::pow(2.0, 30 * kEqOctavesPerStep), 1e-9);
    // The first read at 255 returns the 20 kHz limit and puts the stored index back to 30, so the
    // same call repeated returns the frequency of index 30. The order of the checks is part of the
    // test.
    SetIndex(m, 0, 0, 255);
    EXPECT_EQ(m.GetEqBandFrequencyHz(0, 0), 20000.0);
    EXPECT_EQ(m.GetEqBandFrequencyIndex(0, 0), 30);
    EXPECT_EQ(m.GetEqBandFrequencyHz(0, 0), inside);

    // Below 20 Hz only a negative step count from a file reaches: 20 Hz, and
    // the index goes back to the previous one (0 at program start).
    m.SetEqFrequencySteps(-100);
    // The previous index is kept per band and channel: the 30 recorded for band 0 of channel 0
    // does not show up here, and index 7 falls back to 0.
    SetIndex(m, 29, 1, 7);
    EXPECT_EQ(m.GetEqBandFrequencyHz(29, 1), 20.0);
    EXPECT_EQ(m.GetEqBandFrequencyIndex(29, 1), 0);
}

TEST(EqualiserBands, PlainFrequencyQueryKeepsTheIndicesAndAgreesWithTheDesignsRead)
{
    struct Case {
        const char* name;
        int generation, steps, band, index;
    };
    const Case cases[] = {
        {"gen 3, inside the audio band", 3, 255, 10, 110},
        {"gen 3, above 20 kHz", 3, 255, 0, 255},
        {"gen 3, below 20 Hz (negative steps from a file)", 3, -100, 29, 7},
        {"gen 2, table B", 2, 7, 12, 4},
    };
    for (const Case& c : cases) {
        ModelFixture fx = Generation(c.generation, 0, c.steps);
        SettingModel& m = *fx.model;
        SetIndex(m, c.band, 0, c.index);
        const SettingFields before = m.Fields();
        // The plain query must run first. GetEqBandFrequencyHz may rewrite the index, and the
        // query would then start from another value.
        const double hz = m.EqBandFrequencyHz(c.band, 0);
        EXPECT_EQ(m.Fields().eqFrequencyIndex, before.eqFrequencyIndex) << c.name << ": the query moved an index";
        EXPECT_EQ(m.Fields().eqPreviousIndex, before.eqPreviousIndex) << c.name << ": the query moved a previous index";
        EXPECT_EQ(hz, m.GetEqBandFrequencyHz(c.band, 0)) << c.name << ": query and design read disagree";
    }
}

TEST(EqualiserBands, AddressesByFamilyAndBlocks)
{
    DescriptionFields f = DistinctAddressFields();
    f.deviceFamily = 1;
    f.eqBlock[2 * 6 + 1] = {}; // channel 6: one block
    f.eqBlock[2 * 3 + 1] = {}; // channel 3: one block, but a subwoofer below
    ModelFixture fx(f);
    SettingModel& m = *fx.model;
    m.SetSubwooferChannel(3, 1);
    const DspAddress block1 = f.eqBlock[12];
    // With one block and no subwoofer role, channel 6 has only the even bands. A section takes 5
    // words: bands 0 to 14 sit at 5 * band, and bands 16 to 28 fill the odd places at 5 * (band -
    // 15), so 16 lands at 5 and 28 at 65. Odd bands have no address.
    EXPECT_FALSE(m.GetEqBandAddress(3, 6).Exists());
    EXPECT_EQ(m.GetEqBandAddress(16, 6).address, block1.address + 5);
    EXPECT_EQ(m.GetEqBandAddress(28, 6).address, block1.address + 5 * 13);
    EXPECT_EQ(m.GetEqBandAddress(14, 6).address, block1.address + 5 * 14);
    EXPECT_FALSE(m.GetEqBandAddress(15, 6).Exists());
    // Subwoofer channel 3: bands 0-14 on block 1, 15-29 missing with block 2.
    EXPECT_EQ(m.GetEqBandAddress(3, 3).address, f.eqBlock[6].address + 15);
    EXPECT_FALSE(m.GetEqBandAddress(16, 3).Exists());
    // Two blocks: 15-29 on block 2.
    EXPECT_EQ(m.GetEqBandAddress(17, 0).address, f.eqBlock[1].address + 10);
    EXPECT_EQ(m.GetEqBandAddress(17, 0).block, f.eqBlock[1].block);
}

TEST(EqualiserBands, SendAllEqPerBandForEvenBandChannelsBlocksOtherwise)
{
    DescriptionFields f = DistinctAddressFields();
    f.deviceFamily = 1;
    f.loopChannelCount = 7;
    f.eqBlock[2 * 6 + 1] = {}; // channel 6: even bands, band by band
    f.eqBlock[2 * 2 + 1] = {}; // channel 2: even bands too (also below channel 5)
    ModelFixture fx(f);
    fx.model->SendAllEq();
    std::vector<std::string> expected;
    for (int c = 0; c < 7; ++c) {
        const std::string b1 = "eqBlock[" + std::to_string(2 * c) + "]";
        const std::string b2 = "eqBlock[" + std::to_string(2 * c + 1) + "]";
        if (c == 2 || c == 6) {
            // Fifteen writes: bands 0 to 14 keep their number as their place, and 16 to 28 take
            // the odd places 1 to 13, for example band 20 takes place 5.
            for (int b = 0; b < 30; b += 2)
                expected.push_back(b1 + ".band " + std::to_string(b < 15 ? b : b - 15));
        } else {
            expected.insert(expected.end(), {b1 + ".band 0", b1 + ".band 10", b2 + ".band 0", b2 + ".band 10"});
        }
    }
    EXPECT_EQ(fx.WrittenNames(), expected);
    // A section is five 4-byte words, so one band is 20 bytes, ten bands are 200 and five bands
    // are 100.
    for (const auto& w : fx.sink.writes)
        EXPECT_TRUE(w.bytes.size() == 20 || w.bytes.size() == 200 || w.bytes.size() == 100) << w.ToString();
}

// The four block writes of a channel carry its 30 sections in band order:
// bands 0-9, 10-14, 15-24 and 25-29, each as b0 b1 b2 a1 a2.
TEST(EqualiserBands, SendAllEqBlockWritesHoldEachBandsSectionInOrder)
{
    DescriptionFields f = DistinctAddressFields();
    f.loopChannelCount = 3;
    ModelFixture fx(f);
    SettingModel& m = *fx.model;
    m.SetLinkMask(0);
    m.SetSelectedChannel(2);
    // Runs from -3 to 3 so that neighbouring bands differ and a shifted section shows: band 0 gets
    // -3, band 6 gets 3, band 7 starts again at -3.
    const auto gainOf = [](int band) { return band % 7 - 3; };
    for (int b = 0; b < 30; ++b)
        m.SetEqBandGainLinked(b, gainOf(b));
    // The gain setters write to the sink too, so without this the search by name could find one of
    // their writes instead of the block write.
    fx.sink.Clear();
    m.SendAllEq();

    const std::pair<const char*, int> blocks[] = {
        {"eqBlock[4].band 0", 0}, {"eqBlock[4].band 10", 10}, {"eqBlock[5].band 0", 15}, {"eqBlock[5].band 10", 25}};
    const std::vector<std::string> names = fx.WrittenNames();
    for (const auto& [name, firstBand] : blocks) {
        SCOPED_TRACE(name);
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end());
        // WrittenNames follows the order of the sink's writes, so a position in one list is valid
        // in the other.
        const std::vector<DspWord> words = Words(fx.sink.writes[std::size_t(at - names.begin())]);
        // Places count from 0 within a block: a write from band 0 or 15 holds ten sections, one
        // from band 10 or 25 the remaining five.
        const int bands = firstBand % 15 == 0 ? 10 : 5;
        ASSERT_EQ(words.size(), std::size_t(5 * bands));
        for (int k = 0; k < bands; ++k) {
            const int b = firstBand + k;
            // Generation 3 at the default index: the nominal frequency; Q 43 tenths.
            BiquadCoefficients want;
            CalcPeakingEq(kEqNominalHz[std::size_t(b)], gainOf(b), 4.3, want);
            std::string sent;
            for (int w = 0; w < 5; ++w)
                sent.append(" ").append(HexWord(words[std::size_t(5 * k + w)]));
            EXPECT_EQ(sent, BiquadHex(want)) << "band " << b;
        }
    }
}

TEST(EqualiserBands, FamilyZeroChannelWithoutBlock2GetsTwoBlockWrites)
{
    DescriptionFields f = DistinctAddressFields();
    f.deviceFamily = 0;
    f.loopChannelCount = 2;
    // This is the second block of channel 1 (2 * 1 + 1). In family 0 its absence does not lead to
    // the even-band layout: channel 1 still gets bands 0 to 14 in two block writes, and band 15
    // has no address.
    f.eqBlock[3] = {};
    ModelFixture fx(f);
    fx.model->SendAllEq();
    EXPECT_EQ(fx.WrittenNames(), (std::vector<std::string>{"eqBlock[0].band 0", "eqBlock[0].band 10",
                                                           "eqBlock[1].band 0", "eqBlock[1].band 10",
                                                           "eqBlock[2].band 0", "eqBlock[2].band 10"}));
    EXPECT_FALSE(fx.model->GetEqBandAddress(15, 1).Exists());
}

// G6 (family 2) carries one equaliser block on channel 4. As a subwoofer it
// takes bands 0-14 in two block writes; given an ordinary role it carries the
// even bands, and its bands 16-28 must not be overwritten by bands 1-13 of a
// block write, so it goes band by band like the channels above 4.
TEST(EqualiserBands, SampleG6Channel4WithAnOrdinaryRoleGoesBandByBand)
{
    ModelFixture fx("G6", "KV22.VQ1");
    SettingModel& m = *fx.model;
    ASSERT_FALSE(fx.description.GetEqBlockAddress(4, 1).Exists());
    m.SetLinkMask(0);
    m.SetSelectedChannel(4);
    // Bands 16 and 1 compete for the same place, since 16 - 15 is 1. The two gains differ, so the
    // coefficients tell which band was sent there.
    m.SetEqBandGainLinked(16, 5);
    m.SetEqBandGainLinked(1, -3);
    fx.sink.Clear();
    m.SendAllEq();
    auto channel4 = [&] {
        std::vector<std::string> names;
        for (const std::string& n : fx.WrittenNames())
            if (n.starts_with("eqBlock[8]"))
                names.push_back(n);
        return names;
    };
    EXPECT_EQ(channel4(), (std::vector<std::string>{"eqBlock[8].band 0", "eqBlock[8].band 10"}));

    m.SetSubwooferChannel(4, 0);
    fx.sink.Clear();
    m.SendAllEq();
    const auto names = channel4();
    // The size is asserted first because names[8] is read next: the eight even bands 0 to 14 fill
    // positions 0 to 7, which leaves position 8 to band 16.
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names[8], "eqBlock[8].band 1"); // band 16 in the place of band 1
    const DspAddress band16 = m.GetEqBandAddress(16, 4);
    for (const auto& w : fx.sink.writes)
        if (w.address == band16.WordAddress() && w.chip == band16.block) {
            BiquadCoefficients expected;
            CalcPeakingEq(m.GetEqBandFrequencyHz(16, 4), 5, 4.3, expected);
            EXPECT_EQ(Words(w)[0], EncodeFraction(expected.b0));
        }
}

TEST(EqualiserBands, Generation0SendsNominalFrequencyAndQ43)
{
    ModelFixture fx = Generation(0, 0, 3);
    SettingModel& m = *fx.model;
    m.SetEqBandQLinked(7, 20);
    m.SetEqBandFrequencyLinked(7, 3);
    m.SetEqBandGainLinked(7, 4);
    BiquadCoefficients expected;
    CalcPeakingEq(125, 4, 4.3, expected);
    // One write for three calls: the Q and frequency setters sent nothing, and the gain setter's
    // write uses 125 Hz and 4.3 instead of the stored 3 and 20.
    ASSERT_EQ(fx.sink.writes.size(), 1u);
    EXPECT_EQ(Words(fx.sink.writes[0])[0], EncodeFraction(expected.b0));
    EXPECT_EQ(Words(fx.sink.writes[0])[3], EncodeFraction(expected.a1));
}

// Both models get the same gain on the same band and differ only in the stored Q, so equal writes
// mean that 0 was replaced by 43 in the design.
TEST(EqualiserBands, StoredQZeroIsDesignedWithQ43)
{
    for (int generation : {1, 2, 3}) {
        ModelFixture a = Generation(generation, 1, generation == 3 ? 255 : 7);
        ModelFixture b = Generation(generation, 1, generation == 3 ? 255 : 7);
        a.model->SetEqBandQLinked(20, 0);
        a.model->SetEqBandGainLinked(20, 6);
        b.model->SetEqBandGainLinked(20, 6); // reset Q is 43
        ASSERT_EQ(a.sink.writes.size(), 1u);
        EXPECT_EQ(a.sink.writes[0].ToString(), b.sink.writes[0].ToString()) << generation;
    }
}

} // namespace
} // namespace modeltest
