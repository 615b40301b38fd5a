// What a load does with each kind of file: the independent writer's pattern
// file, the older form converted field by field, and the conversions and
// defaults of the current form.
#include "SettingFileTestSupport.h"

#include "settingmodel/OutputRoles.h"
#include "settingmodel/SettingRanges.h"

#include <gtest/gtest.h>

namespace filetest {
namespace {

// Family 1 (layout 1), generation 3, 8 channels, N = 4, every routing
// selector present, with the configuration panel.
DescriptionFields TestFields(int family = 1, int generation = 3)
{
    // Tests replace the defaults where the result depends on them: the family decides the default
    // routing, the generation the number of equaliser steps and the default frequency index.
    DescriptionFields f = modeltest::DistinctAddressFields();
    f.deviceFamily = family;
    f.deviceGeneration = generation;
    f.configurationFlag = 1;
    return f;
}

std::vector<uint8_t> Fixture(const std::string& name)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(FixturePath(name));
    // An empty result would otherwise be passed on as a file of no bytes and fail later with a
    // misleading message. Throwing ends the test at once and names the fixture.
    if (bytes.empty())
        throw std::runtime_error("fixture " + name + " missing");
    return bytes;
}

SettingFileLoadOutcome LoadBytes(FileFixture& fx, const std::vector<uint8_t>& bytes)
{
    return LoadSettingFileBytes(fx.Target(), bytes.data(), bytes.size());
}

std::vector<int32_t> Roles(const SettingModel& m)
{
    return {m.Fields().outputRoles.begin(), m.Fields().outputRoles.end()};
}

// The pattern that make_fixtures.py writes, set through the model's fields.
void SetPattern(SettingFields& f, DeviceConfiguration& c)
{
    // These formulas must stay the same as those that wrote the pattern file, since the two
    // results are compared byte for byte. For i = 269 they give gain 134, Q 10 + 69 = 79 and index
    // 1345 % 256 = 65.
    for (int i = 0; i < kEqElements; ++i) {
        f.eqGain[std::size_t(i)] = i - 135;
        f.eqQ[std::size_t(i)] = uint8_t(10 + i % 200);
        f.eqFrequencyIndex[std::size_t(i)] = uint8_t((i * 5) % 256);
    }
    for (int i = 0; i < 27; ++i)
        f.reservedTriple[std::size_t(i / 9)][std::size_t(i % 9)] = 1000 + i;
    // Each field has its own hundred: gain 100 to 108, delay 200 to 208, phase 300 to 308 and mute
    // 400 to 408. Two fields in the wrong order would therefore show.
    ChannelInts* plain[] = {&f.gain, &f.delay, &f.phase, &f.mute};
    for (int k = 0; k < 4; ++k)
        for (int ch = 0; ch < 9; ++ch)
            (*plain[k])[std::size_t(ch)] = (k + 1) * 100 + ch;
    // The two sides differ in sign and size: the high-pass values run from 0 to -58, the low-pass
    // values from 20000 to 20058. The tens give the field and the units the channel, so 20034 is
    // the low-pass type of channel 4.
    for (int side = 0; side < 2; ++side) {
        CrossoverFields& x = side == 0 ? f.highpass : f.lowpass;
        ChannelInts* fields[] = {&x.slope, &x.frequency, &x.q, &x.type, &x.bypass, &x.extra};
        for (int k = 0; k < 6; ++k)
            for (int ch = 0; ch < 9; ++ch)
                (*fields[k])[std::size_t(ch)] = side == 0 ? -(10 * k + ch) : 20000 + 10 * k + ch;
    }
    ChannelInts* par[] = {&f.parametric.gain, &f.parametric.frequency, &f.parametric.q, &f.parametric.bypass};
    for (int k = 0; k < 4; ++k)
        for (int ch = 0; ch < 9; ++ch)
            (*par[k])[std::size_t(ch)] = 30000 + 10 * k + ch;
    // The lowest and the highest bit are set, so the mask has to be kept as a full unsigned 32-bit
    // value.
    f.linkMask = 0x80000001;
    f.delayMode = 1;
    // Nine roles, seven unused words and the two markers in words 16 and 17.
    f.inputRoles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0x4567, 0xBA99};
    f.outputRoles = {1, 5, 12, 16, 21, 22, 24, 26, 0};
    for (int i = 0; i < kRoutingElements; ++i)
        f.routing[std::size_t(i)] = i % 11 - 1;
    for (int i = 0; i < 250; ++i)
        f.reservedBlock[std::size_t(i)] = uint8_t(i * 3);
    f.masterVolumeSource = 2;
    f.subwooferVolumeFlag = 1;
    f.eqFrequencySteps = 255;
    c.SetPowerSave(0), c.SetImpedance(1), c.SetControl1(2), c.SetControl2(1), c.SetModeSwitch(3);
    c.SetRemoteControl(1), c.SetRemoteControlB(1), c.SetAuxGain(12), c.SetDetectionSensitivity(30);
    c.SetReleaseTime(10), c.SetRearAttenuation(0), c.SetDetectionMode(1), c.SetAuxMode(1), c.SetPowerSaveTime(300);
}

TEST(SettingFileIndependentWriter, OurWriterGivesThePythonWritersBytesAndReadsThemBack)
{
    // A round trip through one program cannot show an offset that its encoder and decoder both
    // have wrong. Bytes from a second writer can: first the encoding must equal them, then the
    // decoder must give back the same fields.
    const std::vector<uint8_t> pattern = Fixture("pattern-current.vqp");
    SettingFields f;
    DeviceConfiguration c;
    SetPattern(f, c);
    EXPECT_EQ(EncodeSettingFile(f, c, 3), pattern);

    // Every field where the Python writer put it: decoded as written.
    const DecodedSettingFile decoded = DecodeSettingFile(pattern.data(), pattern.size(), SettingFields{});
    ASSERT_TRUE(decoded.Ok());
    EXPECT_TRUE(decoded.contents.fields == f) << "decoded other values than were written";
    EXPECT_EQ(decoded.contents.crossoverResolution, 3);

    // Loaded, the pattern's values outside what the panels and the device configuration
    // window offer are brought inside; the rest and N read back as written.
    FileFixture fx(TestFields());
    ASSERT_TRUE(LoadSettingFile(fx.Target(), FixturePath("pattern-current.vqp")).Loaded());
    EXPECT_EQ(fx.model->Fields().reservedBlock, f.reservedBlock);
    EXPECT_EQ(fx.model->Fields().reservedTriple, f.reservedTriple);
    EXPECT_EQ(fx.description.GetCrossoverResolution(), 3);
    // The expected model is built without a load: the pattern is assigned directly and then put
    // through the same settling function that brings loaded values into range. Its description
    // gets the file's N of 3 first, so both models are settled under the same N.
    FileFixture expected(TestFields());
    expected.description.ApplySettingFileCrossoverResolution(3);
    const SettingFields& loaded = fx.model->Fields();
    SettingFields& e = expected.model->MutableFields();
    // Replaces all the fields of the expected model through the reference, so it has to come
    // before the single corrections below. These take over what a load derives and does not read
    // from the file: the link mask, the subwoofer flags and the Hz flags.
    e = f;
    e.linkMask = 1u << unsigned(loaded.selectedChannel); // a load links the selected channel alone
    e.subwoofer = loaded.subwoofer; // from the roles, as the load derives them
    e.highpass.hz = loaded.highpass.hz;
    e.lowpass.hz = loaded.lowpass.hz;
    e.parametric.hz = loaded.parametric.hz;
    DeviceConfiguration clamped = c;
    SanitizeLoadedSetting(*expected.model, clamped, -1);
    // The pattern's mode switch 3 is beyond the three choices of this family's group.
    EXPECT_EQ(clamped.GetModeSwitch(), 2);
    EXPECT_EQ(fx.configuration, clamped);
    // Both sides are encoded before they are compared, so the check covers exactly what a file can
    // hold.
    EXPECT_EQ(EncodeSettingFile(loaded, fx.configuration, 3), EncodeSettingFile(expected.model->Fields(), clamped, 3))
        << "read back as written and clamped, but for the link mask, which holds the selected channel alone";
}

TEST(OlderSettingFile, ThreeStepFileIsConvertedFieldByField)
{
    FileFixture fx(TestFields());
    // The value differs from the 6 that a reset configuration has, so a load that put the
    // configuration back to its defaults would be noticed.
    fx.configuration.SetAuxGain(11);
    const DeviceConfiguration configBefore = fx.configuration;
    const SettingFileLoadOutcome outcome = LoadSettingFile(fx.Target(), FixturePath("older-three-steps.vqp"));
    ASSERT_TRUE(outcome.Loaded()) << outcome.problem;
    EXPECT_EQ(outcome.form, SettingFileForm::Older);
    const SettingFields& f = fx.model->Fields();

    EXPECT_EQ(fx.configuration, configBefore) << "the older form has no configuration";
    // A file with three equaliser steps loses its stored frequency indices: each one becomes 2,
    // and so does the previous index kept beside it. The same content in the current form keeps
    // its indices, as the next test shows.
    for (int i = 0; i < kEqElements; ++i) {
        EXPECT_EQ(f.eqFrequencyIndex[std::size_t(i)], 2) << "three steps: every index 2, element " << i;
        EXPECT_EQ(f.eqPreviousIndex[std::size_t(i)], 2) << i;
    }
    EXPECT_EQ(f.eqFrequencySteps, 255) << "generation 3";
    EXPECT_EQ(std::vector<uint16_t>(f.inputRoles.begin(), f.inputRoles.end()),
              (std::vector<uint16_t>{1, 5, 9, 12, 15, 18, 16, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0x4567, 0xBA99}))
        << "nine 32-bit roles become words with the markers";
    // Channels 5 to 7 (channel count 8) take channel 4's setting; 8 keeps its own.
    for (int c = 5; c < 8; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        // The pattern repeats every seven bands from -3 to 3: band 0 gives -3, band 6 gives 3 and
        // band 7 is back at -3. All of it stays inside the sliders' range, so nothing is clamped
        // on these channels.
        for (int b = 0; b < kEqBands; ++b)
            EXPECT_EQ(f.eqGain[std::size_t(EqElement(b, c))], b % 7 - 3) << "band " << b;
        EXPECT_EQ(fx.model->GetChannelGain(c), -5);
        EXPECT_EQ(fx.model->GetDelay(c), 120);
        EXPECT_EQ(fx.model->GetPhase(c), 1);
        EXPECT_EQ(fx.model->GetMute(c), 0);
        EXPECT_EQ(fx.model->GetHighpassSlope(c), -2);
        EXPECT_EQ(fx.model->GetHighpassFrequency(c), 100);
        EXPECT_EQ(fx.model->GetHighpassQ(c), 7);
        EXPECT_EQ(fx.model->GetHighpassType(c), 2);
        EXPECT_EQ(fx.model->GetHighpassBypass(c), 0);
        // The file's steps do not match its types: the load takes the types' own (6 dB
        // for "Bessel", 12 for "Linkwitz", whose deepest slope is 3 steps).
        EXPECT_EQ(fx.model->GetHighpassExtra(c), 6);
        EXPECT_EQ(fx.model->GetLowpassSlope(c), -3);
        EXPECT_EQ(fx.model->GetLowpassFrequency(c), 80);
        EXPECT_EQ(fx.model->GetLowpassQ(c), 10);
        EXPECT_EQ(fx.model->GetLowpassType(c), 4);
        EXPECT_EQ(fx.model->GetLowpassBypass(c), 1);
        EXPECT_EQ(fx.model->GetLowpassExtra(c), 12);
        EXPECT_EQ(fx.model->GetParametricGain(c), -6);
        EXPECT_EQ(fx.model->GetParametricFrequency(c), 120);
        EXPECT_EQ(fx.model->GetParametricQ(c), 20);
        EXPECT_EQ(fx.model->GetParametricBypass(c), 0);
    }
    EXPECT_EQ(fx.model->GetDelay(8), 7);
    // The file's 9 dB is above the band sliders' +6 dB: it loads as +6.
    EXPECT_EQ(f.eqGain[std::size_t(EqElement(3, 8))], 6);
    EXPECT_EQ(f.eqGain[std::size_t(EqElement(3, 3))], 6) << "channels below 5 keep theirs";
    // The file holds the roles 24, 10, 11 and 22 for channels 4 to 7. The copy from channel 4
    // turns the last three into 24, while channel 8 keeps its 3.
    EXPECT_EQ(Roles(*fx.model), (std::vector<int32_t>{1, 5, 12, 16, 24, 24, 24, 24, 3}));
    // The older form knew the subwoofer roles 21 and 22 only: role 24 is an ordinary channel.
    for (int c = 0; c < 9; ++c) {
        EXPECT_FALSE(fx.model->IsSubwooferChannel(c)) << c;
        EXPECT_EQ(fx.model->GetHighpassHz(c), 0) << c;
        EXPECT_EQ(fx.model->GetParametricHz(c), 0) << c;
    }
    EXPECT_EQ(f.routing[0], 1) << "routing kept";
    // A first Q of 0 would have brought in the default Qs and indices. The 43 shows that the check
    // for it applies to this form too and leaves a file with Qs alone.
    EXPECT_EQ(f.eqQ[0], 43) << "Q of band 0, channel 0 not 0: no equaliser defaults";
    EXPECT_EQ(fx.description.GetCrossoverResolution(), 2) << "N 2 from the file";
    EXPECT_EQ(f.linkMask, 1u);
    EXPECT_TRUE(fx.sink.writes.empty()) << "a load sends nothing";
}

// Turns the older fixture into a current file by changing the magic and adding a tail. Everything
// between stays the same, so each difference from the previous test comes from the form alone.
TEST(OlderSettingFile, TheSameContentInTheCurrentFormMakesRole24ASubwoofer)
{
    std::vector<uint8_t> bytes = Fixture("older-three-steps.vqp");
    PutLe32(bytes, 0, kSettingFileMagic);
    const SettingFileTail tail = MakeSettingFileTail(DeviceConfiguration{});
    bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
    // Brings the file to its full 2954 bytes before the time is written into the last four, at
    // 2950.
    bytes.resize(kSettingFileSize);
    PutLe32(bytes, 2950, 60);
    FileFixture fx(TestFields());
    ASSERT_TRUE(LoadBytes(fx, bytes).Loaded());
    EXPECT_EQ(Roles(*fx.model), (std::vector<int32_t>{1, 5, 12, 16, 24, 10, 11, 22, 3})) << "no channel copy";
    EXPECT_TRUE(fx.model->IsSubwooferChannel(4));
    EXPECT_EQ(fx.model->GetLowpassHz(4), 1);
    EXPECT_EQ(fx.model->GetParametricHz(4), 1);
    EXPECT_TRUE(fx.model->IsSubwooferChannel(7)) << "role 22";
    EXPECT_FALSE(fx.model->IsSubwooferChannel(5));
    // The stored indices differ, 2 for band 1 and 1 for band 0, so this fails if the older form's
    // rule of setting each index to 2 is applied here.
    EXPECT_EQ(fx.model->Fields().eqFrequencyIndex[std::size_t(EqElement(1, 0))], 2) << "indices as stored";
    EXPECT_EQ(fx.model->Fields().eqFrequencyIndex[std::size_t(EqElement(0, 0))], 1);
}

TEST(OlderSettingFile, AFileWithoutRoutingGetsTheDefaultRoutingAndRoles)
{
    struct Case {
        int family;
        std::vector<int32_t> firstOutputsRouting; // elements 0-7
    };
    for (const Case& c : {Case{0, {1, 0, 0, 0, 2, 0, 0, 0}}, Case{1, {1, 2, 3, 4, 1, 2, 3, 4}}}) {
        SCOPED_TRACE("family " + std::to_string(c.family));
        FileFixture fx(TestFields(c.family));
        // A role the file does not hold. After the load channel 8 must have the file's 0, neither
        // this 6 nor a default.
        fx.model->MutableFields().outputRoles[8] = 6;
        ASSERT_TRUE(LoadSettingFile(fx.Target(), FixturePath("older-no-routing.vqp")).Loaded());
        const SettingFields& f = fx.model->Fields();
        EXPECT_EQ(std::vector<int32_t>(f.routing.begin(), f.routing.begin() + 8), c.firstOutputsRouting);
        // Two steps meet here. The default roles give 21 to channel 4 and 0 to channels 5 to 7, as
        // the conversion of a current file without Qs shows for family 0. The older form's copy
        // from channel 4 then leaves 21 on all four.
        EXPECT_EQ(Roles(*fx.model), (std::vector<int32_t>{1, 5, 12, 16, 21, 21, 21, 21, 0}))
            << "the file's channel 8 role 0 stays";
        for (int ch = 0; ch < 8; ++ch)
            EXPECT_EQ(fx.model->IsSubwooferChannel(ch), ch >= 4) << ch;
        EXPECT_EQ(fx.model->GetInputRole(2), 9);
        EXPECT_EQ(f.eqFrequencyIndex[0], 1) << "steps 9: indices kept";
        EXPECT_EQ(fx.description.GetCrossoverResolution(), 4);
    }
}

// A file made from a reset model, changed by hand.
struct CurrentFile {
    // Holds its own copy of the bytes; the fixture they were encoded from is gone once the
    // constructor ends. Tests overwrite single offsets before they load it.
    std::vector<uint8_t> bytes;
    explicit CurrentFile(const DescriptionFields& fields)
    {
        FileFixture source(fields);
        bytes = EncodeSetting(source.Target());
    }
};

TEST(CurrentSettingFile, InputRolesAs32BitValuesAreConvertedAndKept)
{
    CurrentFile file(TestFields());
    const int32_t roles[9] = {1, 5, 9, 12, 15, 18, 16, 19, 0};
    // Nine 32-bit values fill the same 36 bytes as the eighteen words. The ninth, a 0, lands on
    // 1952 and wipes out both markers. Read as words without a conversion, the list would begin 1,
    // 0, 5, 0 instead of 1, 5, 9, 12.
    for (int k = 0; k < 9; ++k)
        PutLe32(file.bytes, kSettingFileInputRolesOffset + 4 * std::size_t(k), uint32_t(roles[k]));
    FileFixture fx(TestFields());
    ASSERT_TRUE(LoadBytes(fx, file.bytes).Loaded());
    const std::vector<uint16_t> expected{1, 5, 9, 12, 15, 18, 16, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0x4567, 0xBA99};
    EXPECT_EQ(std::vector<uint16_t>(fx.model->Fields().inputRoles.begin(), fx.model->Fields().inputRoles.end()),
              expected);
    // The saved file has words and markers again. Loading it must leave the roles alone: the
    // conversion may not be applied a second time.
    FileFixture again(TestFields());
    const std::vector<uint8_t> saved = EncodeSetting(fx.Target());
    ASSERT_TRUE(LoadBytes(again, saved).Loaded());
    EXPECT_EQ(again.model->Fields().inputRoles, fx.model->Fields().inputRoles);
}

TEST(CurrentSettingFile, AFileFromBeforeTheEqualiserQsGetsRolesAndEqualiserDefaults)
{
    for (int generation : {0, 1, 2, 3}) {
        for (bool storedLoaded : {false, true}) {
            SCOPED_TRACE("generation " + std::to_string(generation) + (storedLoaded ? ", stored setting" : ""));
            CurrentFile file(TestFields(0, generation));
            // This one byte, the Q of band 0 on channel 0, makes the load treat the file as older
            // than the Qs. The other Qs are not touched.
            file.bytes[kSettingFileEqQOffset] = 0;
            PutLe32(file.bytes, 1956 + 4 * 8, 6); // channel 8's role
            // A value that tells the two cases apart: it survives when a stored setting was loaded
            // and gives way to the role's preset of 80 when none was.
            PutLe32(file.bytes, 1588 + 4 * 4, 123); // channel 4's low-pass frequency
            FileFixture fx(TestFields(0, generation));
            fx.storedSettingLoaded = storedLoaded;
            ASSERT_TRUE(LoadBytes(fx, file.bytes).Loaded());
            EXPECT_EQ(Roles(*fx.model), (std::vector<int32_t>{1, 5, 12, 16, 21, 0, 0, 0, 6}));
            EXPECT_TRUE(fx.model->IsSubwooferChannel(4));
            // Every filter of a channel reads the scale of its role.
            for (int c = 0; c < 8; ++c) {
                // Channel 4 has role 21, a subwoofer, and its frequencies are in Hz. The other
                // channels hold indices on the scale of N, so their flags must be 0.
                const int32_t hz = c == 4 ? 1 : 0;
                EXPECT_EQ(fx.model->GetParametricHz(c), hz) << "channel " << c;
                EXPECT_EQ(fx.model->GetHighpassHz(c), hz) << "channel " << c;
                EXPECT_EQ(fx.model->GetLowpassHz(c), hz) << "channel " << c;
            }
            // Saved and loaded again, nothing changes: not the flags, not what they scale.
            FileFixture again(TestFields(0, generation));
            // The conversion has set the first Q to 43, so the saved file takes the ordinary path
            // when it is loaded again. Flags left in disagreement with the roles would show here,
            // because an ordinary load derives them from the roles.
            ASSERT_TRUE(LoadBytes(again, EncodeSetting(fx.Target())).Loaded());
            EXPECT_TRUE(Snapshot(again) == Snapshot(fx)) << "the converted file does not load back the same";
            if (storedLoaded) {
                EXPECT_EQ(fx.model->GetLowpassFrequency(4), 123) << "the stored crossovers stay";
            } else {
                EXPECT_EQ(fx.model->GetLowpassFrequency(4), 80) << "Hz on the subwoofer";
                EXPECT_EQ(fx.model->GetLowpassSlope(4), -4);
                EXPECT_EQ(fx.model->GetLowpassHz(4), 1);
                EXPECT_EQ(fx.model->GetHighpassFrequency(0), 4 * 20) << "N × 20 on an ordinary channel";
            }
            // The default frequency index follows the generation: 2 from generation 2 on, 1
            // before. The previous index must get the same value.
            const uint8_t index = generation >= 2 ? 2 : 1;
            for (int i = 0; i < kEqElements; ++i) {
                ASSERT_EQ(fx.model->Fields().eqQ[std::size_t(i)], 43) << i;
                ASSERT_EQ(fx.model->Fields().eqFrequencyIndex[std::size_t(i)], index) << i;
                ASSERT_EQ(fx.model->Fields().eqPreviousIndex[std::size_t(i)], index) << i;
            }
        }
    }
}

// The role defaults of a file from before the equaliser Qs are frequency
// indices of the scale the file brings into force, so that each row keeps
// its frequency (20 × 2^(c/6) Hz) whatever N the description had before.
TEST(CurrentSettingFile, RoleDefaultsOfAFileWithoutQsUseTheFilesCrossoverResolution)
{
    struct Case {
        // An earlier N of 0 means that no other file is loaded first.
        const char* what;
        int32_t descriptionN, earlierFileN, fileN, inForce;
    };
    const Case cases[] = {
        {"the file's N 2 over the description's 8", 8, 0, 2, 2},
        {"the file's N 8 drops an earlier file's 2", 4, 2, 8, 4},
        {"the same N before and after", 4, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DescriptionFields fields = TestFields();
        fields.crossoverResolution = c.descriptionN;
        FileFixture fx(fields);
        // Loads a file with another N into the same fixture first, so that its override is still
        // in force when the file without Qs arrives. In the second case, defaults worked out with
        // that old N would give 2 × 20 = 40 instead of 4 × 20 = 80.
        if (c.earlierFileN != 0) {
            CurrentFile earlier(fields);
            PutLe32(earlier.bytes, 2392, uint32_t(c.earlierFileN));
            ASSERT_TRUE(LoadBytes(fx, earlier.bytes).Loaded());
        }
        CurrentFile file(fields);
        file.bytes[kSettingFileEqQOffset] = 0;
        PutLe32(file.bytes, 2392, uint32_t(c.fileN));
        ASSERT_TRUE(LoadBytes(fx, file.bytes).Loaded());
        // The index is N × 20, so the frequency does not depend on N: N 2 gives index 40 and N 4
        // gives 80, and both mean 20 × 2^(20/6), about 202 Hz. With the wrong N the same index
        // would be another frequency. Checked first, since the lines below build on it.
        ASSERT_EQ(fx.description.GetCrossoverResolution(), c.inForce);
        // Role 1 ("Front L Full"): both crossovers at row value 20, an index of N × 20.
        EXPECT_EQ(fx.model->GetHighpassFrequency(0), c.inForce * 20);
        EXPECT_EQ(fx.model->GetLowpassFrequency(0), c.inForce * 20);
        EXPECT_EQ(fx.model->GetLowpassFrequency(4), 80) << "the subwoofer keeps Hz";
    }
}

TEST(CurrentSettingFile, AFileWithItsEqualiserQsKeepsRolesAndEqualiser)
{
    CurrentFile file(TestFields());
    // Any first Q other than 0 keeps the file on the ordinary path. The other bytes differ from
    // the defaults of the conversion, so they would be lost if it ran.
    file.bytes[kSettingFileEqQOffset] = 43;
    file.bytes[kSettingFileEqQOffset + 1] = 12;
    file.bytes[2666 + 5] = 9;
    PutLe32(file.bytes, 1956, 7);
    FileFixture fx(TestFields());
    ASSERT_TRUE(LoadBytes(fx, file.bytes).Loaded());
    EXPECT_EQ(fx.model->GetOutputType(0), 7);
    EXPECT_EQ(fx.model->Fields().eqQ[1], 12);
    EXPECT_EQ(fx.model->Fields().eqFrequencyIndex[5], 9);
    // The previous index is not stored; a load sets it to the index it has just read.
    EXPECT_EQ(fx.model->Fields().eqPreviousIndex[5], 9);
}

TEST(CurrentSettingFile, CrossoverResolutionOverridesOnlyForItsOwnFile)
{
    DescriptionFields fields = TestFields();
    fields.crossoverResolution = 8;
    FileFixture fx(fields);
    // Each call loads a fresh file into the same fixture, so the override left by one call is
    // still there for the next. The order of the checks below matters for that reason.
    auto loadWithN = [&](int32_t n) {
        CurrentFile file(fields);
        PutLe32(file.bytes, 2392, uint32_t(n));
        EXPECT_TRUE(LoadBytes(fx, file.bytes).Loaded());
        return fx.description.GetCrossoverResolution();
    };
    EXPECT_EQ(loadWithN(8), 8) << "N 8 leaves the description's";
    EXPECT_EQ(loadWithN(2), 2) << "N 2 overrides";
    EXPECT_EQ(Le32(EncodeSetting(fx.Target()), 2392), 2u) << "and is saved with the setting it belongs to";
    EXPECT_EQ(loadWithN(8), 8) << "a later file with N 8 brings the description's back";
    // N 4 overrides again, so the 0 and the -1 after it have something to remove: neither is used
    // as a resolution, and both bring back the description's 8.
    EXPECT_EQ(loadWithN(4), 4);
    EXPECT_EQ(loadWithN(0), 8);
    EXPECT_EQ(loadWithN(-1), 8);
    EXPECT_EQ(fx.description.GetDescriptionCrossoverResolution(), 8);
    // The N in force is what gets saved, so the -1 of the last file is not written out again.
    EXPECT_EQ(Le32(EncodeSetting(fx.Target()), 2392), 8u);
}

TEST(CurrentSettingFile, EqualiserStepsByGeneration)
{
    struct Case {
        int generation;
        int32_t stored;
        int32_t loaded;
    };
    // In generations 0 and 1 a stored count above 0 is kept, 200 included, while 0 and negative
    // counts become 3. In the cases for generations 2 and 3 the stored count makes no difference:
    // the result is 7 or 255.
    const Case cases[] = {{1, 0, 3}, {1, -5, 3}, {1, 9, 9}, {1, 200, 200}, {0, 0, 3},
                          {2, 0, 7}, {2, 3, 7}, {3, 0, 255}, {3, 7, 255}};
    for (const Case& c : cases) {
        CurrentFile file(TestFields(1, c.generation));
        PutLe32(file.bytes, 2388, uint32_t(c.stored));
        FileFixture fx(TestFields(1, c.generation));
        ASSERT_TRUE(LoadBytes(fx, file.bytes).Loaded());
        EXPECT_EQ(fx.model->GetEqFrequencySteps(), c.loaded) << "generation " << c.generation << ", stored " << c.stored;
    }
}

TEST(CurrentSettingFile, TailLinkMaskAndUnstoredFields)
{
    CurrentFile file(TestFields());
    file.bytes[2936] = 1; // power save
    file.bytes[2944] = 0; // power save again: this one counts
    file.bytes[2938] = 2; // Control 1
    // Eight linked channels, none of which may survive as such: the mask is built again as 1 << 3
    // = 8 from the channel selected in the model before the load.
    PutLe32(file.bytes, 1912, 0xFF);
    FileFixture fx(TestFields());
    fx.model->SetSelectedChannel(3);
    // Set before the load because the file has no place for it, so it has to come through
    // unchanged.
    fx.model->MutableFields().eqBypass = 1;
    ASSERT_TRUE(LoadBytes(fx, file.bytes).Loaded());
    EXPECT_EQ(fx.configuration.GetPowerSave(), 0);
    EXPECT_EQ(fx.configuration.GetControl1(), 2);
    EXPECT_EQ(fx.model->GetLinkMask(), 1u << 3) << "the selected channel alone";
    EXPECT_EQ(fx.model->GetSelectedChannel(), 3) << "not stored: kept";
    EXPECT_EQ(fx.model->GetEqBypass(), 1);
}

// The self-defined type designs without its slope and its readout says "-12": its stored
// slope loads as it is from -12 (the subwoofer presets' slope) up to 0. The other types'
// slopes load as their sliders offer them.
TEST(CurrentSettingFile, ASelfDefinedSlopeLoadsAsItIsFromMinusTwelveUp)
{
    // Offsets of the first channel's values; 4 × channel is added for the others. Channel 1 has
    // its slope at 1340, its type at 1448 and its extra value at 1520.
    constexpr size_t kHighpassSlope = 1336, kHighpassType = 1444, kHighpassExtra = 1516;
    constexpr int kChannel = 1;
    // Serves only to ask which slope limits hold for this description. Slopes are stored as
    // negative steps, so the deepest one is the maximum with its sign turned.
    FileFixture probe(TestFields());
    const bool thirdStage = HasThirdCrossoverStage(*probe.model, CrossoverSide::Highpass);
    const int32_t deepestButterworth = -CrossoverSlopeMaximum(kButterworth, thirdStage);
    const int32_t deepestLinkwitz = -CrossoverSlopeMaximum(kLinkwitz, thirdStage);
    const struct {
        int32_t type, stored, loaded;
    } cases[] = {
        {kSelfDefine, -12, -12}, {kSelfDefine, -7, -7},   {kSelfDefine, -2, -2},
        {kSelfDefine, 0, 0},     {kSelfDefine, -13, -12}, {kSelfDefine, 4, 0},
        {kButterworth, -12, deepestButterworth},          {kLinkwitz, -12, deepestLinkwitz},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", slope " + std::to_string(c.stored));
        // A file as this program saves it: one load brings the test fields into what
        // the controls offer (the volume bytes follow the knobs, for one).
        CurrentFile file(TestFields());
        FileFixture settled(TestFields());
        ASSERT_TRUE(LoadBytes(settled, file.bytes).Loaded());
        file.bytes = EncodeSetting(settled.Target());
        // Written after the settling load, which would otherwise already have brought the slope
        // under test into range.
        PutLe32(file.bytes, kHighpassType + 4 * kChannel, uint32_t(c.type));
        PutLe32(file.bytes, kHighpassSlope + 4 * kChannel, uint32_t(c.stored));
        // The extra value has to be the slope step of the type. A load replaces one that does not
        // match, and the comparison byte for byte below would then fail because of this field and
        // not because of the slope.
        PutLe32(file.bytes, kHighpassExtra + 4 * kChannel, uint32_t(CrossoverSlopeStep(c.type)));
        FileFixture fx(TestFields());
        ASSERT_TRUE(LoadBytes(fx, file.bytes).Loaded());
        EXPECT_EQ(fx.model->GetHighpassType(kChannel), c.type);
        EXPECT_EQ(fx.model->GetHighpassSlope(kChannel), c.loaded);
        // A slope that was brought into range is saved with its new value, so only rows whose
        // slope stays the same can give back the same bytes.
        if (c.stored == c.loaded) {
            EXPECT_EQ(EncodeSetting(fx.Target()), file.bytes) << "loads and saves back byte for byte";
        }
    }
}

TEST(OutputRoles, ApplyingClampsRolesOutsideTheLayout)
{
    FileFixture fx(TestFields(1)); // layout 1: roles up to 24
    SettingModel& m = *fx.model;
    // The setter takes the roles as given, so the values outside the layout reach the function
    // under test, the two extremes of the type among them.
    for (int c = 0; c < 8; ++c)
        m.SetOutputType(c, std::array<int32_t, 8>{24, 25, 26, -1, 21, 3, INT32_MAX, INT32_MIN}[std::size_t(c)]);
    ApplyOutputRoles(m, false);
    // Roles 25 and 26 are above this layout's 24 and become 0, not 24, and so do the negative
    // ones. Channel 8 is compared with itself, so its role is not checked here.
    EXPECT_EQ(Roles(m), (std::vector<int32_t>{24, 0, 0, 0, 21, 3, 0, 0, Roles(m)[8]}));
    EXPECT_TRUE(m.IsSubwooferChannel(0));
    EXPECT_FALSE(m.IsSubwooferChannel(1));
    EXPECT_EQ(m.GetHighpassFrequency(5), 4 * 28) << "row 3 on an ordinary channel, N 4";
    EXPECT_EQ(m.GetHighpassSlope(5), -2);
    EXPECT_EQ(m.GetHighpassType(5), 1);
}

} // namespace
} // namespace filetest
