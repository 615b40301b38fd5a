// Runs the setting-file reader's fuzz target over the fixtures, cuts and
// single-byte changes of them, and the inputs kept in
// tools/fuzz/corpus/settingfile/, so what the fuzzer checks is checked on
// every build.
#include "SettingFileTestSupport.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace filetest {
namespace {

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() != ".py")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const std::vector<uint8_t>& bytes)
{
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

TEST(SettingFileFuzzReplay, FixturesAndKeptInputs)
{
    auto files = FilesIn(FixturePath(""));
    const auto kept = FilesIn(std::filesystem::path(VELTRONA_SOURCE_DIR) / "tools/fuzz/corpus/settingfile");
    files.insert(files.end(), kept.begin(), kept.end());
    ASSERT_GE(files.size(), 3u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        Replay(ReadFileBytes(file));
    }
}

TEST(SettingFileFuzzReplay, CutsOfBothForms)
{
    for (const char* name : {"pattern-current.vqp", "older-three-steps.vqp"}) {
        const auto whole = ReadFileBytes(FixturePath(name));
        for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(4), std::size_t(2935), std::size_t(2936),
                              std::size_t(2937), std::size_t(2953), std::size_t(2954), std::size_t(2955)}) {
            auto bytes = whole;
            bytes.resize(n, 0xFF);
            Replay(bytes);
        }
    }
}

// Hostile values in the fields that index tables or count loops.
TEST(SettingFileFuzzReplay, HostileFields)
{
    const auto whole = ReadFileBytes(FixturePath("pattern-current.vqp"));
    struct Change {
        std::size_t offset;
        uint32_t value;
    };
    const Change changes[] = {
        {1336, 3},           {1444, 9},          {2388, 200},        {1992, uint32_t(-1)}, {1996, 50},
        {2938, 200},         {2386, 7},          {1192, 300},        {1228, 0x7FFFFFFF},    {2392, 0},
        {2392, 0x80000000},  {2950, 0x7FFFFFFF}, {1916, 7},          {1804, 0x80000000},    {1956, uint32_t(-5)},
        {2396, 0},           {1920, 0xFFFFFFFF}, {2666, 0xFFFFFFFF}, {1588, 0x7FFFFFFF},    {1840, uint32_t(-3)},
    };
    for (const Change& c : changes) {
        auto bytes = whole;
        PutLe32(bytes, c.offset, c.value);
        SCOPED_TRACE(c.offset);
        Replay(bytes);
    }
}

} // namespace
} // namespace filetest
