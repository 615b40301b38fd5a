// Finding the description file of a firmware id in the working directory, and
// loading the description of a model chosen from the demo list.
#include "settingmodel/DemoModels.h"
#include "settingmodel/DescriptionLookup.h"
#include "tests/description/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

using settingmodel::DescriptionLoadResult;
using settingmodel::DeviceDescription;

namespace {

// Starts from the initial field values and changes only the channel count, so the count a test
// reads back shows which file was loaded. The tests write 2, 3, 4 or 5 because a fresh
// DeviceDescription already reports 6.
std::vector<uint8_t> DescriptionWithChannelCount(int32_t channels)
{
    auto f = settingmodel::InitialDescriptionFields();
    f.channelCount = channels;
    return desctest::ImageBytes(f);
}

} // namespace

TEST(DescriptionFileName, IsTheFirstTwoCharactersOfTheFirmwareIdPlusZel)
{
    struct Case {
        std::string id;
        std::string name;
    };
    // An empty name means the id names no file: it is shorter than two characters, or one of the
    // first two is a slash, a backslash or a control character. Dots pass, so "..xxxxxx" gives
    // "...ZEL". The ids with NUL bytes pass an explicit length, as the string would otherwise end
    // at the first NUL.
    const Case cases[] = {
        {"A6V1.05 ", "A6.ZEL"},
        {"H6", "H6.ZEL"},
        {"b6xxxxxx", "b6.ZEL"},
        {"..xxxxxx", "...ZEL"},
        {"A", ""},
        {"", ""},
        {"A/xxxxxx", ""},
        {"/Axxxxxx", ""},
        {"A\\xxxxxx", ""},
        {std::string("A\0xxxxxx", 8), ""},
        {std::string("\0\0\0\0\0\0\0\0", 8), ""},
        {"\x7F""6xxxxxx", ""},
        {"A\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingmodel::DescriptionFileName(c.id), c.name) << "id \"" << c.id << "\"";
}

TEST(FindDescriptionFile, TakesTheExactNameFirstElseAMatchIgnoringCase)
{
    testsupport::TemporaryFolder dir;
    EXPECT_FALSE(settingmodel::FindDescriptionFile(dir.Path(), "A6.ZEL"));

    testsupport::WriteFileBytes(dir / "a6.zel", {1});
    EXPECT_EQ(settingmodel::FindDescriptionFile(dir.Path(), "A6.ZEL"), dir / "a6.zel");

    // Both spellings now lie side by side, which needs a file system that tells upper from lower
    // case; elsewhere this write would land in a6.zel.
    testsupport::WriteFileBytes(dir / "A6.ZEL", {2});
    EXPECT_EQ(settingmodel::FindDescriptionFile(dir.Path(), "A6.ZEL"), dir / "A6.ZEL");

    // Neither spelling equals B6.ZEL, so the choice falls to name order. 'B' (0x42) sorts before
    // 'b' (0x62), so B6.zel wins although b6.Zel was written first.
    testsupport::WriteFileBytes(dir / "b6.Zel", {3});
    testsupport::WriteFileBytes(dir / "B6.zel", {4});
    EXPECT_EQ(settingmodel::FindDescriptionFile(dir.Path(), "B6.ZEL"), dir / "B6.zel") << "first in name order";

    std::filesystem::create_directory(dir / "c6.zel");
    EXPECT_FALSE(settingmodel::FindDescriptionFile(dir.Path(), "C6.ZEL")) << "a folder is no description";

    EXPECT_FALSE(settingmodel::FindDescriptionFile(dir.Path(), "D6.ZEL"));
    EXPECT_FALSE(settingmodel::FindDescriptionFile(dir.Path(), ""));
    // A folder that does not exist gives an empty result like a missing file; an exception here
    // would fail the test.
    EXPECT_FALSE(settingmodel::FindDescriptionFile(dir / "no-such-folder", "A6.ZEL"));
}

TEST(LoadDescriptionForFirmware, GivesTheResultTheFirmwareCheckActsOn)
{
    testsupport::TemporaryFolder dir;
    testsupport::WriteFileBytes(dir / "K1.ZEL", DescriptionWithChannelCount(4));
    auto wrong = DescriptionWithChannelCount(5);
    // Changing the first byte is enough for the file to be refused as FormatWrong. Its channel
    // count of 5 must then not reach the description, which stays at 6.
    wrong[0] = 0x66;
    testsupport::WriteFileBytes(dir / "K2.ZEL", wrong);
    testsupport::WriteFileBytes(dir / "k3.zel", DescriptionWithChannelCount(3));

    struct Case {
        std::string firmwareId;
        DescriptionLoadResult result;
        int channelCountAfter;
        std::string fileName;
    };
    // The reported file name is the one derived from the id, not the spelling on disk: k3.zel is
    // loaded but reported as K3.ZEL. "../K1.ZEL" is cut to its first two characters and becomes
    // "...ZEL", so the K1.ZEL in the folder is not found through it.
    const Case cases[] = {
        {"K1V1.00 ", DescriptionLoadResult::Loaded, 4, "K1.ZEL"},
        {"K2V1.00 ", DescriptionLoadResult::FormatWrong, 6, "K2.ZEL"},
        {"K3V1.00 ", DescriptionLoadResult::Loaded, 3, "K3.ZEL"},
        {"K4V1.00 ", DescriptionLoadResult::NotFound, 6, "K4.ZEL"},
        {std::string(8, '\0'), DescriptionLoadResult::NotFound, 6, ""},
        {"../K1.ZEL", DescriptionLoadResult::NotFound, 6, "...ZEL"},
    };
    for (const auto& c : cases) {
        // A new description for each case, so a count left by an earlier load cannot pass for this
        // one's result.
        DeviceDescription d;
        const auto outcome = settingmodel::LoadDescriptionForFirmware(d, c.firmwareId, dir.Path());
        EXPECT_EQ(outcome.result, c.result) << c.firmwareId << ": " << settingmodel::ToString(outcome.result);
        EXPECT_EQ(outcome.fileName, c.fileName) << c.firmwareId;
        EXPECT_EQ(d.GetChannelCount(), c.channelCountAfter) << c.firmwareId;
    }
}

TEST(LoadDescriptionForFirmware, LooksInTheWorkingDirectory)
{
    testsupport::TemporaryFolder dir;
    testsupport::WriteFileBytes(dir / "W9.ZEL", DescriptionWithChannelCount(2));
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before the temporary folder goes out of scope.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    DeviceDescription d;
    const auto outcome = settingmodel::LoadDescriptionForFirmware(d, "W9000000");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(outcome.Loaded()) << outcome.problem;
    EXPECT_EQ(d.GetChannelCount(), 2);
}

TEST(DemoModels, ListTheEightModelsInOrder)
{
    const char* texts[] = {"KV20 DSP Demo", "ORVEL Demo", "TARN Demo", "LUMIK Demo",
                           "KV22 DSP Demo", "KV62 DSP Demo", "Corva DSP Demo", "Pelta DSP Demo"};
    // Fatal on purpose: the loop below indexes eight entries.
    ASSERT_EQ(settingmodel::kDemoModels.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(settingmodel::kDemoModels[std::size_t(i)].listText, texts[i]);
        EXPECT_EQ(settingmodel::FindDemoModel(texts[i]), i);
    }
    // The text must match exactly: the list's prompt line is no model, and neither is a model's
    // name in lower case.
    EXPECT_EQ(settingmodel::FindDemoModel("             Select Demo            "), std::nullopt);
    EXPECT_EQ(settingmodel::FindDemoModel("kv20 dsp demo"), std::nullopt);
    EXPECT_EQ(settingmodel::kDemoModels[5].firmwareId, "H6");
    EXPECT_EQ(settingmodel::kDemoModels[5].rangeLimit, 449);
    EXPECT_EQ(settingmodel::kDemoModels[5].firmwareFileName, "KV62.VQ1");
}

TEST(DemoModels, AnIndexOutsideTheListLoadsNothing)
{
    // The values just before and just past the valid indexes 0 to 7, and one far outside. The
    // folder is the one the sample tests load from, so an empty result comes from the index and
    // not from a missing file.
    for (int index : {-1, 8, 1000}) {
        DeviceDescription d;
        EXPECT_EQ(settingmodel::LoadDemoModelDescription(d, index, desctest::BuildDataDir()), std::nullopt) << index;
        EXPECT_TRUE(d.Fields() == DeviceDescription().Fields()) << index;
    }
}

TEST(DemoModels, AModelWithoutAFileKeepsTheDescriptionInForce)
{
    testsupport::TemporaryFolder empty;
    DeviceDescription d;
    // Index 5 is valid, so an outcome comes back and names the file looked for, H6.ZEL; an index
    // outside the list gives no outcome at all.
    const auto outcome = settingmodel::LoadDemoModelDescription(d, 5, empty.Path());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, DescriptionLoadResult::NotFound);
    EXPECT_EQ(outcome->fileName, "H6.ZEL");
    EXPECT_TRUE(d.Fields() == DeviceDescription().Fields());
}
