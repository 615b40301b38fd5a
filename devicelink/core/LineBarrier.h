#pragma once
// What may still come on the line after copies of a request went out without their
// answer, and the barrier that clears it.
//
// The processor answers its requests in order. Once the answer to a request sent after
// those copies has come, every answer due before it has come or never will: the PC
// sends such a barrier (a short READ EEPROM near the end of the first program EEPROM) before any
// other request goes out, drops whatever arrives before the barrier's own answer, and
// only then sends the next request. Copies of one request need no barrier between
// them: an answer to any copy is that request's answer.
//
// A barrier's answer is recognised by its start byte, its length byte with the
// complement, the header byte and the READ EEPROM echo; its length byte tells its data
// count, which differs from that of every READ EEPROM answer still due and of every
// other barrier still due. A barrier sent while earlier barriers are due may be
// answered after them: the answer of one barrier settles every answer due before it.
// Nothing here rests on the answer bytes after the echo. A processor that sent another
// length value would leave its barriers unrecognised: the exchange fails, nothing
// stale is taken.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace devicelink {

class LineBarrier {
public:
    // Data counts a barrier may have, and how many barriers may be due at once: a
    // processor that answers none of them is silent, and nothing more is sent.
    static constexpr uint8_t kFirstCount = 1;
    static constexpr uint8_t kLastCount = 40;
    static constexpr size_t kMaxBarriersDue = 24;
    // Where a barrier reads: near the end of the first program EEPROM, where no flow
    // reads, so that a barrier is never taken for one of the flows' reads.
    static constexpr uint16_t kBarrierAddress = 0xFFC0;

    // A copy of the request frame (as sent) went out and no answer was taken for it.
    void NoteUnanswered(std::span<const uint8_t> frame);
    // Answers may still come for copies that went out unanswered.
    bool Unsettled() const { return unsettled_; }
    // The request may go out without a barrier: nothing is due, or only the answers of
    // earlier copies of this very request.
    bool Admits(std::span<const uint8_t> frame) const;
    // Copies of this very request whose answers are due (0 for any other request).
    uint32_t CopiesDue(std::span<const uint8_t> frame) const;
    // Answers of that many due copies came glued to the one taken.
    void TakeCopies(uint32_t copies);

    // The data count of the next barrier: one that no answer still due has. Nothing
    // when kMaxBarriersDue barriers are due already.
    std::optional<uint8_t> NextBarrierCount() const;
    // The barrier's payload (READ EEPROM at 0xFFC0, count data bytes of filler).
    static std::vector<uint8_t> BarrierPayload(uint8_t count);
    // The longest barrier and the longest barrier answer have this many bytes.
    static size_t LongestFrame();
    // The barrier went out after the line was purged: bytes kept from before are gone.
    void NoteBarrierSent(uint8_t count);
    bool BarriersDue() const { return !barriers_.empty(); }
    // Bytes read while barriers are due. True once the answer of the last barrier sent
    // has come: everything due has come or never will, and the line is clear.
    bool Feed(std::span<const uint8_t> bytes);
    // The line was purged: bytes kept from before are gone.
    void NotePurge() { received_.clear(); }

    // Nothing due (the port is closed).
    void Clear();

private:
    bool unsettled_ = false;
    std::vector<uint8_t> lateFrame_;  // the request whose copies went out last without an answer
    uint32_t lateCopies_ = 0;         // copies of it whose answers are due
    std::vector<uint8_t> readCounts_; // data counts of the READ EEPROM requests with answers due
    std::vector<uint8_t> barriers_;   // data counts of the barriers due, oldest first
    std::vector<uint8_t> received_;   // bytes read since the last barrier went out
};

} // namespace devicelink
