#pragma once
// Fault plans for a program download against the simulated processor, built from
// the requests a clean run of the same download sent: each fault hits one request,
// named by its opcode, its first address and how many requests with both came
// before it, so it lands on the same request whatever the faults before it added.
#include "simulator/FaultPlan.h"
#include "simulator/ProcessorModel.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

// One EEPROM request of a download (a write or a read of its check), as sent.
struct DownloadRequest {
    uint8_t opcode = 0;
    uint16_t address = 0;
    uint8_t count = 0;
    bool operator==(const DownloadRequest&) const = default;
};

// The EEPROM writes and reads in a frame log, in order.
std::vector<DownloadRequest> DownloadRequestsIn(const std::vector<sim::FrameRecord>& frames);
// Only the writes.
std::vector<DownloadRequest> WritesOf(const std::vector<DownloadRequest>& requests);

// A rule with this action that hits the request at `index` of `requests` (and, with
// count > 1, as many of its copies); count 0: every copy from there on.
sim::FaultRule RuleForRequest(const std::vector<DownloadRequest>& requests, size_t index, sim::FaultAction action,
                              uint32_t value = 0, uint32_t count = 1);

// The polls a program waits for the answer of the request (its poll budget).
uint32_t AnswerWaitMs(const DownloadRequest& request, bool updater);

// The request at `late` answered `lateMs` after its wait is over (so that it is
// sent again and its answer comes while the copy waits), then the request after
// it lost: `lostCopies` times (0: for good).
std::vector<sim::FaultRule> LateThenLost(const std::vector<DownloadRequest>& requests, size_t late, uint32_t lateMs,
                                         uint32_t lostCopies);

// A seeded plan of one to four faults on the requests: which request, late (by 1 ms
// up to one and a half times its wait), several of its copies late (each by up to 20
// times its wait, maybe followed by the next request lost), lost (the request or its
// answer, one to three copies, or for good), or a write acknowledged and not stored
// (never on the second program EEPROM, which has no read request: such a fault
// cannot be seen there).
std::vector<sim::FaultRule> RandomFaultPlan(const std::vector<DownloadRequest>& requests, bool updater,
                                            std::mt19937& random);

// The plan in procsim's text form, one rule after another.
std::string DescribePlan(const std::vector<sim::FaultRule>& plan);
// procsim's options for the plan: --fault RULE for each rule.
std::vector<std::string> ProcsimFaultOptions(const std::vector<sim::FaultRule>& plan);

} // namespace testsupport
