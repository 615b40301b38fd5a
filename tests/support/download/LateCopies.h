#pragma once
// Fault plans of late copies: a request whose first copy is answered after its wait
// (so that it goes out again) and whose second copy is answered later still, a
// multiple of its wait, followed by lost requests. An answer that comes that late
// must be taken by no other request, whichever request is waiting when it arrives.
#include "devicelink/core/DeviceLink.h"
#include "support/download/DownloadFaultPlans.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// How much later than its wait the second copy is answered: 1, 2, 5 and 20 times it.
inline constexpr uint32_t kLateCopyMultiples[] = {1, 2, 5, 20};

// An answer late by up to twice its wait comes while every flow still sends again:
// the run must end as the same run without faults. A later one may outlast a flow's
// attempts; then the flow must fail as it fails with a silent processor.
inline bool MustSucceed(uint32_t multiple) { return multiple <= 2; }

// The time in ms a program waits for the request's answer with this link profile,
// from the link's own poll counts (a read's pause included).
uint32_t ExchangeWaitMs(const DownloadRequest& request, const devicelink::LinkProfile& profile);

// Which requests are lost after the late ones.
enum class LostAfter {
    Next,          // the request after the late one, once
    EachFollowing, // every later request of the list, each once, so that the late answer
                   // meets a lost copy however late it comes
};

// The request at `late` answered first `waitMs` + 1 ms late and then, on its second
// copy, `multiple` × `waitMs` + 1 ms late; then the requests after it lost once.
std::vector<sim::FaultRule> LateCopiesThenLost(const std::vector<DownloadRequest>& requests, size_t late,
                                               uint32_t waitMs, uint32_t multiple, LostAfter lost);

std::string LostAfterName(LostAfter lost);

// The write before the first directory entry of the second program EEPROM answered
// 20 ms late, then 35 ms late on its second copy; the directory entry lost once.
std::vector<sim::FaultRule> LateBeforeTheFirstDirectoryEntry(const std::vector<DownloadRequest>& requests);

} // namespace testsupport
