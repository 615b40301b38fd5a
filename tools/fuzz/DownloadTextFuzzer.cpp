// Checks of the download text reader against any bytes: the line splitter
// gives the same lines whatever the pieces the file is read in, no line yields
// more data bytes than 64 characters can hold, and a file the check accepts
// lays out as whole, adjacent, non-empty blocks that fit the directory and the bank.
#include "tools/fuzz/DownloadTextFuzzer.h"

#include "devicelink/DownloadText.h"
#include "tools/fuzz/BrokenRules.h"

#include <algorithm>

namespace {

using devicelink::DownloadLine;

struct ScannedLine {
    std::string text;
    bool blockMark;
    std::vector<uint8_t> data;
    size_t directives;
    bool operator==(const ScannedLine&) const = default;
};

std::vector<ScannedLine> Scan(const uint8_t* data, size_t size, size_t piece)
{
    std::vector<ScannedLine> lines;
    devicelink::DownloadLineSplitter splitter([&](const char* line, size_t count) {
        const DownloadLine parsed = devicelink::ParseDownloadLine(line, count);
        lines.push_back({std::string(line, count), parsed.blockMark, parsed.data, parsed.directives.size()});
    });
    for (size_t at = 0; at < size; at += piece)
        splitter.Feed(data + at, std::min(piece, size - at));
    return lines;
}

} // namespace

namespace downloadtextfuzz {

std::vector<std::string> BrokenRules(const uint8_t* data, size_t size)
{
    fuzzcheck::BrokenRules rules;
    const auto whole = Scan(data, size, std::max<size_t>(size, 1));
    rules.Require(Scan(data, size, 512) == whole, "reading in pieces of 512 bytes changed the lines");
    rules.Require(Scan(data, size, 7) == whole, "reading in pieces of 7 bytes changed the lines");
    const size_t lineFeeds = size_t(std::count(data, data + size, uint8_t('\n')));
    rules.Require(whole.size() == lineFeeds, "not one line per line feed");
    for (const ScannedLine& line : whole) {
        rules.Require(line.text.size() <= devicelink::kDownloadLineLimit, "a line longer than 64 characters");
        rules.Require(line.data.size() <= devicelink::kDownloadLineLimit / 4, "more data bytes than 64 characters hold");
    }

    for (uint32_t capacity : {30480u, 30736u, 100u}) {
        const devicelink::DownloadTextCheck check = devicelink::CheckDownloadText(data, size, capacity);
        if (!check.Accepted())
            continue;
        rules.Require(check.dataBytes > 0 && check.dataBytes <= capacity, "an accepted file outside the bank");
        rules.Require(!check.blocks.empty() && check.blocks.size() <= devicelink::kMaxDownloadBlocks,
                      "an accepted file with a block count the directory cannot hold");
        uint32_t next = check.blocks.empty() ? 0 : check.blocks.front().offset;
        uint32_t total = 0;
        for (const devicelink::DownloadBlock& block : check.blocks) {
            rules.Require(block.length > 0, "an empty block in the layout");
            rules.Require(block.offset == next, "blocks that do not follow each other");
            next = block.offset + block.length;
            total += block.length;
        }
        rules.Require(total == check.dataBytes, "the blocks do not hold all the data");
    }
    return rules.List();
}

} // namespace downloadtextfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzcheck::AbortIfAnyBroken(downloadtextfuzz::BrokenRules(data, size), "download text fuzzer");
    return 0;
}
