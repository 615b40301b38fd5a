// Every field of a description file, read from a fixture made by hand at the
// offsets of the file layout (written here as plain numbers, independent of
// the reader's own layout code).
#include "settingmodel/DeviceDescription.h"
#include "tests/description/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using settingmodel::DeviceDescription;
using settingmodel::DspAddress;

namespace {

// The last 724 bytes, from kReserved on, are the reserved tail: 2140 + 724 = 2864.
constexpr std::size_t kFileSize = 2864;

// Scalar fields: offset and the value the fixture puts there (chosen inside
// the ranges the reader accepts, so nothing is clamped).
struct ScalarCase {
    const char* field;
    std::size_t offset;
    int32_t value;
    std::function<int32_t(const DeviceDescription&)> read;
};

// Flags get values such as 101 or 206 instead of 1, which shows that the accessors hand back the
// stored number and that no neighbouring flag was read. Flag c of the variable phase lies at 8 + 4
// * c, so flag 7 is at 36. The 3 analog and 2 optical inputs need a selector of 8 words, within
// the limit of 11, so nothing is adjusted.
const std::vector<ScalarCase> kScalars = {
    {"ninth delay", 4, 1, [](const DeviceDescription& d) { return d.HasNinthDelay(); }},
    {"variable phase 0", 8, 101, [](const DeviceDescription& d) { return d.HasVariablePhase(0); }},
    {"variable phase 3", 20, 104, [](const DeviceDescription& d) { return d.HasVariablePhase(3); }},
    {"variable phase 7", 36, 108, [](const DeviceDescription& d) { return d.HasVariablePhase(7); }},
    {"input count", 40, 3, [](const DeviceDescription& d) { return d.GetInputCount(); }},
    {"channel count", 44, 7, [](const DeviceDescription& d) { return d.GetChannelCount(); }},
    {"optical input count", 48, 2, [](const DeviceDescription& d) { return d.GetOpticalInputCount(); }},
    {"count of channels to loop over", 52, 5, [](const DeviceDescription& d) { return d.GetLoopChannelCount(); }},
    {"configuration flag", 56, 1, [](const DeviceDescription& d) { return d.HasDeviceConfiguration(); }},
    {"brand variant", 60, 2, [](const DeviceDescription& d) { return d.GetBrandVariant(); }},
    {"subwoofer-capable 0", 64, 201, [](const DeviceDescription& d) { return d.IsSubwooferCapable(0); }},
    {"subwoofer-capable 5", 84, 206, [](const DeviceDescription& d) { return d.IsSubwooferCapable(5); }},
    {"subwoofer-capable 8", 96, 209, [](const DeviceDescription& d) { return d.IsSubwooferCapable(8); }},
    {"crossover resolution", 1808, 3, [](const DeviceDescription& d) { return d.GetCrossoverResolution(); }},
    {"device generation", 1812, 1, [](const DeviceDescription& d) { return d.GetDeviceGeneration(); }},
    {"smallest equaliser Q", 1816, 6, [](const DeviceDescription& d) { return d.GetMinEqQ(); }},
    {"mixer channel count", 1988, 4, [](const DeviceDescription& d) { return d.GetMixerChannelCount(); }},
    {"device family", 1992, 2, [](const DeviceDescription& d) { return d.GetDeviceFamily(2, "KV20.VQ1"); }},
};

// Address tables: first entry's offset, number of 8-byte entries, and how the
// accessors reach entry i.
struct TableCase {
    const char* table;
    std::size_t offset;
    int entries;
    // The index is the flat position in the table; a lambda turns it into the accessor's own
    // arguments, and the single-entry tables ignore it.
    std::function<DspAddress(const DeviceDescription&, int)> read;
};

// The stage numbers do not follow the file order: stage 8 comes first in the file and stages 0 to
// 2 last. Two-dimensional tables are stored channel by channel: equaliser entry 5 is channel 2,
// second block, at 1076 + 40 = 1116, and routing entry 6 is channel 1, slot 2, at 1204 + 48 =
// 1252.
const std::vector<TableCase> kTables = {
    {"level meter", 100, 8, [](const DeviceDescription& d, int i) { return d.GetLevelMeterAddress(i); }},
    {"equaliser bypass switches", 164, 8, [](const DeviceDescription& d, int i) { return d.GetEqBypassSwitchAddress(i); }},
    {"equaliser bypass word", 228, 1, [](const DeviceDescription& d, int) { return d.GetEqBypassWordAddress(); }},
    {"parametric filter", 236, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(8, i); }},
    {"high-pass first order", 300, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(7, i); }},
    {"high-pass biquad 1", 364, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(4, i); }},
    {"high-pass biquad 2", 428, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(5, i); }},
    {"high-pass biquad 3", 492, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(6, i); }},
    {"low-pass first order", 556, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(3, i); }},
    {"low-pass biquad 1", 620, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(0, i); }},
    {"low-pass biquad 2", 684, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(1, i); }},
    {"low-pass biquad 3", 748, 8, [](const DeviceDescription& d, int i) { return d.GetFilterStageAddress(2, i); }},
    {"mute", 812, 8, [](const DeviceDescription& d, int i) { return d.GetMuteAddress(i); }},
    {"polarity", 876, 8, [](const DeviceDescription& d, int i) { return d.GetPolarityAddress(i); }},
    {"delay", 940, 9, [](const DeviceDescription& d, int i) { return d.GetDelayAddress(i); }},
    {"gain", 1012, 8, [](const DeviceDescription& d, int i) { return d.GetGainAddress(i); }},
    {"equaliser blocks", 1076, 16, [](const DeviceDescription& d, int i) { return d.GetEqBlockAddress(i / 2, i % 2); }},
    {"routing selectors", 1204, 32, [](const DeviceDescription& d, int i) { return d.GetRoutingSelectorAddress(i / 4, i % 4); }},
    {"phase all-pass", 1460, 8, [](const DeviceDescription& d, int i) { return d.GetPhaseAllPassAddress(i); }},
    {"master-volume switch", 1820, 1, [](const DeviceDescription& d, int) { return d.GetMasterVolumeSwitchAddress(); }},
    {"subwoofer-volume switches", 1828, 8, [](const DeviceDescription& d, int i) { return d.GetSubwooferVolumeSwitchAddress(i); }},
    {"mixer gain", 1892, 8, [](const DeviceDescription& d, int i) { return d.GetMixerGainAddress(i); }},
    {"level-meter channel selector", 1956, 1, [](const DeviceDescription& d, int) { return d.GetLevelMeterSelectorAddress(); }},
    {"detector envelopes", 1964, 3, [](const DeviceDescription& d, int i) { return d.GetDetectorEnvelopeAddress(i); }},
    {"device configuration", 1996, 18, [](const DeviceDescription& d, int i) { return d.GetDeviceConfigurationAddress(i); }},
};

// Each entry's address is 0x1000 plus its own file offset (so every entry is
// different and tells where it was read from), its block the offset's low byte.
uint32_t AddressAt(std::size_t offset) { return uint32_t(0x1000 + offset); }
// Entries 256 bytes apart get the same block, such as those at 100 and 356; the address still
// tells them apart. The highest entry, at 2132, gets address 0x1854, so all addresses fit in 16
// bits.
uint8_t BlockAt(std::size_t offset) { return uint8_t(offset & 0xFF); }

// Eight names of 30 bytes end at 1764, where the eleven 4-byte codes begin; these end at 1808, the
// offset of the crossover resolution.
constexpr std::size_t kNames = 1524;
constexpr std::size_t kCodes = 1764;
constexpr std::size_t kReserved = 2140;
const char* const kFixtureNames[8] = {"Front Left", "Front Right", "Rear Left", "Rear Right",
                                      "Subwoofer", "Center", "Line Out A",
                                      "Thirty characters, no end byte"}; // exactly 30
// All codes are below the 8 words of the selector. A code of 8 or more would come back from
// GetRoutingCode as -1 and no longer match the stored value.
const int32_t kFixtureCodes[11] = {7, 0, 1, 2, 3, 4, 5, 6, 2, 1, 0}; // selector of 2·2+3+1 = 8 words

std::vector<uint8_t> HandMadeFixture()
{
    std::vector<uint8_t> bytes(kFileSize, 0);
    // The format mark 0x240267 in little-endian order; without it the reader refuses the bytes.
    bytes[0] = 0x67; bytes[1] = 0x02; bytes[2] = 0x24; bytes[3] = 0x00;
    for (const auto& s : kScalars)
        desctest::PutLe32(bytes, s.offset, uint32_t(s.value));
    for (const auto& t : kTables) {
        for (int i = 0; i < t.entries; ++i) {
            // An entry is 8 bytes: four of address, one of block, three reserved. Mute entry 3
            // lies at 812 + 24 = 836, so it gets address 0x1344 and block 0x44.
            const std::size_t at = t.offset + 8 * std::size_t(i);
            desctest::PutLe32(bytes, at, AddressAt(at));
            bytes[at + 4] = BlockAt(at);
            bytes[at + 5] = 0xA5; // reserved bytes: read with the entry, never used
            bytes[at + 6] = 0x5A;
            bytes[at + 7] = uint8_t(i);
        }
    }
    for (int c = 0; c < 8; ++c) {
        const std::string name = kFixtureNames[c];
        // No end byte is copied. Shorter names end at the zeros of the initial fill, while the
        // eighth runs up to the first routing code.
        std::copy(name.begin(), name.end(), bytes.begin() + std::ptrdiff_t(kNames + 30 * std::size_t(c)));
    }
    for (int v = 0; v < 11; ++v)
        desctest::PutLe32(bytes, kCodes + 4 * std::size_t(v), uint32_t(kFixtureCodes[v]));
    // Neighbouring bytes differ by 7 and the pattern repeats only after 256 bytes, so a tail read
    // from a slightly wrong offset would not match. The first byte is 2140 * 7 modulo 256 = 132.
    for (std::size_t i = kReserved; i < kFileSize; ++i)
        bytes[i] = uint8_t(i * 7);
    return bytes;
}

class HandMadeFixtureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture_ = HandMadeFixture();
        const auto outcome = description_.LoadFromBytes(fixture_.data(), fixture_.size());
        // A fatal failure in SetUp keeps the test body from running, so the tests below can rely
        // on a complete load.
        ASSERT_TRUE(outcome.Loaded()) << outcome.problem;
        // A clamped field would differ from the table for a reason other than its offset, so no
        // adjustment is accepted. The message is built only when the check fails, and then the
        // list has a first element.
        ASSERT_TRUE(outcome.adjustments.empty()) << outcome.adjustments.front();
        ASSERT_FALSE(outcome.shortFile);
    }
    std::vector<uint8_t> fixture_;
    DeviceDescription description_;
};

} // namespace

TEST_F(HandMadeFixtureTest, EveryScalarFieldIsReadAtItsOffset)
{
    for (const auto& s : kScalars)
        EXPECT_EQ(s.read(description_), s.value) << s.field << " at offset " << s.offset;
}

TEST_F(HandMadeFixtureTest, EveryAddressEntryIsReadAtItsOffset)
{
    for (const auto& t : kTables) {
        for (int i = 0; i < t.entries; ++i) {
            const std::size_t at = t.offset + 8 * std::size_t(i);
            const DspAddress a = t.read(description_, i);
            EXPECT_EQ(a.address, AddressAt(at)) << t.table << " entry " << i << " at offset " << at;
            EXPECT_EQ(a.block, BlockAt(at)) << t.table << " entry " << i << " block at offset " << at + 4;
            EXPECT_EQ(a.reserved[0], 0xA5) << t.table << " entry " << i;
            EXPECT_EQ(a.reserved[2], uint8_t(i)) << t.table << " entry " << i;
        }
    }
}

TEST_F(HandMadeFixtureTest, ChannelNamesRoutingCodesAndReservedBytesAreReadAtTheirOffsets)
{
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(description_.GetChannelName(c), kFixtureNames[c]) << "name of channel " << c << " at offset "
                                                                    << kNames + 30 * c;
    EXPECT_EQ(description_.GetChannelName(7).size(), 30u) << "a name without a zero byte is all 30 characters";
    // Checks the raw table as well as the accessor, since the accessor replaces codes outside the
    // selector.
    for (int v = 0; v < 11; ++v) {
        EXPECT_EQ(description_.Fields().routingCode[v], kFixtureCodes[v]) << "routing code " << v;
        EXPECT_EQ(description_.GetRoutingCode(v), kFixtureCodes[v]) << "routing code " << v;
    }
    // Stops at the first wrong byte; otherwise one wrong offset could report up to 724 failures.
    for (std::size_t i = kReserved; i < kFileSize; ++i)
        ASSERT_EQ(description_.Fields().reserved[i - kReserved], uint8_t(i * 7)) << "reserved byte at " << i;
}

TEST_F(HandMadeFixtureTest, TheStage3AccessorsAndTheSecondEqBlockReturnAddresses)
{
    // These two give the address of entry 0 of the third biquad tables, 0x11EC and 0x12EC here,
    // cut to 16 bits.
    EXPECT_EQ(description_.GetHighpassStage3Address(), AddressAt(492) & 0xFFFF);
    EXPECT_EQ(description_.GetLowpassStage3Address(), AddressAt(748) & 0xFFFF);
    // Despite its name the function returns the address of the second block. For channel 2 that is
    // entry 5 at offset 1116, so 0x145C.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(description_.HasSecondEqBlock(c), AddressAt(1076 + 16 * std::size_t(c) + 8)) << "channel " << c;
    EXPECT_EQ(description_.GetRoutingSelectorSize(), 2 * 2 + 3 + 1);
}

TEST_F(HandMadeFixtureTest, WritingTheFieldsBackGivesTheSameBytes)
{
    // Compares the whole image, including the zero padding of the names and the reserved bytes of
    // the address entries.
    EXPECT_EQ(desctest::ImageBytes(description_.Fields()), fixture_);
}
