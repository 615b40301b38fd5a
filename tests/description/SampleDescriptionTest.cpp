// The sample description files under data/: made by descgen from its table,
// each loads as its model, and each address map gives every parameter words
// of its own.
#include "settingmodel/DemoModels.h"
#include "settingmodel/DescriptionLookup.h"
#include "tests/description/DescriptionTestSupport.h"
#include "tools/descgen/DescriptionBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using descgen::SampleModel;

namespace descgen {
// A sample prints as its file name, so the listed test names stay short.
void PrintTo(const SampleModel& m, std::ostream* os)
{
    *os << m.fileName;
}
} // namespace descgen
using settingmodel::DeviceDescription;
using settingmodel::DspAddress;

namespace {

// Runs each TEST_P once per sample model, with that model's description already loaded the way the
// demo list loads it. The tests compare description_ with the table entry from GetParam(), so the
// reader and the generator check each other.
class SampleDescription : public ::testing::TestWithParam<SampleModel> {
protected:
    // A fatal failure here keeps the test body from running, so the tests may rely on a loaded
    // description and on the model being in the demo list. The load must also be exact: a file
    // that needed adjusting, or was too short or too long, fails. The message with
    // adjustments.front() is evaluated only on failure, when the list has an entry.
    void SetUp() override
    {
        const auto index = settingmodel::FindDemoModel(GetParam().demoListText);
        ASSERT_TRUE(index) << GetParam().demoListText << " is not in the demo list";
        const auto outcome = settingmodel::LoadDemoModelDescription(description_, *index, desctest::BuildDataDir());
        ASSERT_TRUE(outcome && outcome->Loaded()) << GetParam().fileName << ": "
                                                  << (outcome ? outcome->problem : "no demo model");
        ASSERT_TRUE(outcome->adjustments.empty()) << outcome->adjustments.front();
        ASSERT_FALSE(outcome->shortFile || outcome->longFile);
    }
    DeviceDescription description_;
};

bool Bit(uint32_t mask, int bit) { return (mask >> bit) & 1u; }

std::string SampleName(const ::testing::TestParamInfo<SampleModel>& info)
{
    return std::string(info.param.fileName.substr(0, 2));
}

// Every non-zero entry of a loaded description with the words its senders write.
struct Range {
    std::string what;
    DspAddress at;
    // Consecutive words counted from at.address, so the range ends just before at.address + words.
    uint32_t words;
};

// The widths are written out here rather than taken from the generator's ranges, except for the
// device configuration, so that the overlap test has a second opinion on most of the map.
std::vector<Range> RangesOf(const DeviceDescription& d, const SampleModel& m)
{
    std::vector<Range> out;
    auto add = [&](const std::string& what, DspAddress a, uint32_t words) {
        // Address 0 stands for a parameter the model does not have.
        if (a.address != 0)
            out.push_back({what, a, words});
    };
    // Goes over all eight channels, not just those the model edits, so a stray entry on an unused
    // channel is collected too and upsets the count compared with the generator's.
    for (int c = 0; c < 8; ++c) {
        std::string ch = "[";
        ch += std::to_string(c);
        ch += ']';
        add("level meter" + ch, d.GetLevelMeterAddress(c), 1);
        add("eq bypass switch" + ch, d.GetEqBypassSwitchAddress(c), 2);
        // Stages 3 and 7 take three words, as a first-order section has three coefficients; the
        // others take five, as a biquad has.
        for (int stage = 0; stage < settingmodel::kFilterStages; ++stage)
            add("filter stage " + std::to_string(stage) + ch, d.GetFilterStageAddress(stage, c),
                stage == 3 || stage == 7 ? 3 : 5);
        add("mute" + ch, d.GetMuteAddress(c), 1);
        add("polarity" + ch, d.GetPolarityAddress(c), 1);
        add("gain" + ch, d.GetGainAddress(c), 1);
        // An equalizer block is 75 words: fifteen bands of five coefficients.
        add("eq block 1" + ch, d.GetEqBlockAddress(c, 0), 75);
        add("eq block 2" + ch, d.GetEqBlockAddress(c, 1), 75);
        for (int s = 0; s < 4; ++s)
            add("routing" + ch + std::to_string(s), d.GetRoutingSelectorAddress(c, s), uint32_t(d.GetRoutingSelectorSize()));
        add("phase" + ch, d.GetPhaseAllPassAddress(c), 5);
        add("subwoofer volume" + ch, d.GetSubwooferVolumeSwitchAddress(c), 2);
        add("mixer gain" + ch, d.GetMixerGainAddress(c), 1);
    }
    for (int i = 0; i < 9; ++i)
        add("delay[" + std::to_string(i) + "]", d.GetDelayAddress(i), 1);
    add("eq bypass word", d.GetEqBypassWordAddress(), 1);
    add("master volume switch", d.GetMasterVolumeSwitchAddress(), 3);
    add("level meter selector", d.GetLevelMeterSelectorAddress(), uint32_t(d.GetChannelCount()));
    for (int n = 0; n < 3; ++n)
        add("detector envelope " + std::to_string(n), d.GetDetectorEnvelopeAddress(n), 3);
    // The width of a device configuration entry depends on the model, so it comes from the
    // generator; the array must cover all 18 entries read below.
    const auto widths = descgen::DeviceConfigurationWidths(m);
    for (int e = 0; e < 18; ++e)
        add("device configuration " + std::to_string(e), d.GetDeviceConfigurationAddress(e), widths[std::size_t(e)]);
    return out;
}

} // namespace

// Compares whole files byte for byte with a freshly built image. The build copy is the one the
// other tests load; the copy in the source tree is checked separately, so the message tells which
// of the two is out of step with the table.
TEST_P(SampleDescription, TheCommittedFileIsWhatTheGeneratorMakes)
{
    const SampleModel& m = GetParam();
    const auto expected = desctest::ImageBytes(descgen::BuildDescription(m).fields);
    EXPECT_EQ(testsupport::ReadFileBytes(desctest::BuildDataDir() / std::string(m.fileName)), expected)
        << "build/data/" << m.fileName << " is stale";
    EXPECT_EQ(testsupport::ReadFileBytes(desctest::SourceDataDir() / std::string(m.fileName)), expected)
        << "data/" << m.fileName << " differs from the table; run: build/tools/descgen/descgen data";
}

TEST_P(SampleDescription, LoadsAsItsModel)
{
    const SampleModel& m = GetParam();
    const DeviceDescription& d = description_;
    EXPECT_EQ(d.GetDeviceFamily(2, m.firmwareFileName), m.family);
    EXPECT_EQ(d.GetDeviceGeneration(), m.generation);
    EXPECT_EQ(d.GetCrossoverResolution(), m.crossoverResolution);
    EXPECT_EQ(d.GetMinEqQ(), m.minEqQ);
    EXPECT_EQ(d.GetBrandVariant(), m.brandVariant);
    EXPECT_EQ(d.HasDeviceConfiguration(), m.configurationPanel ? 1 : 0);
    EXPECT_EQ(d.HasNinthDelay(), m.ninthDelay ? 1 : 0);
    EXPECT_EQ(d.GetChannelCount(), m.channelCount);
    EXPECT_EQ(d.GetLoopChannelCount(), m.loopChannels);
    EXPECT_EQ(d.GetMixerChannelCount(), m.mixerChannels);
    EXPECT_EQ(d.GetInputCount(), m.inputs);
    EXPECT_EQ(d.GetOpticalInputCount(), m.opticalInputs);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(d.GetChannelName(c), m.channelNames[std::size_t(c)]) << "channel " << c;
        EXPECT_EQ(d.HasVariablePhase(c) != 0, Bit(m.variablePhase, c)) << "channel " << c;
        // The table's mask counts only for channels the model edits. With six loop channels, bits
        // 6 and 7 have no effect and both channels must report no second block.
        EXPECT_EQ(d.HasSecondEqBlock(c) != 0, c < m.loopChannels && Bit(m.secondEqBlock, c)) << "channel " << c;
    }
    // Nine entries, one more than there are channel names, so bit 8 of the mask is checked too.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(d.IsSubwooferCapable(c) != 0, Bit(m.subwooferCapable, c)) << "channel " << c;
    EXPECT_EQ(d.GetHighpassStage3Address() != 0, m.thirdStages);
    EXPECT_EQ(d.GetLowpassStage3Address() != 0, m.thirdStages);
    // The two meter modes exclude each other: either a selector exists and channel 1 has no meter
    // address, or channel 1 has an address and there is no selector.
    const bool shared = m.meter == descgen::MeterMode::SharedWord;
    EXPECT_EQ(d.GetLevelMeterSelectorAddress().Exists(), shared);
    EXPECT_EQ(d.GetLevelMeterAddress(1).Exists(), !shared);
    EXPECT_EQ(d.GetDelayAddress(8).Exists(), m.ninthDelay);
    // With 3 instead of 2 as first argument, PELTA.VQ1 must give family 0 whatever its table entry
    // says; the other samples keep their family.
    EXPECT_EQ(d.GetDeviceFamily(3, m.firmwareFileName), m.firmwareFileName == "PELTA.VQ1" ? 0 : m.family);
}

TEST_P(SampleDescription, EverySourceOfTheModelRoutesToItsOwnSelectorWord)
{
    const DeviceDescription& d = description_;
    // One source is always there, each input adds one and each optical input two: six inputs and
    // one optical input make 1 + 6 + 2 = 9.
    const int sources = 1 + d.GetInputCount() + 2 * d.GetOpticalInputCount();
    EXPECT_EQ(d.GetRoutingSelectorSize(), sources);
    std::set<int> positions;
    for (int v = 0; v < sources; ++v) {
        const int code = d.GetRoutingCode(v);
        ASSERT_GE(code, 0) << "source " << v;
        // insert() reports false for a code already in the set, so two sources on one selector
        // position fail here.
        EXPECT_TRUE(positions.insert(code).second) << "source " << v << " shares position " << code;
    }
}

TEST_P(SampleDescription, TheChannelsEditedHaveEveryParameterAndTheOthersNone)
{
    const DeviceDescription& d = description_;
    for (int c = 0; c < 8; ++c) {
        const bool edited = c < d.GetLoopChannelCount();
        // Holds only what every edited channel must have. Third filter stages, the second
        // equalizer block and the level meters differ by model and are left out. Of the four
        // routing selectors the first and last are checked. A failure prints the position in this
        // array: 0 is mute, 16 is mixer gain.
        const DspAddress needed[] = {
            d.GetMuteAddress(c), d.GetPolarityAddress(c), d.GetDelayAddress(c), d.GetGainAddress(c),
            d.GetPhaseAllPassAddress(c), d.GetEqBlockAddress(c, 0), d.GetEqBypassSwitchAddress(c),
            d.GetFilterStageAddress(settingmodel::kHighpassFirstOrder, c),
            d.GetFilterStageAddress(settingmodel::kHighpassBiquad1, c),
            d.GetFilterStageAddress(settingmodel::kHighpassBiquad2, c),
            d.GetFilterStageAddress(settingmodel::kLowpassFirstOrder, c),
            d.GetFilterStageAddress(settingmodel::kLowpassBiquad1, c),
            d.GetFilterStageAddress(settingmodel::kLowpassBiquad2, c),
            d.GetRoutingSelectorAddress(c, 0), d.GetRoutingSelectorAddress(c, 3),
            d.GetSubwooferVolumeSwitchAddress(c), d.GetMixerGainAddress(c)};
        // Checked in both directions: an edited channel lacking an address fails, and so does an
        // address on a channel beyond the loop count.
        for (std::size_t i = 0; i < std::size(needed); ++i)
            EXPECT_EQ(needed[i].Exists(), edited) << "channel " << c << " parameter " << i;
    }
}

TEST_P(SampleDescription, EveryParameterHasWordsOfItsOwnWithinTheStoreArea)
{
    const SampleModel& m = GetParam();
    auto ranges = RangesOf(description_, m);
    // Equal counts show that RangesOf missed nothing. An entry kind added to the generator but not
    // to RangesOf fails here, instead of escaping the overlap check.
    EXPECT_EQ(ranges.size(), descgen::BuildDescription(m).ranges.size()) << "every entry the generator made is seen";
    // Once sorted by address, each range need only be compared with the next. The block plays no
    // part, so the same address in two blocks counts as an overlap.
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.at.address < b.at.address; });
    std::set<uint8_t> blocks;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const Range& r = ranges[i];
        blocks.insert(r.at.block);
        EXPECT_TRUE(r.at.Exists()) << r.what;
        EXPECT_GT(r.words, 0u) << r.what;
        // Store mode writes word a of a bank to EEPROM base + 4a, below the
        // stored setting image at 0xF100: keep the map within 0x0C00 words.
        EXPECT_LE(r.at.address + r.words, 0x0C00u) << r.what;
        // Ranges may touch: five words at 0x10 end at 0x15, where the next may begin. The last
        // range has no neighbour to compare with.
        if (i + 1 < ranges.size()) {
            EXPECT_LE(r.at.address + r.words, ranges[i + 1].at.address) << r.what << " overlaps " << ranges[i + 1].what;
        }
    }
    // Two blocks per bank. The sets must be equal, so a block that no parameter uses fails as well
    // as one that does not belong.
    const std::set<uint8_t> oneBank = {0, 1}, twoBanks = {0, 1, 2, 3};
    EXPECT_EQ(blocks, m.banks == 2 ? twoBanks : oneBank);
}

TEST_P(SampleDescription, IsFoundByTheFirmwareIdOfItsProcessorAndMatchesTheDemoList)
{
    const SampleModel& m = GetParam();
    EXPECT_EQ(settingmodel::DescriptionFileName(m.firmwareId), m.fileName);
    DeviceDescription d;
    EXPECT_TRUE(settingmodel::LoadDescriptionForFirmware(d, m.firmwareId, desctest::BuildDataDir()).Loaded());
    // Loading by firmware id and loading by demo list text, as SetUp does, must end in the same
    // fields.
    EXPECT_TRUE(d.Fields() == description_.Fields());
    // The lookup can be dereferenced unchecked because SetUp has already found this text in the
    // list.
    const auto& demo = settingmodel::kDemoModels[std::size_t(*settingmodel::FindDemoModel(m.demoListText))];
    EXPECT_EQ(demo.firmwareFileName, m.firmwareFileName);
    EXPECT_EQ(std::string(demo.firmwareId) + ".ZEL", m.fileName);
}

INSTANTIATE_TEST_SUITE_P(Data, SampleDescription, ::testing::ValuesIn(descgen::SampleModels().begin(),
                                                                      descgen::SampleModels().end()),
                         SampleName);

TEST(SampleDescriptions, CoverEveryDemoModelAndEveryBranchOfTheTool)
{
    std::set<std::string_view> files;
    std::set<int> families, generations;
    std::set<bool> meters, thirdStages, opticals, fifteenBands;
    for (const auto& m : descgen::SampleModels()) {
        files.insert(m.fileName);
        families.insert(m.family);
        generations.insert(m.generation);
        meters.insert(m.meter == descgen::MeterMode::SharedWord);
        thirdStages.insert(m.thirdStages);
        opticals.insert(m.opticalInputs > 0);
        // True when some edited channel lacks the second equalizer block. With six loop channels
        // the full mask is (1 << 6) - 1 = 0x3F; any other value means at least one channel has a
        // single block of fifteen bands.
        fifteenBands.insert(m.secondEqBlock != uint8_t((1u << m.loopChannels) - 1));
    }
    for (const auto& demo : settingmodel::kDemoModels)
        EXPECT_EQ(files.count(std::string(demo.firmwareId) + ".ZEL"), 1u) << demo.listText;
    // Exact sets, so a sample with a new family or generation fails until it is listed here. For
    // the yes/no properties below, a size of 2 means that both values occur among the samples.
    EXPECT_EQ(families, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(generations, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(meters.size(), 2u);
    EXPECT_EQ(thirdStages.size(), 2u);
    EXPECT_EQ(opticals.size(), 2u);
    EXPECT_EQ(fifteenBands.size(), 2u);
}

TEST(SampleDescriptions, EveryNameOfTheIdentificationTableHasItsSample)
{
    // Name characters 0-8 and firmware file names of the identification table.
    const std::map<std::string, std::string> table = {
        {"KV20     ", "KV20.VQ1"}, {"KV20  123", "KV20.VQ1"}, {"ORVEL    ", "ORVL.VQ1"},
        {"TARN-DSP ", "TARN.VQ1"}, {"LUMIK    ", "LUMK.VQ1"}, {"KV22     ", "KV22.VQ1"},
        {"KV62     ", "KV62.VQ1"}, {"CORVA    ", "CORVA.VQ1"}, {"PELTA-DSP", "PELTA.VQ1"}};
    // Gathers every non-empty device name with its model's firmware file, then compares whole
    // maps, so a missing name, an extra one or a wrong file each fails. Names count to the last
    // space: "KV20" padded to nine characters and "KV20  123" are separate entries for the same
    // firmware file.
    std::map<std::string, std::string> samples;
    for (const auto& m : descgen::SampleModels())
        for (auto name : m.deviceNames)
            if (!name.empty())
                samples[std::string(name)] = std::string(m.firmwareFileName);
    EXPECT_EQ(samples, table);
}
