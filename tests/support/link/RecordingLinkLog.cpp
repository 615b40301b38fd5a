/*
 * Turns each link event into one text line and appends it under a mutex, so the lines stand in the
 * order in which the callers got the lock. Lines copies the whole list under that lock; LinesOf
 * and CountOf filter such a copy and so do not hold the lock while they search.
 */
#include "support/link/RecordingLinkLog.h"

#include "support/Hex.h"

#include <cstdio>

namespace testsupport {

namespace {

std::string AttemptLine(const char* kind, int number, size_t bytesRead)
{
    char text[48];
    // Two digits are a minimum: retry 3 with 16 bytes read gives "retry 03 10", and 256 bytes
    // would print as 100.
    std::snprintf(text, sizeof text, "%s %02X %02X", kind, unsigned(number), unsigned(bytesRead));
    return text;
}

} // namespace

void RecordingLinkLog::LogCommand(uint8_t header, const uint8_t* frame, size_t count)
{
    Add("command " + std::to_string(header) + " " + HexBytes(frame, count));
}

void RecordingLinkLog::LogAnswer(uint8_t header, const uint8_t* frame, size_t count)
{
    // frame[4] is read whatever `count` is, so the caller's buffer must hold at least five bytes.
    Add("answer " + std::to_string(header) + " [" + HexBytes(frame, count) + "] byte4=" + HexBytes(frame + 4, 1));
}

void RecordingLinkLog::LogRetry(int attempt, size_t bytesRead) { Add(AttemptLine("retry", attempt, bytesRead)); }

void RecordingLinkLog::LogError(int attempts, size_t bytesRead) { Add(AttemptLine("error", attempts, bytesRead)); }

void RecordingLinkLog::LogDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, size_t count)
{
    Add("dsp " + std::to_string(chip) + " " + std::to_string(address) + " " + HexBytes(data, count));
}

std::vector<std::string> RecordingLinkLog::Lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> RecordingLinkLog::LinesOf(std::string_view kind) const
{
    std::vector<std::string> result;
    for (const std::string& line : Lines())
        if (line.size() > kind.size() && line.compare(0, kind.size(), kind) == 0 && line[kind.size()] == ' ')
            result.push_back(line);
    return result;
}

int RecordingLinkLog::CountOf(std::string_view kind) const { return int(LinesOf(kind).size()); }

void RecordingLinkLog::Clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void RecordingLinkLog::Add(std::string line)
{
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

} // namespace testsupport
