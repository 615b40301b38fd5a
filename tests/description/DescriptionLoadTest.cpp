// The initial description, the reader's format check, short and long files,
// hostile values and the bounds of the accessors.
#include "settingmodel/DeviceDescription.h"
#include "tests/description/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

using settingmodel::DescriptionFields;
using settingmodel::DescriptionLoadResult;
using settingmodel::DeviceDescription;
using settingmodel::DspAddress;

namespace {

// A complete, valid description that differs from the initial one in every
// field the tests look at.
DescriptionFields OtherModel()
{
    // Starts from the initial fields so that whatever is not set here stays valid. The values must
    // lie within the reader's ranges: an adjusted one would make the loaded description differ
    // from what is written here.
    DescriptionFields f = settingmodel::InitialDescriptionFields();
    f.ninthDelay = 1;
    // With 2 optical inputs the selector has 2 * 2 + 6 + 1 = 11 words, the most the reader
    // accepts, so the codes 0 to 10 below are all usable.
    f.inputCount = 6;
    f.channelCount = 8;
    f.opticalInputCount = 2;
    f.loopChannelCount = 8;
    f.mixerChannelCount = 3;
    f.brandVariant = 2;
    f.crossoverResolution = 4;
    f.deviceGeneration = 3;
    f.deviceFamily = 2;
    for (int c = 0; c < 8; ++c)
        settingmodel::SetChannelName(f, c, ("Other channel number " + std::to_string(c)).c_str());
    f.routingCode = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int c = 0; c < 8; ++c)
        f.gain[c].address = 0x0900 + uint32_t(c);
    return f;
}

DeviceDescription LoadedWith(const DescriptionFields& fields)
{
    DeviceDescription d;
    // Goes through the byte image and the reader, so the result has passed the same checks as a
    // file. The load is tested with EXPECT because a fatal ASSERT needs a function that returns
    // void.
    const auto bytes = desctest::ImageBytes(fields);
    EXPECT_TRUE(d.LoadFromBytes(bytes.data(), bytes.size()).Loaded());
    return d;
}

} // namespace

TEST(InitialDescription, HoldsTheStartValues)
{
    // Nothing is loaded, so the values come from the constructor alone.
    const DeviceDescription d;
    EXPECT_EQ(d.HasNinthDelay(), 0);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(d.HasVariablePhase(c), 1) << c;
    EXPECT_EQ(d.GetInputCount(), 4);
    EXPECT_EQ(d.GetOpticalInputCount(), 0);
    EXPECT_EQ(d.GetChannelCount(), 6);
    EXPECT_EQ(d.GetLoopChannelCount(), 6) << "set to the channel count at program start";
    EXPECT_EQ(d.GetMixerChannelCount(), 6) << "set to the channel count at program start";
    EXPECT_EQ(d.HasDeviceConfiguration(), 1);
    EXPECT_EQ(d.GetBrandVariant(), 3);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(d.IsSubwooferCapable(c), 1) << c;
    EXPECT_EQ(d.IsSubwooferCapable(8), 0);
    const char* names[] = {"Front Left", "Front Right", "Rear Left", "Rear Right",
                           "Subwoofer", "Front Left", "Front Left", "Front Left"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(d.GetChannelName(c), names[c]) << c;
    const int32_t codes[11] = {4, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0};
    for (int v = 0; v < 11; ++v)
        EXPECT_EQ(d.GetRoutingCode(v), codes[v]) << v;
    EXPECT_EQ(d.GetCrossoverResolution(), 8);
    EXPECT_EQ(d.GetDeviceGeneration(), 2);
    EXPECT_EQ(d.GetMinEqQ(), 5);
    EXPECT_EQ(d.GetDeviceFamily(2, ""), 1);
    EXPECT_EQ(d.GetLevelMeterSelectorAddress().address, 0x70Du);
    EXPECT_EQ(settingmodel::GetVersionText(), "Version 2.93, Rev 1, 10-07-2014");
}

TEST(InitialDescription, HasAddressesExactlyWhereTheModelHasParameters)
{
    const DeviceDescription d;
    // Addresses found so far across all tables; insert reports false for a repeat, which would
    // mean that two parameters share one address.
    std::set<uint32_t> seen;
    auto expect = [&](DspAddress a, bool present, const std::string& what) {
        EXPECT_EQ(a.Exists(), present) << what;
        EXPECT_EQ(a.block, 0) << what;
        // Entries without a parameter are left out, as they may all hold the same address.
        if (a.Exists()) {
            EXPECT_TRUE(seen.insert(a.address).second) << what << " shares address " << a.address;
        }
    };
    for (int c = 0; c < 8; ++c) {
        const bool six = c < 6;
        const std::string ch = " of channel " + std::to_string(c);
        expect(d.GetLevelMeterAddress(c), c == 0, "level meter" + ch);
        expect(d.GetEqBypassSwitchAddress(c), six, "equaliser bypass switch" + ch);
        // Stages 0 and 1 are low-pass biquads, 3 the low-pass first order, 4 and 5 high-pass
        // biquads and 7 the high-pass first order. The third biquads, 2 and 6, and the parametric
        // filter, 8, have no address on any channel.
        for (int stage : {0, 1, 3, 4, 5, 7})
            expect(d.GetFilterStageAddress(stage, c), six, "filter stage " + std::to_string(stage) + ch);
        for (int stage : {2, 6, 8})
            expect(d.GetFilterStageAddress(stage, c), false, "filter stage " + std::to_string(stage) + ch);
        expect(d.GetMuteAddress(c), six, "mute" + ch);
        expect(d.GetPolarityAddress(c), six, "polarity" + ch);
        expect(d.GetDelayAddress(c), six, "delay" + ch);
        expect(d.GetGainAddress(c), six, "gain" + ch);
        expect(d.GetEqBlockAddress(c, 0), six, "equaliser block 1" + ch);
        expect(d.GetEqBlockAddress(c, 1), six, "equaliser block 2" + ch);
        for (int s = 0; s < 4; ++s)
            expect(d.GetRoutingSelectorAddress(c, s), six, "routing slot " + std::to_string(s) + ch);
        expect(d.GetPhaseAllPassAddress(c), six, "phase all-pass" + ch);
        expect(d.GetSubwooferVolumeSwitchAddress(c), six, "subwoofer-volume switch" + ch);
        expect(d.GetMixerGainAddress(c), six, "mixer gain" + ch);
    }
    expect(d.GetDelayAddress(8), false, "ninth delay");
    expect(d.GetEqBypassWordAddress(), false, "equaliser bypass word");
    expect(d.GetMasterVolumeSwitchAddress(), false, "master-volume switch");
    expect(d.GetLevelMeterSelectorAddress(), true, "level-meter channel selector");
    for (int n = 0; n < 3; ++n)
        expect(d.GetDetectorEnvelopeAddress(n), false, "detector envelope " + std::to_string(n));
    // Entries 3 to 5, 15 and 16 are the gaps; the loop checks that they are missing too.
    const std::set<int> configured = {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17};
    for (int e = 0; e < 18; ++e)
        expect(d.GetDeviceConfigurationAddress(e), configured.count(e) == 1, "device configuration " + std::to_string(e));
    // Follows from stages 6 and 2 having no address: the accessors then return 0.
    EXPECT_EQ(d.GetHighpassStage3Address(), 0u);
    EXPECT_EQ(d.GetLowpassStage3Address(), 0u);
}

TEST(DescriptionFormat, AFileWithAnotherMagicIsRefusedAndChangesNothing)
{
    struct Case {
        const char* what;
        // Fewer than four bytes here stand for the whole file; four bytes replace only the mark at
        // the start of a valid file.
        std::vector<uint8_t> start;
    };
    const Case cases[] = {
        {"magic 0x240266", {0x66, 0x02, 0x24, 0x00}},
        {"setting-file magic 0x240268", {0x68, 0x02, 0x24, 0x00}},
        {"big-endian magic", {0x00, 0x24, 0x02, 0x67}},
        {"empty file", {}},
        {"three bytes of the magic", {0x67, 0x02, 0x24}},
    };
    for (const auto& c : cases) {
        auto bytes = desctest::ImageBytes(OtherModel());
        // Keeping the rest of the image valid leaves the mark as the only possible cause of the
        // refusal.
        if (c.start.size() < 4)
            bytes = c.start;
        else
            std::copy(c.start.begin(), c.start.end(), bytes.begin());
        DeviceDescription d;
        // A copy of all fields, to show that a refused load writes nothing, not even partly.
        const DescriptionFields before = d.Fields();
        const auto outcome = d.LoadFromBytes(bytes.data(), bytes.size());
        EXPECT_EQ(outcome.result, DescriptionLoadResult::FormatWrong) << c.what;
        EXPECT_TRUE(d.Fields() == before) << c.what << " changed the description";
    }
}

TEST(DescriptionFormat, ALongerFileIsReadLikeACompleteOneAndItsTailIgnored)
{
    auto bytes = desctest::ImageBytes(OtherModel());
    const DeviceDescription complete = LoadedWith(OtherModel());
    // Adds 136 bytes of 0xEE after the 2864 the reader uses. If any of them reached a field, the
    // comparison with the complete file would fail.
    bytes.resize(3000, 0xEE);
    DeviceDescription d;
    const auto outcome = d.LoadFromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(outcome.Loaded());
    EXPECT_TRUE(outcome.longFile);
    EXPECT_FALSE(outcome.shortFile);
    EXPECT_EQ(outcome.bytesUsed, 2864u);
    EXPECT_TRUE(d.Fields() == complete.Fields());
}

TEST(DescriptionFormat, AFileCutInTheChannelNamesKeepsEveryLaterFieldAsItWas)
{
    // The old and the new description differ in names, counts, routing codes and crossover
    // resolution, so the checks below tell a kept field from a taken one.
    DeviceDescription d = LoadedWith(OtherModel());
    const DescriptionFields before = d.Fields();

    // The new file cuts off 10 bytes into the name of channel 1.
    DescriptionFields next = settingmodel::InitialDescriptionFields();
    settingmodel::SetChannelName(next, 0, "New Zero");
    settingmodel::SetChannelName(next, 1, "New One Long Name");
    auto bytes = desctest::ImageBytes(next);
    // 1524 is the start of the names and 30 the length of one, so the image ends at 1564, after
    // the first 10 bytes of name 1.
    bytes.resize(1524 + 30 + 10);
    const auto outcome = d.LoadFromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(outcome.Loaded());
    EXPECT_TRUE(outcome.shortFile);
    EXPECT_EQ(outcome.bytesUsed, bytes.size());

    EXPECT_EQ(d.GetChannelName(0), "New Zero");
    // "New One Lo" replaces "Other chan", and the remaining "nel number 1" is still there from the
    // old name.
    EXPECT_EQ(d.GetChannelName(1), "New One Lonel number 1") << "the first 10 bytes are the new name's, the rest the old";
    for (int c = 2; c < 8; ++c)
        EXPECT_EQ(d.GetChannelName(c), "Other channel number " + std::to_string(c));
    EXPECT_EQ(d.Fields().routingCode, before.routingCode);
    EXPECT_EQ(d.GetCrossoverResolution(), before.crossoverResolution);
    EXPECT_EQ(d.GetDeviceFamily(2, ""), before.deviceFamily);
    EXPECT_EQ(d.Fields().reserved, before.reserved);
    // What the file held is taken: the counts and the gain addresses of the new file.
    EXPECT_EQ(d.GetChannelCount(), 6);
    // The gain table starts at 1012, well before the cut, so it comes from the new file.
    EXPECT_EQ(d.GetGainAddress(0), next.gain[0]);
}

TEST(DescriptionFormat, AMagicAloneChangesNothingElse)
{
    DeviceDescription d = LoadedWith(OtherModel());
    const DescriptionFields before = d.Fields();
    const uint8_t magic[] = {0x67, 0x02, 0x24, 0x00};
    // The load counts as successful and short: four valid bytes are enough, and every field past
    // them keeps its value.
    const auto outcome = d.LoadFromBytes(magic, sizeof magic);
    EXPECT_TRUE(outcome.Loaded());
    EXPECT_TRUE(outcome.shortFile);
    EXPECT_TRUE(d.Fields() == before);
}

TEST(DescriptionAccessors, DeviceFamilyOfKind3IsZeroForThePeltaModelOnly)
{
    DescriptionFields f = settingmodel::InitialDescriptionFields();
    // A nonzero family makes the 0 for kind 3 visible. The exception needs both the kind and the
    // file name: either one alone gives the stored 2.
    f.deviceFamily = 2;
    const DeviceDescription d = LoadedWith(f);
    EXPECT_EQ(d.GetDeviceFamily(3, "PELTA.VQ1"), 0);
    EXPECT_EQ(d.GetDeviceFamily(2, "PELTA.VQ1"), 2);
    for (int kind : {0, 1, 2, 4})
        EXPECT_EQ(d.GetDeviceFamily(kind, "PELTA.VQ1"), 2) << "kind " << kind;
    EXPECT_EQ(d.GetDeviceFamily(3, "CORVA.VQ1"), 2);
    EXPECT_EQ(d.GetDeviceFamily(3, ""), 2);
}

TEST(DescriptionAccessors, SecondEqBlockIsTheBlockAddressAndZeroForFifteenBands)
{
    DescriptionFields f = settingmodel::InitialDescriptionFields();
    // Entry 2 * c + 1 is the second block of channel c. Only the low 16 bits count, so 0x00010000
    // gives 0, the same result as no block at all.
    f.eqBlock[2 * 3 + 1].address = 0x0456;
    f.eqBlock[2 * 4 + 1].address = 0;
    f.eqBlock[2 * 5 + 1].address = 0x00010000; // high bits only: cannot be sent
    const DeviceDescription d = LoadedWith(f);
    EXPECT_EQ(d.HasSecondEqBlock(3), 0x0456u);
    EXPECT_EQ(d.HasSecondEqBlock(4), 0u);
    EXPECT_EQ(d.HasSecondEqBlock(5), 0u);
    EXPECT_FALSE(d.GetEqBlockAddress(5, 1).Exists());
    EXPECT_EQ(d.GetEqBlockAddress(5, 1).address, 0x00010000u) << "the raw address stays as read";
}

TEST(DescriptionAccessors, IndicesOutsideTheTablesGiveNoParameter)
{
    const DeviceDescription d;
    // 8 is the first index past the eight channels. The smallest int is written as a subtraction
    // because 2147483648 does not fit in an int.
    for (int bad : {-1, 8, 100, -2147483647 - 1}) {
        EXPECT_FALSE(d.GetGainAddress(bad).Exists()) << bad;
        EXPECT_FALSE(d.GetLevelMeterAddress(bad).Exists()) << bad;
        EXPECT_FALSE(d.GetEqBlockAddress(bad, 0).Exists()) << bad;
        EXPECT_FALSE(d.GetRoutingSelectorAddress(bad, 0).Exists()) << bad;
        EXPECT_FALSE(d.GetFilterStageAddress(0, bad).Exists()) << bad;
        EXPECT_EQ(d.GetChannelName(bad), "") << bad;
        EXPECT_EQ(d.HasVariablePhase(bad), 0) << bad;
        EXPECT_EQ(d.HasSecondEqBlock(bad), 0u) << bad;
    }
    // -1 stands for no route here, since 0 is a valid code.
    EXPECT_EQ(d.GetRoutingCode(-1), -1);
    EXPECT_EQ(d.GetRoutingCode(11), -1);
    // The delay and subwoofer-capable tables have nine entries, so 8 is still valid and 9 is the
    // first index outside.
    EXPECT_FALSE(d.GetDelayAddress(9).Exists());
    EXPECT_EQ(d.IsSubwooferCapable(9), 0);
    EXPECT_FALSE(d.GetEqBlockAddress(0, 2).Exists());
    EXPECT_FALSE(d.GetRoutingSelectorAddress(0, 4).Exists());
    EXPECT_FALSE(d.GetFilterStageAddress(9, 0).Exists());
    EXPECT_FALSE(d.GetFilterStageAddress(-1, 0).Exists());
    EXPECT_FALSE(d.GetDetectorEnvelopeAddress(3).Exists());
    EXPECT_FALSE(d.GetDeviceConfigurationAddress(18).Exists());
}

// Counts that would take a loop past the tables are brought into their range;
// the file still loads and the outcome says what was changed.
TEST(HostileDescription, CountsOutOfRangeAreClampedToTheTables)
{
    struct Case {
        const char* what;
        // Changes the initial description, so that a case breaks just what it names and the
        // reported adjustment comes from that.
        std::function<void(DescriptionFields&)> set;
        std::function<int32_t(const DeviceDescription&)> read;
        int32_t expected;
    };
    // The upper limits are 8 for loop channels, mixer channels and analog inputs and 9 for
    // channels; the negative counts go to 0. In the selector case it is the two input counts
    // together that exceed the limit, as 13 words are more than 11.
    const Case cases[] = {
        {"9 channels to loop over", [](auto& f) { f.loopChannelCount = 9; }, [](auto& d) { return d.GetLoopChannelCount(); }, 8},
        {"200 channels to loop over", [](auto& f) { f.loopChannelCount = 200; }, [](auto& d) { return d.GetLoopChannelCount(); }, 8},
        {"-1 channels to loop over", [](auto& f) { f.loopChannelCount = -1; }, [](auto& d) { return d.GetLoopChannelCount(); }, 0},
        {"9 mixer channels", [](auto& f) { f.mixerChannelCount = 9; }, [](auto& d) { return d.GetMixerChannelCount(); }, 8},
        {"channel count 20", [](auto& f) { f.channelCount = 20; }, [](auto& d) { return d.GetChannelCount(); }, 9},
        {"channel count -5", [](auto& f) { f.channelCount = -5; }, [](auto& d) { return d.GetChannelCount(); }, 0},
        {"12 analog inputs", [](auto& f) { f.inputCount = 12; }, [](auto& d) { return d.GetInputCount(); }, 8},
        {"-3 analog inputs", [](auto& f) { f.inputCount = -3; }, [](auto& d) { return d.GetInputCount(); }, 0},
        {"selector of 2*4+4+1 = 13 words", [](auto& f) { f.inputCount = 4; f.opticalInputCount = 4; },
         [](auto& d) { return d.GetRoutingSelectorSize(); }, 11},
        {"INT_MIN optical inputs", [](auto& f) { f.opticalInputCount = -2147483647 - 1; },
         [](auto& d) { return d.GetOpticalInputCount(); }, 0},
        {"brand variant 0", [](auto& f) { f.brandVariant = 0; }, [](auto& d) { return d.GetBrandVariant(); }, 1},
        {"brand variant 7", [](auto& f) { f.brandVariant = 7; }, [](auto& d) { return d.GetBrandVariant(); }, 3},
    };
    for (const auto& c : cases) {
        DescriptionFields f = settingmodel::InitialDescriptionFields();
        c.set(f);
        const auto bytes = desctest::ImageBytes(f);
        DeviceDescription d;
        const auto outcome = d.LoadFromBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(outcome.Loaded()) << c.what;
        EXPECT_EQ(c.read(d), c.expected) << c.what;
        EXPECT_FALSE(outcome.adjustments.empty()) << c.what << ": the clamp is reported";
    }
}

TEST(HostileDescription, AnUnusableCrossoverResolutionRefusesTheFile)
{
    // The accepted range is 1 to 1000. Unlike the counts, a value outside it is not clamped: the
    // whole file is refused and the description stays as it was.
    for (int32_t n : {0, -1, 1001, -2147483647 - 1, 2147483647}) {
        DescriptionFields f = OtherModel();
        f.crossoverResolution = n;
        const auto bytes = desctest::ImageBytes(f);
        DeviceDescription d;
        const DescriptionFields before = d.Fields();
        const auto outcome = d.LoadFromBytes(bytes.data(), bytes.size());
        EXPECT_EQ(outcome.result, DescriptionLoadResult::FormatWrong) << "N = " << n;
        EXPECT_TRUE(d.Fields() == before) << "N = " << n << " changed the description";
    }
    for (int32_t n : {1, 8, 1000}) {
        DescriptionFields f = OtherModel();
        f.crossoverResolution = n;
        EXPECT_EQ(LoadedWith(f).GetCrossoverResolution(), n);
    }
}

TEST(HostileDescription, RoutingCodesOutsideTheSelectorRouteNothing)
{
    DescriptionFields f = settingmodel::InitialDescriptionFields(); // 4 inputs: 5-word selectors
    // Codes 0 to 4 are valid for 5 words, so 5 is the first one outside. The accessor gives -1 for
    // it and for the largest int, just as for a stored -1.
    f.routingCode = {4, 0, 1, 2, 5, -1, 2147483647, 0, 0, 0, 3};
    const DeviceDescription d = LoadedWith(f);
    const int32_t expected[11] = {4, 0, 1, 2, -1, -1, -1, 0, 0, 0, 3};
    for (int v = 0; v < 11; ++v)
        EXPECT_EQ(d.GetRoutingCode(v), expected[v]) << "source " << v;
    EXPECT_EQ(d.Fields().routingCode[4], 5) << "the table keeps what the file holds";
}

TEST(CrossoverResolution, ASettingFileOverridesItOnlyWithOneToFour)
{
    DeviceDescription d; // N = 8
    d.ApplySettingFileCrossoverResolution(2);
    EXPECT_EQ(d.GetCrossoverResolution(), 2);
    // 8 lies outside 1 to 4, so the override is dropped and the description's own value, also 8,
    // applies again.
    d.ApplySettingFileCrossoverResolution(8);
    EXPECT_EQ(d.GetCrossoverResolution(), 8) << "a file from another model brings back the description's N";
    // Sets an override first, so that the next call has something to drop; otherwise a 0 that was
    // simply ignored would also leave 8.
    d.ApplySettingFileCrossoverResolution(4);
    d.ApplySettingFileCrossoverResolution(0);
    EXPECT_EQ(d.GetCrossoverResolution(), 8);
    // This override is active when the description is loaded, so the 4 read afterwards can only
    // come from the new description.
    d.ApplySettingFileCrossoverResolution(3);
    const auto bytes = desctest::ImageBytes(OtherModel());
    ASSERT_TRUE(d.LoadFromBytes(bytes.data(), bytes.size()).Loaded());
    EXPECT_EQ(d.GetCrossoverResolution(), 4) << "a loaded description drops the override";
    EXPECT_EQ(d.GetDescriptionCrossoverResolution(), 4);
}

TEST(DescriptionFile, LoadsFromDiskAndRefusesWhatIsNoRegularFile)
{
    testsupport::TemporaryFolder dir;
    testsupport::WriteFileBytes(dir / "X1.ZEL", desctest::ImageBytes(OtherModel()));
    DeviceDescription d;
    EXPECT_TRUE(d.LoadDeviceDescription(dir / "X1.ZEL"));
    EXPECT_EQ(d.GetChannelName(3), "Other channel number 3");

    // One untouched instance takes all three failing loads, so the last check shows that none of
    // them changed a field.
    DeviceDescription fresh;
    EXPECT_EQ(fresh.Load(dir / "missing.ZEL").result, DescriptionLoadResult::NotFound);
    std::filesystem::create_directory(dir / "folder.ZEL");
    EXPECT_EQ(fresh.Load(dir / "folder.ZEL").result, DescriptionLoadResult::Unreadable);
    // Opening a named pipe for reading normally waits for a writer, so a reader that opened it
    // plainly would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo.ZEL").c_str(), 0600), 0);
    EXPECT_EQ(fresh.Load(dir / "fifo.ZEL").result, DescriptionLoadResult::Unreadable) << "and it did not block";
    EXPECT_TRUE(fresh.Fields() == DeviceDescription().Fields());
}

TEST(DescriptionFile, EachInstanceHoldsItsOwnDescription)
{
    DeviceDescription a;
    // Loaded after a was built: if the fields were shared, a would now report 8 channels.
    const DeviceDescription b = LoadedWith(OtherModel());
    EXPECT_EQ(a.GetChannelCount(), 6);
    EXPECT_EQ(b.GetChannelCount(), 8);
}
