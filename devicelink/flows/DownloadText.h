#pragma once
// The download text format: the text form of a program that program files,
// their companions and SD-card files share. A line is what comes before a line
// feed; only its first 64 characters count. Data bytes are written "0xHH",
// three tabs mark the line that starts a block, "$O", "$P", "$E" and "$V" set
// cells of the control microcontroller, "/*" starts a comment to the end of
// the line and a carriage return ends the line's scan.
//
// Nothing here talks to the processor: the reader turns text into lines of
// data bytes, block marks and directives, and CheckDownloadText lays a whole
// file out the way the download does, so a file can be judged before anything
// is written.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devicelink {

inline constexpr size_t kDownloadLineLimit = 64;
// A directory holds at most this many blocks.
inline constexpr size_t kMaxDownloadBlocks = 26;
// No program file of a bank comes near this size (a full bank of 32 KiB is
// about 200 KB of text); anything longer is not a program file.
inline constexpr size_t kMaxDownloadFileBytes = 1024 * 1024;

enum class DirectiveKind {
    ProgramFlag, // "$O" (1 for "2") and "$P" (1 for "+")
    EnableFlag,  // "$E" (1 for "+")
    Version,     // "$V" and its two characters
};

struct DownloadDirective {
    DirectiveKind kind = DirectiveKind::ProgramFlag;
    uint8_t bytes[2] = {0, 0};
    uint8_t count = 1; // 2 for the version
    bool operator==(const DownloadDirective&) const = default;
};

struct DownloadLine {
    bool blockMark = false;
    std::vector<uint8_t> data;
    std::vector<DownloadDirective> directives; // in the order they stand
    // A letter that no rule takes (outside "0x" tokens, directives and
    // comments): words, as prose has them and no program line does.
    bool strayLetters = false;
};

// A data byte from the two characters behind "0x": upper-case hex digits only.
// A first character that is no digit gives 0; a second that is none gives the
// first digit's value in the high four bits. Characters past `available`
// count as no digit.
uint8_t ParseHexPair(const char* chars, size_t available);

// Scans one line (at most its first kDownloadLineLimit characters are looked at).
DownloadLine ParseDownloadLine(const char* line, size_t count);

// Splits bytes into lines as they come, in pieces of any size: each line feed
// hands the line (cut to kDownloadLineLimit characters) to the callback. What
// follows the last line feed is never handed over.
class DownloadLineSplitter {
public:
    using LineHandler = std::function<void(const char* line, size_t count)>;
    explicit DownloadLineSplitter(LineHandler handler) : handler_(std::move(handler)) {}
    void Feed(const uint8_t* bytes, size_t count);

private:
    LineHandler handler_;
    char line_[kDownloadLineLimit] = {};
    size_t fill_ = 0;
};

// One block as the download lays it out: where it starts relative to the
// bank's first data byte and how many bytes it holds.
struct DownloadBlock {
    uint32_t offset = 0;
    uint32_t length = 0;
    bool operator==(const DownloadBlock&) const = default;
};

struct DownloadTextCheck {
    std::vector<DownloadBlock> blocks; // non-empty blocks, in file order
    uint32_t dataBytes = 0;
    size_t directives = 0;
    std::string problem; // empty: the file can be downloaded
    // The first line that no program file has: letters that no rule of the
    // format takes, or (when no line marks a block) the first line with data.
    // 0: the file looks like a program file.
    size_t unlikeLine = 0;
    std::string unlikeText; // that line as the reader sees it, without its CR
    bool Accepted() const { return problem.empty(); }
    bool LooksLikeProgram() const { return unlikeLine == 0; }
};

// Lays the text out as the download will and judges it: refused when it is
// longer than kMaxDownloadFileBytes, holds a control character other than tab,
// carriage return and line feed (not text), holds no data byte, has more
// blocks than a directory holds, or more data than `capacity` bytes. A file
// that is accepted may still not look like a program file (LooksLikeProgram):
// the reader is lenient, and a text with "0x" in its prose gives data bytes.
DownloadTextCheck CheckDownloadText(const uint8_t* bytes, size_t count, uint32_t capacity);

} // namespace devicelink
