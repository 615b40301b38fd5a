// The setting file's bytes: every field at its offset, a reset model's file,
// the round trip of random settings through the file, and files that are too
// short, of another kind or hostile.
#include "SettingFileTestSupport.h"

#include <gtest/gtest.h>

namespace filetest {
namespace {

// Encodes a reset model and compares its bytes with literals, so a changed default or a moved
// offset fails here even while encoder and decoder still agree with each other. The offsets are
// the file format itself: moving one means that files saved before are read back with other
// values.
TEST(SettingFileLayout, AResetModelsFileHoldsItsDefaultsAtTheirOffsets)
{
    FileFixture fx("B6", "ORVL.VQ1");
    const std::vector<uint8_t> bytes = EncodeSetting(fx.Target());
    ASSERT_EQ(bytes.size(), kSettingFileSize);
    // The magic is stored low byte first: 68 02 24 00 is the 32-bit value 0x00240268.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x68, 0x02, 0x24, 0x00}));
    // Three rows of nine 32-bit values fill bytes 1084 to 1191. The first row counts 0 to 8 and
    // the other eighteen values are 8: i = 5 expects 5 at 1104, i = 12 expects 8 at 1132.
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(Le32(bytes, 1084 + 4 * std::size_t(i)), i < 9 ? uint32_t(i) : 8u) << "reserved triple " << i;
    EXPECT_EQ(Le32(bytes, 1912), 1u) << "link mask";
    // The two markers are the last of the eighteen 16-bit input role words, which start at 1920:
    // word 16 lies at 1920 + 2 × 16 = 1952 and word 17 right after it.
    EXPECT_EQ(Le16(bytes, 1952), 0x4567) << "marker A";
    EXPECT_EQ(Le16(bytes, 1954), 0xBA99) << "marker B";
    EXPECT_EQ(Le32(bytes, 2392), uint32_t(fx.description.GetDescriptionCrossoverResolution()));
    // The configuration tail: power save at 2936 and again at 2944, AUX gain 6
    // at 2943, sensitivity 6, release 2, rear attenuation 10, time 60.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2936, bytes.begin() + 2950),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 6, 1, 6, 2, 10, 0, 0}));
    // The time is a 32-bit value at an offset that is no multiple of four, so it has to be put
    // together from bytes. It ends the file: 2950 + 4 = 2954 bytes.
    EXPECT_EQ(Le32(bytes, 2950), 60u);
}

// Distinct values in every field, found at the offsets of the file's table.
TEST(SettingFileLayout, EveryFieldAtItsOffset)
{
    SettingFields f;
    DeviceConfiguration c;
    for (int i = 0; i < kEqElements; ++i) {
        // The gains run from -1000 down to -1269 and need all 32 bits with their sign. The two
        // byte arrays wrap at 256: element 269 gets 269 × 7 = 1883, stored as 91, and 269 × 11 + 1
        // = 2960, stored as 144. The checks below repeat the same cast.
        f.eqGain[std::size_t(i)] = -1000 - i;
        f.eqQ[std::size_t(i)] = uint8_t(i * 7);
        f.eqFrequencyIndex[std::size_t(i)] = uint8_t(i * 11 + 1);
    }
    // Numbers the 27 values through all three rows, 100 to 126, so the last one shows that the
    // rows follow each other without a gap.
    int32_t next = 100;
    for (auto& a : f.reservedTriple)
        for (auto& v : a)
            v = next++;
    // The base given for each field is the field's own offset in the file, so a value read back
    // names the place it belongs to. Nine channels of four bytes make 36 bytes a field, and the
    // bases are at least 36 apart, so no two of these fields share a value.
    auto fill = [&](ChannelInts& a, int32_t base) {
        for (int k = 0; k < kModelChannels; ++k)
            a[std::size_t(k)] = base + k;
    };
    fill(f.gain, 1192), fill(f.delay, 1228), fill(f.phase, 1264), fill(f.mute, 1300);
    fill(f.highpass.slope, 1336), fill(f.highpass.frequency, 1372), fill(f.highpass.q, 1408);
    fill(f.highpass.type, 1444), fill(f.highpass.bypass, 1480), fill(f.highpass.extra, 1516);
    fill(f.lowpass.slope, 1552), fill(f.lowpass.frequency, 1588), fill(f.lowpass.q, 1624);
    fill(f.lowpass.type, 1660), fill(f.lowpass.bypass, 1696), fill(f.lowpass.extra, 1732);
    fill(f.parametric.gain, 1768), fill(f.parametric.frequency, 1804), fill(f.parametric.q, 1840);
    fill(f.parametric.bypass, 1876), fill(f.outputRoles, 1956);
    // Four different bytes in each word, so that a wrong byte order cannot go unnoticed.
    f.linkMask = 0xA1B2C3D4;
    f.delayMode = 0x01020304;
    // These words are 16 bits wide, so the table below reads two at once: 0x1000 and 0x1001, low
    // word first, give 0x10011000 at 1920. The model's markers are overwritten here, as the
    // encoder is expected to store all eighteen words as they are.
    for (int k = 0; k < kInputRoleWords; ++k)
        f.inputRoles[std::size_t(k)] = uint16_t(0x1000 + k);
    // Element 0 is 0 and would prove little about its place, so the table checks element 1 at 1996
    // and a later line element 35 at 1992 + 140 = 2132.
    for (int k = 0; k < kRoutingElements; ++k)
        f.routing[std::size_t(k)] = -k;
    for (std::size_t k = 0; k < f.reservedBlock.size(); ++k)
        f.reservedBlock[k] = uint8_t(k ^ 0x5A);
    f.masterVolumeSource = 2;
    f.subwooferVolumeFlag = 1;
    f.eqFrequencySteps = 7;
    for (uint8_t v = 0; v < 1; ++v) {
        // In the tail, byte i holds 0x10 + i for bytes 0 to 6 and 9 to 13. Byte 7 holds the AUX
        // gain, 0x18, and byte 8 repeats the power save, 0x10. The negative time shows that its
        // sign survives the 32-bit storage.
        c.SetPowerSave(0x10), c.SetImpedance(0x11), c.SetControl1(0x12), c.SetControl2(0x13);
        c.SetModeSwitch(0x14), c.SetRemoteControl(0x15), c.SetRemoteControlB(0x16), c.SetAuxGain(0x18);
        c.SetDetectionSensitivity(0x19), c.SetReleaseTime(0x1A), c.SetRearAttenuation(0x1B);
        c.SetDetectionMode(0x1C), c.SetAuxMode(0x1D), c.SetPowerSaveTime(-77);
    }
    // The 3 is the crossover resolution N. It comes in as an argument, not from the fields or the
    // configuration, and is expected at 2392.
    const std::vector<uint8_t> b = EncodeSettingFile(f, c, 3);
    ASSERT_EQ(b.size(), kSettingFileSize);

    struct Field {
        const char* name;
        std::size_t offset;
        uint32_t first; // the first element (32 bits)
    };
    const Field fields[] = {
        {"equaliser gain", 4, uint32_t(-1000)}, {"reserved triple", 1084, 100}, {"gain", 1192, 1192},
        {"delay", 1228, 1228}, {"phase", 1264, 1264}, {"mute", 1300, 1300},
        {"high-pass slope", 1336, 1336}, {"high-pass frequency", 1372, 1372}, {"high-pass Q", 1408, 1408},
        {"high-pass type", 1444, 1444}, {"high-pass bypass", 1480, 1480}, {"high-pass extra", 1516, 1516},
        {"low-pass slope", 1552, 1552}, {"low-pass frequency", 1588, 1588}, {"low-pass Q", 1624, 1624},
        {"low-pass type", 1660, 1660}, {"low-pass bypass", 1696, 1696}, {"low-pass extra", 1732, 1732},
        {"parametric gain", 1768, 1768}, {"parametric frequency", 1804, 1804}, {"parametric Q", 1840, 1840},
        {"parametric bypass", 1876, 1876}, {"link mask", 1912, 0xA1B2C3D4}, {"delay mode", 1916, 0x01020304},
        {"input roles 0-1", 1920, 0x10011000}, {"output roles", 1956, 1956}, {"routing 1", 1996, uint32_t(-1)},
        {"equaliser steps", 2388, 7}, {"crossover resolution", 2392, 3}, {"power-save time", 2950, uint32_t(-77)},
    };
    // Only the first element of each field is read here. The last elements are checked below, so
    // that an array of the wrong length or element size is found as well.
    for (const Field& field : fields)
        EXPECT_EQ(Le32(b, field.offset), field.first) << field.name;
    EXPECT_EQ(Le32(b, 1084 + 4 * 26), 126u) << "last reserved triple value";
    EXPECT_EQ(Le32(b, 4 + 4 * 269), uint32_t(-1269)) << "last equaliser gain";
    EXPECT_EQ(Le16(b, 1952), 0x1010) << "input role word 16";
    EXPECT_EQ(Le16(b, 1954), 0x1011) << "input role word 17";
    EXPECT_EQ(Le32(b, 1992 + 4 * 35), uint32_t(-35)) << "last routing element";
    EXPECT_EQ(b[2136], 0x5A) << "reserved bytes";
    EXPECT_EQ(b[2385], uint8_t(249 ^ 0x5A)) << "last reserved byte";
    EXPECT_EQ(b[2386], 2) << "master-volume source";
    EXPECT_EQ(b[2387], 1) << "subwoofer-volume flag";
    // The Q bytes start at 2396 in element order, in which the channels of one band are
    // neighbours: element 4 is band 0, channel 4, with 4 × 7 = 28. The 270 elements end at 2665,
    // and the frequency indices take the next 270 bytes up to 2935, just before the tail.
    EXPECT_EQ(b[2396], 0) << "equaliser Q (0, 0)";
    EXPECT_EQ(b[2400], 28) << "equaliser Q of band 0, channel 4";
    EXPECT_EQ(b[2665], uint8_t(269 * 7)) << "last equaliser Q";
    EXPECT_EQ(b[2666], 1) << "equaliser frequency index (0, 0)";
    EXPECT_EQ(b[2935], uint8_t(269 * 11 + 1)) << "last equaliser frequency index";
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 2936, b.begin() + 2950),
              (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x18, 0x10, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}))
        << "tail: bytes 0-6, AUX gain, power save again, 9-13";

    // The older form has its own magic and stops at 2936 bytes, where the current form's tail
    // begins. The comparison therefore leaves out the first four bytes and runs to the end of the
    // older file. The configuration is passed in, but this form has no room for it.
    const std::vector<uint8_t> older = EncodeSettingFile(f, c, 3, SettingFileForm::Older);
    ASSERT_EQ(older.size(), kOlderSettingFileSize);
    EXPECT_EQ(Le32(older, 0), kOlderSettingFileMagic);
    EXPECT_TRUE(std::equal(older.begin() + 4, older.end(), b.begin() + 4)) << "same fields up to the tail";
}

// Power save is stored twice, in tail bytes 0 and 8. With 1 in the first and 0 in the second the
// result has to be 0, so the order in which the bytes are applied is part of the format.
TEST(SettingFileLayout, TheTailKeepsThePowerSaveByteReadLast)
{
    DeviceConfiguration c;
    SettingFileTail tail = MakeSettingFileTail(c);
    tail.bytes[0] = 1;
    tail.bytes[8] = 0;
    ApplySettingFileTail(tail, c);
    EXPECT_EQ(c.GetPowerSave(), 0);
}

// Random settings saved and read back by the decoder give the same fields and
// the same bytes.
TEST(SettingFileRoundTrip, RandomFieldsGiveTheSameBytesAndFields)
{
    // The fixed seed draws the same sequence in every run, so the iteration number in a failure
    // message leads back to the same settings.
    std::mt19937 rng(20261217);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        SettingFields f;
        DeviceConfiguration c;
        Randomise(f, c, rng);
        // N takes any 32-bit value here, negative ones included: the decoder hands it on as
        // stored. Which values count is settled later, by a load.
        const int32_t n = int32_t(rng());
        for (SettingFileForm form : {SettingFileForm::Current, SettingFileForm::Older}) {
            const std::vector<uint8_t> bytes = EncodeSettingFile(f, c, n, form);
            // The decoder gets the bytes and a default set of fields, never the original, so
            // whatever matches afterwards has come through the file.
            const DecodedSettingFile decoded = DecodeSettingFile(bytes.data(), bytes.size(), SettingFields{});
            ASSERT_TRUE(decoded.Ok()) << iteration;
            EXPECT_EQ(decoded.contents.form, form);
            EXPECT_EQ(decoded.contents.crossoverResolution, n);
            DeviceConfiguration back;
            // The older form carries no tail, so there is nothing to apply and the configuration
            // read back stays at its defaults. For the same reason the encoding below passes the
            // original configuration for that form.
            if (form == SettingFileForm::Current) {
                ApplySettingFileTail(decoded.contents.tail, back);
                EXPECT_EQ(back, c) << iteration;
            }
            // Encoding the decoded fields again compares every stored field at once, including
            // those that are not named in the separate checks below.
            ASSERT_EQ(EncodeSettingFile(decoded.contents.fields, form == SettingFileForm::Current ? back : c, n, form),
                      bytes)
                << iteration;
            EXPECT_EQ(decoded.contents.fields.eqGain, f.eqGain);
            EXPECT_EQ(decoded.contents.fields.routing, f.routing);
            EXPECT_EQ(decoded.contents.fields.inputRoles, f.inputRoles);
        }
    }
}

// Random settings saved and loaded: what the loader keeps as stored comes
// back unchanged; what it derives is derived again the same way, so a second
// round changes nothing at all. Most rounds go through memory (the bytes
// SaveSettingFile writes); every 50th through real files.
TEST(SettingFileRoundTrip, RandomModelsSavedAndLoadedGiveTheSameModel)
{
    TemporaryFolder dir;
    std::mt19937 rng(4711);
    const char* samples[] = {"B6", "G6", "I6", "A6"};
    // Gives true only if each step succeeded. In memory the source is encoded and loaded into the
    // target. Through a file, the bytes on disk must also equal the source's encoding, which ties
    // the file path to the memory path used in the other rounds.
    auto saveAndLoad = [&](FileFixture& from, FileFixture& to, bool throughFile) {
        if (!throughFile) {
            const std::vector<uint8_t> bytes = EncodeSetting(from.Target());
            return LoadSettingFileBytes(to.Target(), bytes.data(), bytes.size()).Loaded();
        }
        const auto path = dir / "setting.vqp";
        return SaveSettingFile(from.Target(), path).saved && LoadSettingFile(to.Target(), path).Loaded() &&
               ReadFileBytes(path) == EncodeSetting(from.Target());
    };
    for (int iteration = 0; iteration < 1500; ++iteration) {
        const bool throughFile = iteration % 50 == 0;
        // Random values over each field's whole type, settled by a first load: values
        // the panels do not offer are brought inside, and a loaded setting then
        // saves and loads unchanged.
        FileFixture raw(samples[iteration % 4], "ORVL.VQ1");
        Randomise(raw.model->MutableFields(), raw.configuration, rng);
        // A first Q of 0 marks a file from before the Qs, and its load replaces roles and
        // equaliser values. Raising a random 0 to 1 keeps this settling load on the ordinary path.
        raw.model->MutableFields().eqQ[0] = std::max<uint8_t>(1, raw.model->Fields().eqQ[0]);
        FileFixture source(samples[iteration % 4], "ORVL.VQ1");
        ASSERT_TRUE(saveAndLoad(raw, source, false)) << iteration;
        // A file whose first equaliser Q is 0 predates the Qs: its first load
        // converts it (SettingFileLoadTest), and the converted roles leave the
        // parametric Hz flags as they were, which a second load then derives
        // from the roles. Every other file reads back as it was saved.
        source.model->MutableFields().eqQ[0] = iteration % 100 == 7 ? 0 : std::max<uint8_t>(1, source.model->Fields().eqQ[0]);

        // The first Q is 0 in iterations 7, 107 and so on up to 1407, which makes 15 of the 1500
        // rounds.
        FileFixture first(samples[iteration % 4], "ORVL.VQ1");
        ASSERT_TRUE(saveAndLoad(source, first, throughFile)) << iteration;
        const SettingFields& a = source.model->Fields();
        const SettingFields& b = first.model->Fields();
        EXPECT_EQ(b.eqGain, a.eqGain);
        EXPECT_EQ(b.gain, a.gain);
        EXPECT_EQ(b.delay, a.delay);
        EXPECT_EQ(b.routing, a.routing);
        EXPECT_EQ(b.parametric.q, a.parametric.q);
        EXPECT_EQ(b.reservedBlock, a.reservedBlock);
        EXPECT_EQ(b.reservedTriple, a.reservedTriple);
        EXPECT_EQ(b.masterVolumeSource, a.masterVolumeSource);
        EXPECT_EQ(b.linkMask, 1u << unsigned(b.selectedChannel)) << "a load links the selected channel alone";
        // A file with a first Q of 0 gets roles, crossovers and equaliser values from the
        // conversion, so these can be compared with the source only when the Q was not 0. The
        // fields checked before this are kept in both cases.
        if (a.eqQ[0] != 0) {
            EXPECT_EQ(b.eqQ, a.eqQ);
            EXPECT_EQ(b.eqFrequencyIndex, a.eqFrequencyIndex);
            EXPECT_EQ(b.outputRoles, a.outputRoles);
            EXPECT_EQ(b.highpass.frequency, a.highpass.frequency);
            EXPECT_EQ(b.lowpass.type, a.lowpass.type);
        }
        EXPECT_EQ(first.configuration, source.configuration);

        // The second round starts from a model that a load has already settled, so another save
        // and load must change nothing. A round that began with a first Q of 0 is compared by the
        // stored part of the snapshot, the others by the whole of it. The saved bytes have to
        // match in both cases.
        FileFixture second(samples[iteration % 4], "ORVL.VQ1");
        ASSERT_TRUE(saveAndLoad(first, second, throughFile)) << iteration;
        if (a.eqQ[0] != 0)
            EXPECT_TRUE(Snapshot(second) == Snapshot(first)) << "iteration " << iteration;
        else
            EXPECT_EQ(Snapshot(second).stored, Snapshot(first).stored) << "iteration " << iteration;
        EXPECT_EQ(EncodeSetting(second.Target()), EncodeSetting(first.Target())) << iteration;
    }
}

// Files that are not a setting file, or not a whole one: a clear result and
// no change to the model, its configuration or the description's N.
TEST(SettingFileRefused, ShortForeignAndUnreadableFilesChangeNothing)
{
    TemporaryFolder dir;
    FileFixture fx("B6", "ORVL.VQ1");
    std::mt19937 rng(99);
    Randomise(fx.model->MutableFields(), fx.configuration, rng);
    // The subwoofer flags are not in the file; a load derives them from the roles. A flag set by
    // hand could therefore be lost if a refused file got as far as that step.
    fx.model->MutableFields().subwoofer[3] = 1;
    const std::vector<uint8_t> current = EncodeSettingFile(SettingFields{}, DeviceConfiguration{}, 2);
    const std::vector<uint8_t> older = EncodeSettingFile(SettingFields{}, DeviceConfiguration{}, 2, SettingFileForm::Older);
    // Takes the first n bytes; n must not be greater than the size of the vector.
    auto cut = [](const std::vector<uint8_t>& b, std::size_t n) { return std::vector<uint8_t>(b.begin(), b.begin() + n); };
    auto withMagic = [&](uint32_t magic) {
        std::vector<uint8_t> b = current;
        PutLe32(b, 0, magic);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        SettingFileLoadResult result;
    };
    // The magic is judged first: fewer than four bytes, or four wrong ones, give WrongMagic
    // whatever the length, as the 3000 bytes of text show. With a right magic, the length of the
    // form it names decides. So 2936 bytes are Short under the current magic, although that is the
    // whole length of the older form.
    const Case cases[] = {
        {"empty", {}, SettingFileLoadResult::WrongMagic},
        {"three bytes of the magic", cut(current, 3), SettingFileLoadResult::WrongMagic},
        {"magic only", cut(current, 4), SettingFileLoadResult::Short},
        {"100 bytes", cut(current, 100), SettingFileLoadResult::Short},
        {"2000 bytes", cut(current, 2000), SettingFileLoadResult::Short},
        {"current form without its tail", cut(current, 2936), SettingFileLoadResult::Short},
        {"2940 bytes", cut(current, 2940), SettingFileLoadResult::Short},
        {"one byte short", cut(current, 2953), SettingFileLoadResult::Short},
        {"older form one byte short", cut(older, 2935), SettingFileLoadResult::Short},
        {"a description's magic", withMagic(0x240267), SettingFileLoadResult::WrongMagic},
        {"big-endian magic", withMagic(0x68022400), SettingFileLoadResult::WrongMagic},
        {"zero magic", withMagic(0), SettingFileLoadResult::WrongMagic},
        {"text", std::vector<uint8_t>(3000, 'A'), SettingFileLoadResult::WrongMagic},
    };
    // Taken once, before the first case. The model is not set up again between cases, so a change
    // made by one refused file would show in the later cases too.
    const Snapshot before(fx);
    const DeviceConfiguration configBefore = fx.configuration;
    for (const Case& c : cases) {
        const auto path = dir / "bad.vqp";
        WriteFileBytes(path, c.bytes);
        const SettingFileLoadOutcome outcome = LoadSettingFile(fx.Target(), path);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_FALSE(outcome.problem.empty()) << c.what;
        EXPECT_TRUE(Snapshot(fx) == before) << c.what;
        EXPECT_EQ(fx.configuration, configBefore) << c.what;
        // The sink collects what would go to the device; a refused file must send nothing.
        EXPECT_TRUE(fx.sink.writes.empty()) << c.what;
        // The same bytes from memory, with nothing past them to read.
        auto exact = std::make_unique<uint8_t[]>(c.bytes.size() + 1);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        EXPECT_EQ(LoadSettingFileBytes(fx.Target(), exact.get(), c.bytes.size()).result, c.result) << c.what;
        EXPECT_TRUE(Snapshot(fx) == before) << c.what;
    }
    EXPECT_EQ(LoadSettingFile(fx.Target(), dir / "missing.vqp").result, SettingFileLoadResult::NotFound);
    // A path that exists but is not a regular file, here a folder, is reported apart from one that
    // does not exist.
    EXPECT_EQ(LoadSettingFile(fx.Target(), dir.Path()).result, SettingFileLoadResult::Unreadable);
    const auto fifo = dir / "fifo.vqp";
    // Opening a named pipe for reading normally waits until someone opens it for writing, and
    // nobody does here. A loader that simply opened the path would hang, and the test would never
    // end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadSettingFile(fx.Target(), fifo).result, SettingFileLoadResult::Unreadable) << "and does not block";
    EXPECT_TRUE(Snapshot(fx) == before);
}

// A length beyond the form's end is no error. The 2954 bytes of the setting are followed by 0xEE
// up to 5000, and the gain and the configuration must come from the setting, untouched by the
// filling.
TEST(SettingFileRefused, ALongerFileIsReadUpToItsFormsEnd)
{
    TemporaryFolder dir;
    FileFixture source("B6", "ORVL.VQ1");
    source.model->MutableFields().gain[2] = -7;
    std::vector<uint8_t> bytes = EncodeSetting(source.Target());
    bytes.resize(5000, 0xEE);
    WriteFileBytes(dir / "long.vqp", bytes);
    FileFixture fx("B6", "ORVL.VQ1");
    ASSERT_TRUE(LoadSettingFile(fx.Target(), dir / "long.vqp").Loaded());
    EXPECT_EQ(fx.model->GetChannelGain(2), -7);
    EXPECT_EQ(fx.configuration, source.configuration);
}

TEST(SettingFileHelpers, FileHasDataAtReadWholeFileAndCountRoutingSources)
{
    TemporaryFolder dir;
    // Only the middle byte is not 0. The checks show that "data" means a byte other than 0: offset
    // 1 has it, offset 0 does not, and an offset past the end or a missing file answers false
    // instead of failing.
    WriteFileBytes(dir / "f", {0, 7, 0});
    EXPECT_FALSE(FileHasDataAt(dir / "f", 0));
    EXPECT_TRUE(FileHasDataAt(dir / "f", 1));
    EXPECT_FALSE(FileHasDataAt(dir / "f", 3)) << "past the end";
    EXPECT_FALSE(FileHasDataAt(dir / "f", SIZE_MAX));
    EXPECT_FALSE(FileHasDataAt(dir / "missing", 0));
    // The buffer is smaller than the three-byte file: the read stops at the capacity and returns
    // the number of bytes copied, 2. A missing file returns 0. With room to spare, as in the
    // 4000-byte buffer below, the result is the length of the file.
    uint8_t buffer[2] = {0xAA, 0xAA};
    EXPECT_EQ(ReadWholeFile(dir / "f", buffer, 2), 2u);
    EXPECT_EQ(buffer[1], 7);
    EXPECT_EQ(ReadWholeFile(dir / "missing", buffer, 2), 0u);
    uint8_t image[4000];
    FileFixture fx("B6", "ORVL.VQ1");
    ASSERT_TRUE(SaveSettingFile(fx.Target(), dir / "out.tmp").saved);
    EXPECT_EQ(ReadWholeFile(dir / "out.tmp", image, sizeof image), kSettingFileSize);

    fx.model->MutableFields().routing = {};
    EXPECT_EQ(CountRoutingSources(*fx.model), 0);
    // The first and the last element are set, one of them negative. The count of 2 shows that the
    // whole array is looked at and that -1 counts like a positive entry.
    fx.model->MutableFields().routing[0] = -1;
    fx.model->MutableFields().routing[35] = 3;
    EXPECT_EQ(CountRoutingSources(*fx.model), 2);
}

} // namespace
} // namespace filetest
