/*
 * Turns download text into data bytes, block marks and directives, and lays out a whole file
 * without sending it. CheckDownloadText feeds the bytes to a splitter, whose callback parses each
 * line and adds its data to the running block. Splitter and parser apply the same line limit, so
 * text beyond it has no effect on the result.
 */
#include "devicelink/flows/DownloadText.h"

#include "devicelink/flows/HexDigits.h"

#include <algorithm>

namespace devicelink {

namespace {

std::optional<uint8_t> HexDigit(char c)
{
    return HexDigitValue(c, HexLetters::UpperCaseOnly);
}

// A character of the line, or 0 past its end (0 matches no rule).
char At(const char* line, size_t count, size_t index)
{
    return index < count ? line[index] : '\0';
}

} // namespace

uint8_t ParseHexPair(const char* chars, size_t available)
{
    const std::optional<uint8_t> high = available > 0 ? HexDigit(chars[0]) : std::nullopt;
    if (!high)
        return 0;
    const std::optional<uint8_t> low = available > 1 ? HexDigit(chars[1]) : std::nullopt;
    // "5G" gives 0x50, while "a5" gives 0 because a lower-case first digit has already returned
    // above.
    return uint8_t((*high << 4) | low.value_or(0));
}

DownloadLine ParseDownloadLine(const char* line, size_t count)
{
    count = std::min(count, kDownloadLineLimit);
    DownloadLine parsed;
    size_t i = 0;
    while (i < count) {
        const char c = line[i];
        const char next = At(line, count, i + 1);
        if (c == '$') {
            const char argument = At(line, count, i + 2);
            if (next == 'O' || next == 'P') {
                // "$O2" and "$P+" give 1; another argument, or none before the line's end, gives
                // 0.
                const bool on = next == 'O' ? argument == '2' : argument == '+';
                parsed.directives.push_back({DirectiveKind::ProgramFlag, {uint8_t(on), 0}, 1});
                i += 3;
            } else if (next == 'E') {
                parsed.directives.push_back({DirectiveKind::EnableFlag, {uint8_t(argument == '+'), 0}, 1});
                i += 3;
            } else if (next == 'V') {
                parsed.directives.push_back(
                    {DirectiveKind::Version, {uint8_t(argument), uint8_t(At(line, count, i + 3))}, 2});
                i += 4;
            } else if (next != '\0') {
                // An unknown directive is skipped with its argument and leaves no trace, so its
                // letters do not count as stray.
                i += 3;
            } else {
                ++i;
            }
        } else if (c == '0' && next == 'x') {
            // The token yields a byte even when its digits are cut off: "0x" in the last two of
            // the 64 places has no characters available and adds a 0.
            parsed.data.push_back(ParseHexPair(line + i + 2, count - std::min(count, i + 2)));
            i += 4;
        } else if (c == '\t' && next == '\t' && At(line, count, i + 2) == '\t') {
            parsed.blockMark = true;
            // Moves on by a single tab, so a fourth tab matches again, which only sets the same
            // flag once more.
            ++i;
        } else if ((c == '/' && next == '*') || c == '\r') {
            break;
        } else {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                parsed.strayLetters = true;
            ++i;
        }
    }
    return parsed;
}

void DownloadLineSplitter::Feed(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            handler_(line_, fill_);
            // The fill level outlives the call, so a line may arrive spread over several Feed
            // calls. Characters beyond the limit are dropped until the next line feed.
            fill_ = 0;
        } else if (fill_ < kDownloadLineLimit) {
            line_[fill_++] = char(bytes[i]);
        }
    }
}

DownloadTextCheck CheckDownloadText(const uint8_t* bytes, size_t count, uint32_t capacity)
{
    DownloadTextCheck check;
    if (count > kMaxDownloadFileBytes) {
        check.problem = "the file is too long for a program file";
        return check;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        // Bytes from 0x80 up pass, so text with accented letters in its comments is not refused.
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F) {
            check.problem = "the file is not a text file";
            return check;
        }
    }
    DownloadBlock current;
    size_t lineNumber = 0;
    bool anyBlockMark = false;
    size_t firstDataLine = 0;
    std::string firstDataText;
    const auto lineText = [](const char* line, size_t n) {
        const std::string text(line, n);
        return text.substr(0, text.find('\r'));
    };
    // Runs inside Feed below, once per line feed, and updates the locals it captures by reference.
    DownloadLineSplitter splitter([&](const char* line, size_t n) {
        ++lineNumber;
        const DownloadLine parsed = ParseDownloadLine(line, n);
        check.directives += parsed.directives.size();
        if (parsed.strayLetters && check.unlikeLine == 0) {
            check.unlikeLine = lineNumber;
            check.unlikeText = lineText(line, n);
        }
        if (!parsed.data.empty() && firstDataLine == 0) {
            firstDataLine = lineNumber;
            firstDataText = lineText(line, n);
        }
        anyBlockMark |= parsed.blockMark;
        // The mark is handled before the line's own data is added, so that data belongs to the new
        // block. Three bytes followed by a marked line with two give the blocks {0, 3} and {3, 2}.
        // Marks without data between them add no block, and data ahead of the first mark forms a
        // block at offset 0.
        if (parsed.blockMark) {
            if (current.length > 0)
                check.blocks.push_back(current);
            current = {check.dataBytes, 0};
        }
        current.length += uint32_t(parsed.data.size());
        check.dataBytes += uint32_t(parsed.data.size());
    });
    splitter.Feed(bytes, count);
    // No mark follows the last block, so it is closed here.
    if (current.length > 0)
        check.blocks.push_back(current);
    // Stray letters take precedence; the missing block mark is reported only when no such line was
    // found.
    if (check.unlikeLine == 0 && !anyBlockMark && firstDataLine != 0) {
        check.unlikeLine = firstDataLine;
        check.unlikeText = firstDataText;
    }

    // Only the first problem that applies is reported. The layout stays filled in even when the
    // file is refused for one of these.
    if (check.dataBytes == 0)
        check.problem = "the file holds no program data";
    else if (check.blocks.size() > kMaxDownloadBlocks)
        check.problem = "the file holds more than " + std::to_string(kMaxDownloadBlocks) + " blocks";
    else if (check.dataBytes > capacity)
        check.problem = "the program does not fit into its bank";
    return check;
}

} // namespace devicelink
