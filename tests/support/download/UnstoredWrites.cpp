/*
 * Picks the write requests whose loss would show in the memories, and judges the memories after
 * one of them was lost. The opcode alone decides whether a request is a write, which EEPROM it
 * goes to and whether it can be read back. UnstoredWritePlaces drops the writes that change
 * nothing and samples positions from the rest; CheckUnstoredWriteOutcome then takes one of two
 * checks, by CanBeReadBack.
 */
#include "support/download/UnstoredWrites.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace testsupport {

namespace {
constexpr uint8_t kWriteEeprom = 5;
constexpr uint8_t kWriteController = 7;
constexpr uint8_t kWriteSecondEeprom = 0x11;
} // namespace

bool IsDownloadWrite(const DownloadRequest& request)
{
    return request.opcode == kWriteEeprom || request.opcode == kWriteController ||
           request.opcode == kWriteSecondEeprom;
}

bool CanBeReadBack(const DownloadRequest& write)
{
    return write.opcode != kWriteSecondEeprom;
}

// An opcode that is neither of the two tested gives Program1, so the request must be one that
// IsDownloadWrite accepts.
sim::Eeprom EepromWrittenBy(const DownloadRequest& write)
{
    return write.opcode == kWriteSecondEeprom ? sim::Eeprom::Program2
           : write.opcode == kWriteController ? sim::Eeprom::Controller
                                              : sim::Eeprom::Program1;
}

std::string DescribeRequest(const DownloadRequest& request)
{
    char text[48];
    std::snprintf(text, sizeof text, "op 0x%02X @0x%04X n %u", unsigned(request.opcode), unsigned(request.address),
                  unsigned(request.count));
    return text;
}

static std::vector<uint8_t> BytesOf(const EepromImages& images, const DownloadRequest& write)
{
    const std::vector<uint8_t>& eeprom = images.Of(EepromWrittenBy(write));
    // The end is cut to the image: address 0x7FF0 with count 32 in an image of 0x8000 bytes gives
    // 16 bytes. The start is not cut, so the address must lie within the image.
    const size_t end = std::min(eeprom.size(), size_t(write.address) + write.count);
    return std::vector<uint8_t>(eeprom.begin() + write.address, eeprom.begin() + long(end));
}

std::vector<size_t> UnstoredWritePlaces(const std::vector<DownloadRequest>& requests, const EepromImages& before,
                                        const EepromImages& clean)
{
    std::vector<size_t> writes;
    std::vector<size_t> second;
    size_t lastBeforeRead = 0;
    bool readSeen = false;
    for (size_t i = 0; i < requests.size(); ++i) {
        if (IsDownloadWrite(requests[i])) {
            if (BytesOf(before, requests[i]) == BytesOf(clean, requests[i]))
                continue;
            writes.push_back(i);
            if (!CanBeReadBack(requests[i]))
                second.push_back(i);
        } else if (!readSeen && !writes.empty()) {
            // Any request that is not a download write counts as the read here. Those that come
            // before the first changing write are passed over, since there is no write to hit yet.
            readSeen = true;
            lastBeforeRead = writes.back();
        }
    }
    if (writes.empty())
        return {};
    // With 9 writes these are entries 0, 3, 6 and 8; with a single write all four are the same
    // index. The set drops such duplicates and keeps the indices ascending.
    std::set<size_t> places{writes.front(), writes[writes.size() / 3], writes[writes.size() * 2 / 3], writes.back()};
    if (readSeen)
        places.insert(lastBeforeRead);
    if (!second.empty())
        places.insert({second.front(), second[second.size() / 2], second.back()});
    return {places.begin(), places.end()};
}

std::string CheckUnstoredWriteOutcome(const DownloadRequest& write, bool twoFileMode, const EepromImages& before,
                                      const EepromImages& clean, const EepromImages& after)
{
    if (CanBeReadBack(write))
        return CheckDownloadOutcome(false, twoFileMode, before, clean, after);
    for (sim::Eeprom readable : {sim::Eeprom::Program1, sim::Eeprom::Controller})
        if (after.Of(readable) != clean.Of(readable))
            return "an EEPROM the link reads back differs from the download without faults";
    const std::vector<uint8_t>& written = after.Of(EepromWrittenBy(write));
    const std::vector<uint8_t>& expected = clean.Of(EepromWrittenBy(write));
    // The loop runs over the length of `written`, so both images must have the same size.
    for (size_t i = 0; i < written.size(); ++i) {
        const bool inRange = i >= write.address && i < size_t(write.address) + write.count;
        if (!inRange && written[i] != expected[i])
            return "a byte outside the write that was not kept differs from the download without faults";
    }
    return {};
}

} // namespace testsupport
