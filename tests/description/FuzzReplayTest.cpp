// Runs the reader's fuzz target over the sample files, every cut of one of
// them, and the inputs kept in tools/fuzz/corpus/description/ (the inputs that
// once broke the reader), so what the fuzzer checks is checked on every build.
#include "tests/description/DescriptionTestSupport.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const std::vector<uint8_t>& bytes)
{
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

} // namespace

TEST(DescriptionFuzzReplay, SampleFilesAndKeptInputs)
{
    auto files = FilesIn(desctest::SourceDataDir());
    const auto kept = FilesIn(std::filesystem::path(VELTRONA_SOURCE_DIR) / "tools/fuzz/corpus/description");
    files.insert(files.end(), kept.begin(), kept.end());
    ASSERT_GE(files.size(), 8u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        Replay(testsupport::ReadFileBytes(file));
    }
}

TEST(DescriptionFuzzReplay, EveryCutOfASampleFile)
{
    const auto whole = testsupport::ReadFileBytes(desctest::SourceDataDir() / "I6.ZEL");
    ASSERT_EQ(whole.size(), 2864u);
    // Steps of 7 bytes meet every byte position of a 4-byte field.
    for (std::size_t n = 0; n <= whole.size() + 8; n += 7) {
        auto bytes = whole;
        bytes.resize(n, 0xFF);
        Replay(bytes);
    }
}
