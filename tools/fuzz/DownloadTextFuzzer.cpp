// Checks of the download text reader against any bytes: the line splitter
// gives the same lines whatever the pieces the file is read in, no line yields
// more data bytes than 64 characters can hold, and a file the check accepts
// lays out as whole, adjacent, non-empty blocks that fit the directory and the bank.
// Checks of the judge (whether a file looks like a program file): its verdict
// does not depend on the bank, it names a line of the file, the input's bytes
// written as the SD-card export writes them always pass and read back the same,
// and a line of prose put into a file that passed is the line it names.
#include "tools/fuzz/DownloadTextFuzzer.h"

#include "devicelink/flows/DownloadText.h"
#include "tools/fuzz/BrokenRules.h"

#include <algorithm>
#include <cstdio>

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

// The bytes as the SD-card export writes a bank: the file-kind comment, an
// optional version directive, then each block as a comment, a first line of two
// data bytes with the block mark and lines of six. `blocks` of about equal length.
std::string AsExportText(const std::vector<uint8_t>& bytes, size_t blocks, bool version)
{
    std::string text = "/* Veltrona SD-card file */\r\n";
    if (version)
        text += std::string("$V") + char('A' + bytes.size() % 26) + char('0' + bytes.size() % 10) + "\r\n";
    const size_t per = (bytes.size() + blocks - 1) / blocks;
    char token[40];
    for (size_t start = 0, index = 0; start < bytes.size(); start += per, ++index) {
        const size_t end = std::min(bytes.size(), start + per);
        std::snprintf(token, sizeof token, "/*%2d. 0x%04x,0x%04x */\r\n", int(index), unsigned(start),
                      unsigned(end - start));
        text += token;
        size_t at = start;
        for (size_t line = 0; at < end; ++line) {
            const size_t count = std::min(end - at, line == 0 ? size_t(2) : size_t(6));
            for (size_t i = 0; i < count; ++i, ++at) {
                std::snprintf(token, sizeof token, "0x%02X, ", unsigned(bytes[at]));
                text += token;
            }
            text += line == 0 ? "\t\t\t\r\n" : "\r\n";
        }
    }
    return text + "\r\n\r\n";
}

devicelink::DownloadTextCheck Check(const std::string& text, uint32_t capacity)
{
    return devicelink::CheckDownloadText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), capacity);
}

void CheckJudge(fuzzcheck::BrokenRules& rules, const uint8_t* data, size_t size, const std::vector<ScannedLine>& lines)
{
    const devicelink::DownloadTextCheck wide = devicelink::CheckDownloadText(data, size, 30736);
    const devicelink::DownloadTextCheck narrow = devicelink::CheckDownloadText(data, size, 100);
    if (wide.Accepted() && narrow.Accepted())
        rules.Require(wide.unlikeLine == narrow.unlikeLine, "the judge depends on the bank's size");
    if (wide.unlikeLine != 0 &&
        rules.Require(wide.unlikeLine <= lines.size(), "the judge names a line the file does not have")) {
        const std::string& line = lines[wide.unlikeLine - 1].text;
        rules.Require(wide.unlikeText == line.substr(0, line.find('\r')), "the judge names another line's text");
    }

    // The input's bytes as data, written as the export writes them.
    if (size > 1) {
        const std::vector<uint8_t> bytes(data + 1, data + std::min<size_t>(size, 30480 + 1));
        const size_t blocks = 1 + data[0] % devicelink::kMaxDownloadBlocks;
        const devicelink::DownloadTextCheck exported = Check(AsExportText(bytes, blocks, data[0] % 2 == 1), 30480);
        rules.Require(exported.Accepted(), "an exported file is refused");
        rules.Require(exported.LooksLikeProgram(), "an exported file does not look like a program file");
        rules.Require(exported.dataBytes == bytes.size(), "an exported file reads back other data");
    }

    // A line of prose put into a file that passed is the line the judge names.
    if (wide.Accepted() && wide.LooksLikeProgram()) {
        const size_t at = size % (lines.size() + 1);
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i == at)
                text += "see page 0x12\n";
            text += lines[i].text + "\n";
        }
        if (at == lines.size())
            text += "see page 0x12\n";
        const devicelink::DownloadTextCheck prose = Check(text, 30736);
        if (prose.Accepted())
            rules.Require(prose.unlikeLine == at + 1, "a line of prose is not the line the judge names");
    }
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
    CheckJudge(rules, data, size, whole);
    return rules.List();
}

} // namespace downloadtextfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzcheck::AbortIfAnyBroken(downloadtextfuzz::BrokenRules(data, size), "download text fuzzer");
    return 0;
}
