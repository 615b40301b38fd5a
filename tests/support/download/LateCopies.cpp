/*
 * Builds fault plans in which one request is answered late twice and requests after it are lost.
 * The rules come from RuleForRequest, whose occurrence numbers hold for a run without extra
 * copies, so they are moved on where these faults cause repeats. ExchangeWaitMs gives the wait
 * that LateCopiesThenLost takes as waitMs.
 */
#include "support/download/LateCopies.h"

#include "platform/win/Clock.h"

#include <algorithm>

namespace testsupport {

namespace {
constexpr uint8_t kReadEeprom = 4;
constexpr uint8_t kReadController = 6;
constexpr uint8_t kWriteController = 7;
constexpr uint8_t kWriteSecondEeprom = 0x11;
} // namespace

uint32_t ExchangeWaitMs(const DownloadRequest& request, const devicelink::LinkProfile& profile)
{
    if (request.opcode == kReadEeprom || request.opcode == kReadController)
        return devicelink::kEepromReadPauseMs + devicelink::kEepromReadPolls;
    const devicelink::EepromKind kind = request.opcode == kWriteController  ? devicelink::EepromKind::Controller
                                        : request.opcode == kWriteSecondEeprom ? devicelink::EepromKind::SecondProgram
                                                                               : devicelink::EepromKind::Program;
    // The link is never opened; it is made only to ask the profile's poll count, and the clock is
    // there because its constructor needs one.
    win::VirtualClock clock;
    const devicelink::DeviceLink link{clock, profile};
    return link.EepromWritePolls(kind, request.count);
}

std::vector<sim::FaultRule> LateCopiesThenLost(const std::vector<DownloadRequest>& requests, size_t late,
                                               uint32_t waitMs, uint32_t multiple, LostAfter lost)
{
    // One millisecond past the wait, in microseconds: waitMs 18 with multiple 3 delays the first
    // answer by 19,000 and the second by 55,000.
    sim::FaultRule first = RuleForRequest(requests, late, sim::FaultAction::DelayAnswer, (waitMs + 1) * 1000);
    sim::FaultRule second = first;
    second.first += 1;
    second.value = (multiple * waitMs + 1) * 1000;
    std::vector<sim::FaultRule> plan{first, second};
    // For Next the loop covers late + 1 alone, and nothing when the late request is the last.
    const size_t end = lost == LostAfter::Next ? std::min(late + 2, requests.size()) : requests.size();
    for (size_t i = late + 1; i < end; ++i) {
        // A rule counts the requests with its opcode and address: the extra copies of
        // the same request before this one (the late one's second, the lost ones') too.
        sim::FaultRule rule = RuleForRequest(requests, i, sim::FaultAction::LoseRequest, 0, 1);
        // If the request right after the late one has the same opcode and address, RuleForRequest
        // gives it occurrence 2, but that is now the late one's repeat, so it becomes 3.
        for (size_t before = late; before < i; ++before)
            if (requests[before].opcode == requests[i].opcode && requests[before].address == requests[i].address)
                rule.first += 1;
        plan.push_back(rule);
    }
    return plan;
}

std::vector<sim::FaultRule> LateBeforeTheFirstDirectoryEntry(const std::vector<DownloadRequest>& requests)
{
    constexpr uint16_t kFirstDirectoryEntry = 14;
    const auto entry = std::find(requests.begin(), requests.end(),
                                 DownloadRequest{kWriteSecondEeprom, kFirstDirectoryEntry, 4});
    // Without such a write of exactly 4 bytes, or with no request before it to delay, the plan is
    // empty and no fault is set.
    if (entry == requests.begin() || entry == requests.end())
        return {};
    const size_t late = size_t(entry - requests.begin()) - 1;
    sim::FaultRule first = RuleForRequest(requests, late, sim::FaultAction::DelayAnswer, 20'000);
    sim::FaultRule second = first;
    second.first += 1;
    second.value = 35'000;
    // late + 1 is the directory entry's own write, lost once.
    return {first, second, RuleForRequest(requests, late + 1, sim::FaultAction::LoseRequest, 0, 1)};
}

std::string LostAfterName(LostAfter lost)
{
    return lost == LostAfter::Next ? "ThenTheNextLost" : "ThenEachFollowingLost";
}

} // namespace testsupport
