// Runs the reader's fuzz checks over the sample files, every cut of one of
// them, and the inputs kept in tools/fuzz/corpus/description/ (the inputs that
// once broke the reader), so what the fuzzer checks is checked on every build;
// a failure names the input and every rule it broke.
#include "tests/description/DescriptionTestSupport.h"
#include "support/FolderListing.h"
#include "tools/fuzz/DescriptionFuzzer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

void ExpectEveryRuleKept(const std::vector<uint8_t>& bytes, const std::string& input)
{
    EXPECT_THAT(descriptionfuzz::BrokenRules(bytes.data(), bytes.size()), ::testing::IsEmpty()) << input;
}

} // namespace

TEST(DescriptionFuzzReplay, SampleFilesAndKeptInputs)
{
    auto files = testsupport::RegularFilesIn(desctest::SourceDataDir());
    const auto kept =
        testsupport::RegularFilesIn(std::filesystem::path(VELTRONA_SOURCE_DIR) / "tools/fuzz/corpus/description");
    files.insert(files.end(), kept.begin(), kept.end());
    ASSERT_GE(files.size(), 8u);
    for (const auto& file : files)
        ExpectEveryRuleKept(testsupport::ReadFileBytes(file), file.string());
}

TEST(DescriptionFuzzReplay, EveryCutOfASampleFile)
{
    const auto whole = testsupport::ReadFileBytes(desctest::SourceDataDir() / "I6.ZEL");
    ASSERT_EQ(whole.size(), 2864u);
    // Steps of 7 bytes meet every byte position of a 4-byte field.
    for (std::size_t n = 0; n <= whole.size() + 8; n += 7) {
        auto bytes = whole;
        bytes.resize(n, 0xFF); // longer than the file: 0xFF after its end
        ExpectEveryRuleKept(bytes, "I6.ZEL cut to " + std::to_string(n) + " bytes");
    }
}
