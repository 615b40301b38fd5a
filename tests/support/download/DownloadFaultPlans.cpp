/*
 * Turns a frame log into the list of EEPROM requests in it, and such a list into fault rules that
 * each name one request by opcode, address and occurrence number. RuleForRequest is the shared
 * base: the planners hand it an index, which means something only together with the list it was
 * taken from. RandomFaultPlan takes its choices from the caller's generator, so adding, removing
 * or reordering a draw changes the plan a given seed yields. DescribePlan and ProcsimFaultOptions
 * write a finished plan with the same rule formatter.
 */
#include "support/download/DownloadFaultPlans.h"

#include "devicelink/core/LineBarrier.h"

namespace testsupport {

namespace {
constexpr uint8_t kReadEeprom = 4;
constexpr uint8_t kReadController = 6;
constexpr uint8_t kWriteEeprom = 5;
constexpr uint8_t kWriteController = 7;
constexpr uint8_t kWriteSecondEeprom = 0x11;
// The request's fields are found from this offset: the address in bytes 5 and 6 of the frame, the
// count in byte 7.
constexpr size_t kPayload = 4;

bool IsEepromRequest(uint8_t opcode)
{
    return opcode == kReadEeprom || opcode == kReadController || opcode == kWriteEeprom ||
           opcode == kWriteController || opcode == kWriteSecondEeprom;
}
} // namespace

std::vector<DownloadRequest> DownloadRequestsIn(const std::vector<sim::FrameRecord>& frames)
{
    std::vector<DownloadRequest> requests;
    for (const sim::FrameRecord& frame : frames) {
        const std::vector<uint8_t>& b = frame.bytes;
        // At least 9 bytes are required, so the reads up to byte 7 stay in range; the size is
        // tested first, so a short frame is dropped before its opcode is asked for.
        if (b.size() < kPayload + 5 || !IsEepromRequest(frame.opcode()))
            continue;
        // High byte first: 0x01 and 0x2C give 0x012C, which is 300.
        const uint16_t address = uint16_t(b[kPayload + 1] << 8 | b[kPayload + 2]);
        // The link's own barriers (after a request went out unanswered) are not the download's.
        if (frame.opcode() == kReadEeprom && address == devicelink::LineBarrier::kBarrierAddress)
            continue;
        requests.push_back({frame.opcode(), address, b[kPayload + 3]});
    }
    return requests;
}

// Whatever is not one of the two reads counts as a write, which holds for lists from
// DownloadRequestsIn because it lets only the five EEPROM opcodes through.
std::vector<DownloadRequest> WritesOf(const std::vector<DownloadRequest>& requests)
{
    std::vector<DownloadRequest> writes;
    for (const DownloadRequest& request : requests)
        if (request.opcode != kReadEeprom && request.opcode != kReadController)
            writes.push_back(request);
    return writes;
}

// A rule's `first` is an occurrence number that starts at 1, so the earlier requests with the same
// opcode and address are counted and one is added. In a list A, B, A, A the index 3 has two
// earlier A and gives first = 3. An index past the end throws from at().
sim::FaultRule RuleForRequest(const std::vector<DownloadRequest>& requests, size_t index, sim::FaultAction action,
                              uint32_t value, uint32_t count)
{
    const DownloadRequest& target = requests.at(index);
    uint32_t before = 0;
    for (size_t i = 0; i < index; ++i)
        before += requests[i].opcode == target.opcode && requests[i].address == target.address ? 1 : 0;
    sim::FaultRule rule;
    rule.action = action;
    rule.value = value;
    rule.opcodes = {target.opcode};
    rule.at = target.address;
    rule.first = before + 1;
    rule.count = count;
    return rule;
}

uint32_t AnswerWaitMs(const DownloadRequest& request, bool updater)
{
    if (request.opcode == kReadEeprom || request.opcode == kReadController)
        return 300;
    // The updater waits once, the DSP tool three times as long. A write of 64 bytes to the
    // controller gives 64 + 15 = 79 or 237; to a program EEPROM the division drops the remainder,
    // 3 + 15 = 18 or 54.
    const uint32_t factor = updater ? 1 : 3;
    const uint32_t n = request.count;
    return factor * (request.opcode == kWriteController ? n + 15 : n / 20 + 15);
}

std::vector<sim::FaultRule> LateThenLost(const std::vector<DownloadRequest>& requests, size_t late, uint32_t lateMs,
                                         uint32_t lostCopies)
{
    std::vector<sim::FaultRule> plan{RuleForRequest(requests, late, sim::FaultAction::DelayAnswer, lateMs * 1000)};
    // When the late request is the last one there is nothing to lose, and the plan is the delay
    // alone.
    if (late + 1 < requests.size())
        plan.push_back(RuleForRequest(requests, late + 1, sim::FaultAction::LoseRequest, 0, lostCopies));
    return plan;
}

std::vector<sim::FaultRule> RandomFaultPlan(const std::vector<DownloadRequest>& requests, bool updater,
                                            std::mt19937& random)
{
    // Writes a read can see: a write to the second program EEPROM that the processor
    // acknowledges and does not keep cannot be seen, as that EEPROM has no read request.
    std::vector<size_t> visibleWrites;
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].opcode == kWriteEeprom || requests[i].opcode == kWriteController)
            visibleWrites.push_back(i);
    // `count` must be at least 1, as count - 1 would wrap around at zero; so `requests` must not
    // be empty, and visibleWrites is tested before it is used here.
    auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    std::vector<sim::FaultRule> plan;
    const int faults = std::uniform_int_distribution<int>(1, 4)(random);
    for (int f = 0; f < faults; ++f) {
        const size_t index = pick(requests.size());
        const uint32_t wait = AnswerWaitMs(requests[index], updater);
        // Twelve equal chances: three for one late answer, four for several late copies, two for a
        // lost request, one for a lost answer and two for a refused write.
        const int kind = std::uniform_int_distribution<int>(0, 11)(random);
        if (kind < 3) {
            // With a wait of 18 the delay is 1 to 27 ms, so the answer may come within the wait or
            // after it.
            const uint32_t lateMs = std::uniform_int_distribution<uint32_t>(1, wait + wait / 2)(random);
            plan.push_back(RuleForRequest(requests, index, sim::FaultAction::DelayAnswer, lateMs * 1000));
        } else if (kind < 7) {
            // Several copies of the request answered late, each by up to 20 times its
            // wait, and maybe the next request lost.
            const uint32_t copies = std::uniform_int_distribution<uint32_t>(2, 4)(random);
            for (uint32_t copy = 0; copy < copies; ++copy) {
                const uint32_t lateMs = std::uniform_int_distribution<uint32_t>(1, 20 * wait)(random);
                // Each copy needs a rule of its own because its delay is drawn separately; moving
                // `first` on by the copy's number makes three rules from occurrence 1 hit
                // occurrences 1, 2 and 3.
                sim::FaultRule rule = RuleForRequest(requests, index, sim::FaultAction::DelayAnswer, lateMs * 1000);
                rule.first += copy;
                plan.push_back(rule);
            }
            if (kind < 5 && index + 1 < requests.size())
                plan.push_back(RuleForRequest(requests, index + 1, sim::FaultAction::LoseRequest, 0,
                                              std::uniform_int_distribution<uint32_t>(0, 3)(random)));
        } else if (kind < 10) {
            const sim::FaultAction action = kind < 9 ? sim::FaultAction::LoseRequest : sim::FaultAction::LoseAnswer;
            // One to three copies, or every copy from there on (count 0).
            const uint32_t copies = std::uniform_int_distribution<uint32_t>(0, 3)(random);
            plan.push_back(RuleForRequest(requests, index, action, 0, copies));
        } else if (!visibleWrites.empty()) {
            // A write acknowledged and not stored, once or on its next copies too.
            const uint32_t copies = std::uniform_int_distribution<uint32_t>(1, 3)(random);
            // The target is drawn anew among the visible writes, not taken from `index`. Without
            // visible writes this fault is skipped, so a plan can hold fewer rules than `faults`,
            // even none.
            plan.push_back(RuleForRequest(requests, visibleWrites[pick(visibleWrites.size())],
                                          sim::FaultAction::RefuseWrite, 0, copies));
        }
    }
    return plan;
}

std::string DescribePlan(const std::vector<sim::FaultRule>& plan)
{
    std::string text;
    for (const sim::FaultRule& rule : plan) {
        if (!text.empty())
            text += ' ';
        text += sim::DescribeFaultRule(rule);
    }
    if (text.empty())
        return "(no fault)";
    return text;
}

std::vector<std::string> ProcsimFaultOptions(const std::vector<sim::FaultRule>& plan)
{
    std::vector<std::string> options;
    for (const sim::FaultRule& rule : plan) {
        options.push_back("--fault");
        options.push_back(sim::DescribeFaultRule(rule));
    }
    return options;
}

} // namespace testsupport
