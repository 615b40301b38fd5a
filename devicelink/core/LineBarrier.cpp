/*
 * Keeps account of request copies that went out unanswered and decides when another request may
 * follow. NoteUnanswered opens the unsettled state, in which Admits passes only repeats of the
 * same frame, and none once a barrier is due. For each barrier NextBarrierCount, BarrierPayload
 * and NoteBarrierSent belong together in that order. Feed then searches the bytes read until the
 * newest barrier's answer turns up, and Clear ends the state.
 */
#include "devicelink/core/LineBarrier.h"

#include "devicelink/core/LinkFrame.h"

#include <algorithm>

namespace devicelink {

namespace {

constexpr uint8_t kReadEeprom = uint8_t(LinkOpcode::ReadEeprom);
constexpr size_t kOpcodeOffset = LinkFrame::kPayloadOffset;
constexpr size_t kCountOffset = LinkFrame::kPayloadOffset + 3;
// A READ EEPROM of n data bytes is answered with n + 4 payload bytes.
constexpr size_t kReadAnswerExtra = 4;

size_t BarrierAnswerBytes(uint8_t count)
{
    // Count 1 makes 1 + 4 + 5 = 10 bytes, count 40 makes 49.
    return count + kReadAnswerExtra + LinkFrame::kOverhead;
}

bool Contains(const std::vector<uint8_t>& values, uint8_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The answer of a barrier with this data count starts at bytes[at] and has come whole.
bool IsBarrierAnswerAt(const std::vector<uint8_t>& bytes, size_t at, uint8_t count)
{
    const size_t length = BarrierAnswerBytes(count);
    // Tested first, so that the fixed offsets read below stay inside the buffer.
    if (at + length > bytes.size())
        return false;
    const uint8_t lengthByte = uint8_t(count + kReadAnswerExtra + 1);
    return bytes[at] == LinkFrame::kAnswerStart && bytes[at + 1] == lengthByte &&
           bytes[at + 2] == uint8_t(~lengthByte) && bytes[at + 3] == LinkFrame::kHeaderByte &&
           bytes[at + kOpcodeOffset] == kReadEeprom;
}

} // namespace

void LineBarrier::NoteUnanswered(std::span<const uint8_t> frame)
{
    // The count is byte 7 of the frame, so a shorter frame must not be looked into.
    if (frame.size() > kCountOffset && frame[kOpcodeOffset] == kReadEeprom && !Contains(readCounts_, frame[kCountOffset]))
        readCounts_.push_back(frame[kCountOffset]);
    // A different frame starts a new count, and so does the same frame once a barrier is due;
    // plain repeats count on 1, 2, 3.
    if (CopiesDue(frame) == 0 || !barriers_.empty()) {
        lateFrame_.assign(frame.begin(), frame.end());
        lateCopies_ = 0;
    }
    ++lateCopies_;
    unsettled_ = true;
}

bool LineBarrier::Admits(std::span<const uint8_t> frame) const
{
    return !unsettled_ || (barriers_.empty() && CopiesDue(frame) > 0);
}

uint32_t LineBarrier::CopiesDue(std::span<const uint8_t> frame) const
{
    if (!unsettled_ || !std::equal(frame.begin(), frame.end(), lateFrame_.begin(), lateFrame_.end()))
        return 0;
    return lateCopies_;
}

void LineBarrier::TakeCopies(uint32_t copies)
{
    // The min keeps the unsigned count from wrapping. At zero the link is still unsettled, so even
    // the same frame then needs a barrier.
    lateCopies_ -= std::min(copies, lateCopies_);
}

std::optional<uint8_t> LineBarrier::NextBarrierCount() const
{
    if (barriers_.size() >= kMaxBarriersDue)
        return std::nullopt;
    // With counts 1 and 2 in use the result is 3; the search also ends with nothing when all 40
    // are taken.
    for (unsigned count = kFirstCount; count <= kLastCount; ++count)
        if (!Contains(readCounts_, uint8_t(count)) && !Contains(barriers_, uint8_t(count)))
            return uint8_t(count);
    return std::nullopt;
}

std::vector<uint8_t> LineBarrier::BarrierPayload(uint8_t count)
{
    // The request is as long as its answer: count 1 gives the five bytes 04 FF C0 01 FF.
    std::vector<uint8_t> payload(size_t(count) + kReadAnswerExtra, 0xFF);
    payload[0] = kReadEeprom;
    payload[1] = uint8_t(kBarrierAddress >> 8);
    payload[2] = uint8_t(kBarrierAddress & 0xFF);
    payload[3] = count;
    return payload;
}

size_t LineBarrier::LongestFrame()
{
    return BarrierAnswerBytes(kLastCount);
}

void LineBarrier::NoteBarrierSent(uint8_t count)
{
    barriers_.push_back(count);
    received_.clear();
}

bool LineBarrier::Feed(std::span<const uint8_t> bytes)
{
    if (barriers_.empty())
        return !unsettled_;
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    size_t at = 0;
    while (at < received_.size() && !barriers_.empty()) {
        const auto answered = std::find_if(barriers_.begin(), barriers_.end(),
                                           [&](uint8_t count) { return IsBarrierAnswerAt(received_, at, count); });
        if (answered == barriers_.end()) {
            ++at;
            continue;
        }
        // Everything sent before this barrier has been answered or never will be.
        const size_t end = at + BarrierAnswerBytes(*answered);
        // With barriers 1, 2, 3 due, the answer to 2 removes 1 and 2 and leaves 3. The end
        // position is computed before this, because the erase invalidates the iterator.
        barriers_.erase(barriers_.begin(), answered + 1);
        received_.erase(received_.begin(), received_.begin() + std::ptrdiff_t(end));
        at = 0;
    }
    if (barriers_.empty()) {
        Clear();
        return true;
    }
    // Only the bytes that may still begin a barrier's answer are kept.
    const size_t keep = BarrierAnswerBytes(kLastCount) - 1;
    // The longest answer has 49 bytes, so the last 48 hold any answer whose end has not been read
    // yet.
    if (received_.size() > keep)
        received_.erase(received_.begin(), received_.end() - std::ptrdiff_t(keep));
    return false;
}

void LineBarrier::Clear()
{
    unsettled_ = false;
    lateFrame_.clear();
    lateCopies_ = 0;
    readCounts_.clear();
    barriers_.clear();
    received_.clear();
}

} // namespace devicelink
