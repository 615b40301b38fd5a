// The download text format's reader, line by line: data bytes, block marks,
// directives, comments and the lenient hex digits; and the replay of the fuzz
// checks over the kept inputs.
#include "devicelink/flows/DownloadText.h"
#include "support/FileContents.h"
#include "support/FolderListing.h"
#include "tools/fuzz/DownloadTextFuzzer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace devicelink;

namespace {

using Bytes = std::vector<uint8_t>;

// The line is a std::string because the reader takes a pointer and a length, and many cases end in
// the middle of a token. An expected directive lists its kind, its two value bytes and how many of
// them count: "$V12" gives the characters 0x31 and 0x32 with a count of 2, "$O2" the single value
// 1.
struct LineCase {
    const char* name;
    std::string line;
    Bytes data;
    bool blockMark;
    std::vector<DownloadDirective> directives;
};

TEST(DownloadTextReader, LinesAsTheFormatReadsThem)
{
    using K = DirectiveKind;
    // The "$X0x01 0x02" case shows the skip at work: "$X0" is passed over, the remaining "x01" no
    // longer starts with "0x", and only 0x02 is read. A digit the reader does not know counts as 0
    // in its own place, so "0x1G" keeps its high digit and gives 0x10.
    const LineCase cases[] = {
        {"a first data line of an SD file", "0xB1, 0xB2, \t\t\t\r", {0xB1, 0xB2}, true, {}},
        {"six bytes", "0x01, 0x02, 0x03, 0x04, 0x05, 0xFF, \r", {1, 2, 3, 4, 5, 0xFF}, false, {}},
        {"lower-case hex digits read as 0", "0xab, 0xAB", {0x00, 0xAB}, false, {}},
        {"a second digit that is none", "0x1G", {0x10}, false, {}},
        {"0x and a carriage return", "0x\r", {0x00}, false, {}},
        {"0x at the end of the line", "0x", {0x00}, false, {}},
        {"a comment ends the scan", "0x01 /* 0x02 */ 0x03", {0x01}, false, {}},
        {"a carriage return ends the scan", "0x01\r0x02", {0x01}, false, {}},
        {"two tabs are no mark", "0x01\t\t0x02", {0x01, 0x02}, false, {}},
        {"data before the mark belong to the new block", "0x01, 0x02\t\t\t0x03", {1, 2, 3}, true, {}},
        {"$O2", "$O2", {}, false, {{K::ProgramFlag, {1, 0}, 1}}},
        {"$O1", "$O1", {}, false, {{K::ProgramFlag, {0, 0}, 1}}},
        {"$P+", "$P+", {}, false, {{K::ProgramFlag, {1, 0}, 1}}},
        {"$P-", "$P-", {}, false, {{K::ProgramFlag, {0, 0}, 1}}},
        {"$E+", "$E+", {}, false, {{K::EnableFlag, {1, 0}, 1}}},
        {"$E at the end of the line", "$E", {}, false, {{K::EnableFlag, {0, 0}, 1}}},
        {"$V12", "$V12", {}, false, {{K::Version, {0x31, 0x32}, 2}}},
        {"another $ skips three characters", "$X0x01 0x02", {0x02}, false, {}},
        {"a $ at the end of the line", "0x01$", {0x01}, false, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DownloadLine parsed = ParseDownloadLine(c.line.data(), c.line.size());
        EXPECT_EQ(parsed.data, c.data);
        EXPECT_EQ(parsed.blockMark, c.blockMark);
        EXPECT_EQ(parsed.directives, c.directives);
    }
}

TEST(DownloadTextReader, OnlyTheFirst64CharactersOfALineCountAndTheLastLineNeedsALineFeed)
{
    // 16 tokens fill 64 characters; a 17th on the same line is dropped.
    std::string text;
    // Each token is four characters without a separator, so the 17th starts at offset 64, the
    // first position that no longer counts.
    for (int i = 0; i < 17; ++i)
    {
        text += "0x0";
        text.push_back(char('0' + i % 10));
    }
    text += "\n0x21\n0x22";
    std::vector<Bytes> lines;
    // The parsed bytes are kept rather than the line pointer, so the checks do not depend on how
    // long the splitter's buffer lives.
    DownloadLineSplitter splitter([&](const char* line, size_t count) {
        lines.push_back(ParseDownloadLine(line, count).data);
    });
    splitter.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_EQ(lines.size(), 2u) << "the last line has no line feed and is not read";
    EXPECT_EQ(lines[0].size(), 16u);
    EXPECT_EQ(lines[1], Bytes{0x21});
}

TEST(DownloadTextReader, ALineOf70CharactersIsReadAsItsFirst64)
{
    // "0x12" fills positions 60 to 63 and is the last token inside the limit; "0x34" starts at
    // position 64 and is dropped.
    const std::string line = std::string(60, ' ') + "0x12" + "0x34" + "  ";
    ASSERT_EQ(line.size(), 70u);
    EXPECT_EQ(ParseDownloadLine(line.data(), line.size()).data, Bytes{0x12});
    // A token cut at the 64th character reads its missing digits as none.
    const std::string cut = std::string(61, ' ') + "0x12";
    // With 61 spaces the limit falls after "0x1": the 2 is cut off, the low digit counts as 0 and
    // the byte is 0x10.
    EXPECT_EQ(ParseDownloadLine(cut.data(), cut.size()).data, Bytes{0x10});
}

TEST(DownloadTextReader, TheCheckLaysBlocksOutOneAfterTheOther)
{
    const std::string text = "0x01\n0x02\t\t\t\n0x03, 0x04\n\t\t\t\n\t\t\t0x05\n";
    const DownloadTextCheck check =
        CheckDownloadText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 100);
    ASSERT_TRUE(check.Accepted()) << check.problem;
    EXPECT_EQ(check.blocks, (std::vector<DownloadBlock>{{0, 1}, {1, 3}, {4, 1}}))
        << "data before the first mark form a block; an empty block takes no entry";
}

void ExpectEveryRuleKept(const Bytes& bytes, const std::string& input)
{
    EXPECT_THAT(downloadtextfuzz::BrokenRules(bytes.data(), bytes.size()), ::testing::IsEmpty()) << input;
}

TEST(DownloadTextFuzzReplay, KeptInputsAndHandMadeFiles)
{
    const auto kept =
        testsupport::RegularFilesIn(std::filesystem::path(VELTRONA_SOURCE_DIR) / "tools/fuzz/corpus/downloadtext");
    // Without this check an empty folder would let the replay pass with no input tried.
    ASSERT_FALSE(kept.empty());
    for (const auto& file : kept)
        ExpectEveryRuleKept(testsupport::ReadFileBytes(file), file.string());
    // These inputs stop inside a mark, a directive or a token, or run far past the 64 characters
    // that count. A failure names the entry by its index here.
    const std::string made[] = {
        "", "\n", "\t\t\t\n", std::string(200, '\t') + "\n", "$", "$V", "0", "0x", std::string(5000, 'x') + "\n",
        "0x12\r\n0x34\t\t\t\n",
    };
    for (size_t i = 0; i < std::size(made); ++i)
        ExpectEveryRuleKept(Bytes(made[i].begin(), made[i].end()), "hand-made file " + std::to_string(i));
}

} // namespace
