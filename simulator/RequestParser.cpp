/*
 * Cuts request frames out of a byte stream that may hold noise. Feed queues a byte, and Scan tests
 * the front of the queue until it is empty or the candidate there needs more bytes. Feed does not
 * check the gap itself, so the caller has to run Expire on its own clock to end a stalled wait.
 */
#include "simulator/RequestParser.h"

namespace sim {

namespace {
constexpr uint8_t kRequestStart = 0x42;
constexpr uint8_t kHeaderByte = 0x01;
} // namespace

std::vector<ParsedFrame> RequestParser::Feed(uint8_t byte, bool clean, uint64_t micros)
{
    buffer_.push_back({byte, clean});
    lastByteMicros_ = micros;
    std::vector<ParsedFrame> frames;
    Scan(frames);
    return frames;
}

std::vector<ParsedFrame> RequestParser::Expire(uint64_t micros, uint64_t gapMicros)
{
    std::vector<ParsedFrame> frames;
    // Dropping bytes leaves lastByteMicros_ unchanged, so once the gap has passed the loop runs
    // until the buffer is empty, collecting complete frames on the way.
    while (!buffer_.empty() && micros >= lastByteMicros_ + gapMicros) {
        DropFirst();
        Scan(frames);
    }
    return frames;
}

std::optional<uint64_t> RequestParser::ExpiryTime(uint64_t gapMicros) const
{
    if (buffer_.empty())
        return std::nullopt;
    return lastByteMicros_ + gapMicros;
}

void RequestParser::Reset()
{
    buffer_.clear();
}

void RequestParser::DropFirst()
{
    buffer_.pop_front();
    ++discarded_;
}

void RequestParser::Scan(std::vector<ParsedFrame>& frames)
{
    while (!buffer_.empty()) {
        if (buffer_[0].byte != kRequestStart) {
            DropFirst();
            continue;
        }
        if (buffer_.size() < 3)
            return;
        const uint8_t length = buffer_[1].byte;
        // The length covers the 0x01 byte and the payload, so 2 means one payload byte and a
        // six-byte frame. The cast matters because ~ yields an int.
        if (length < 2 || buffer_[2].byte != uint8_t(~length)) {
            DropFirst();
            continue;
        }
        if (buffer_.size() < 4)
            return;
        if (buffer_[3].byte != kHeaderByte) {
            DropFirst();
            continue;
        }
        const size_t total = size_t(length) + 4;
        if (buffer_.size() < total)
            return;

        ParsedFrame frame;
        uint8_t sum = 0;
        for (size_t i = 0; i < total; ++i) {
            frame.bytes.push_back(buffer_[i].byte);
            frame.clean = frame.clean && buffer_[i].clean;
            if (i >= 4 && i + 1 < total)
                sum = uint8_t(sum + buffer_[i].byte);
        }
        frame.sumOk = sum == frame.bytes.back();
        if (frame.sumOk)
            buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(total));
        else
            DropFirst(); // perhaps a false header: look for a frame inside it
        // A frame with a bad sum is returned too, and its remaining bytes are scanned again, so
        // they can reappear in a later frame.
        frames.push_back(std::move(frame));
    }
}

} // namespace sim
