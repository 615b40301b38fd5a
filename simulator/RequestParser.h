#pragma once
// The processor's receiver: finds request frames (0x42, L, ~L, 0x01, payload,
// sum) in the bytes that arrive, and finds its way back into step after noise,
// half frames and the PC's synchronisation bytes: a byte that cannot start a
// frame is dropped, a frame whose sum is wrong gives up only its first byte,
// and a partial frame that sees no new byte for a while gives up its first
// byte too, so a real request that a false header swallowed is still found.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim {

struct ParsedFrame {
    std::vector<uint8_t> bytes; // the whole frame, header and sum included
    bool sumOk = true;
    bool clean = true; // every byte arrived at the matching rate and was no injected noise
};

class RequestParser {
public:
    std::vector<ParsedFrame> Feed(uint8_t byte, bool clean, uint64_t micros);
    // Gives up a partial frame whose last byte arrived `gapMicros` or longer before `micros`.
    std::vector<ParsedFrame> Expire(uint64_t micros, uint64_t gapMicros);
    // When a partial frame will be given up, if one is waiting.
    std::optional<uint64_t> ExpiryTime(uint64_t gapMicros) const;
    void Reset();
    uint64_t DiscardedBytes() const { return discarded_; }

private:
    struct Received {
        uint8_t byte;
        bool clean;
    };
    void DropFirst();
    void Scan(std::vector<ParsedFrame>& frames);

    std::deque<Received> buffer_;
    uint64_t lastByteMicros_ = 0;
    uint64_t discarded_ = 0;
};

} // namespace sim
