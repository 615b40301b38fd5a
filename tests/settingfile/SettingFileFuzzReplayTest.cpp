// Runs the setting-file reader's fuzz checks over the fixtures, cuts and
// single-field changes of them, and the inputs kept in
// tools/fuzz/corpus/settingfile/, so what the fuzzer checks is checked on
// every build; a failure names the input and every rule it broke.
#include "SettingFileTestSupport.h"
#include "support/FolderListing.h"
#include "tools/fuzz/SettingFileFuzzer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace filetest {
namespace {

using ::testing::IsEmpty;

void ExpectEveryRuleKept(const std::vector<uint8_t>& bytes, const std::string& input)
{
    EXPECT_THAT(settingfilefuzz::BrokenRules(bytes.data(), bytes.size()), IsEmpty()) << input;
}

TEST(SettingFileFuzzReplay, FixturesAndKeptInputs)
{
    auto files = testsupport::RegularFilesIn(FixturePath(""));
    const auto kept =
        testsupport::RegularFilesIn(std::filesystem::path(VELTRONA_SOURCE_DIR) / "tools/fuzz/corpus/settingfile");
    files.insert(files.end(), kept.begin(), kept.end());
    // The script that makes the fixtures lives among them; it is no input.
    std::erase_if(files, [](const std::filesystem::path& file) { return file.extension() == ".py"; });
    ASSERT_GE(files.size(), 3u);
    for (const auto& file : files)
        ExpectEveryRuleKept(ReadFileBytes(file), file.string());
}

TEST(SettingFileFuzzReplay, CutsOfBothForms)
{
    struct Cut {
        std::size_t length;
        const char* what;
    };
    const Cut cuts[] = {
        {0, "empty"},
        {1, "one byte of the magic"},
        {4, "the magic alone"},
        {kOlderSettingFileSize - 1, "one byte short of the older form"},
        {kOlderSettingFileSize, "the older form's length"},
        {kOlderSettingFileSize + 1, "one byte into the configuration tail"},
        {kSettingFileSize - 1, "one byte short of the current form"},
        {kSettingFileSize, "the current form's length"},
        {kSettingFileSize + 1, "one byte beyond the current form"},
    };
    for (const char* name : {"pattern-current.vqp", "older-three-steps.vqp"}) {
        const auto whole = ReadFileBytes(FixturePath(name));
        for (const Cut& cut : cuts) {
            auto bytes = whole;
            bytes.resize(cut.length, 0xFF); // longer than the file: 0xFF after its end
            ExpectEveryRuleKept(bytes, std::string(name) + " cut to " + std::to_string(cut.length) + " bytes (" +
                                           cut.what + ")");
        }
    }
}

// Hostile values in the fields that index tables or count loops, each written
// as a 32-bit little-endian value at the field's offset in the current form.
TEST(SettingFileFuzzReplay, HostileFields)
{
    const auto whole = ReadFileBytes(FixturePath("pattern-current.vqp"));
    struct Change {
        const char* field;
        std::size_t offset;
        uint32_t value;
    };
    const Change changes[] = {
        {"high-pass slope of channel 0", 1336, 3},
        {"high-pass type of channel 0", 1444, 9},
        {"equaliser steps", 2388, 200},
        {"routing element 0", 1992, uint32_t(-1)},
        {"routing element 1", 1996, 50},
        {"control 1 of the configuration tail (the next three bytes 0)", 2938, 200},
        {"master-volume source, subwoofer-volume flag and the steps' low half", 2386, 7},
        {"gain of channel 0", 1192, 300},
        {"delay of channel 0", 1228, 0x7FFFFFFF},
        {"crossover resolution", 2392, 0},
        {"crossover resolution", 2392, 0x80000000},
        {"power-save time", 2950, 0x7FFFFFFF},
        {"delay mode", 1916, 7},
        {"parametric frequency of channel 0", 1804, 0x80000000},
        {"output role of channel 0", 1956, uint32_t(-5)},
        {"equaliser Q of the first four bands", kSettingFileEqQOffset, 0},
        {"input role words 0-1", kSettingFileInputRolesOffset, 0xFFFFFFFF},
        {"equaliser frequency index of the first four bands", 2666, 0xFFFFFFFF},
        {"low-pass frequency of channel 0", 1588, 0x7FFFFFFF},
        {"parametric Q of channel 0", 1840, uint32_t(-3)},
    };
    for (const Change& c : changes) {
        auto bytes = whole;
        PutLe32(bytes, c.offset, c.value);
        ExpectEveryRuleKept(bytes, std::string(c.field) + " (offset " + std::to_string(c.offset) + ") set to " +
                                       std::to_string(c.value));
    }
}

} // namespace
} // namespace filetest
