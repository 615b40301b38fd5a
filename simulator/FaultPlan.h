#pragma once
// Faults the simulated processor injects, each chosen by the requests it
// applies to. A rule counts the requests that match its opcodes and addresses
// and acts on the `first`-th to the (`first` + `count` - 1)-th of them; the
// first rule in the plan that acts on a request decides its fault.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class FaultAction {
    LoseRequest,    // not carried out, not answered
    LoseAnswer,     // carried out, not answered
    DelayAnswer,    // answered `value` microseconds late
    SplitAnswer,    // first `value` bytes, a gap of `value2` microseconds, then the rest
    ExtraBytes,     // `value` bytes more after the answer
    ShortAnswer,    // the last `value` bytes of the answer missing
    BadStartByte,   // 0x43 replaced
    BadComplement,  // byte 2 no longer the complement of the length byte
    BadHeaderByte,  // byte 3 not 0x01
    WrongEcho,      // payload does not start with the request's opcode
    BadLengthValue, // another length value, its complement consistent (the PC accepts it)
    BadSum,         // wrong sum byte (the PC accepts it)
    StrayBytes,     // `value` unsolicited bytes, `value2` microseconds after the answer (or the request)
    Noise,          // `value` random bytes hit the processor's receiver right after the request
    RefuseWrite,    // an EEPROM or DSP write acknowledged but not stored
    StopAnswering,  // from this request on nothing is answered, until a power cycle
    PowerCycle,     // the processor restarts on this request (19200 baud, PC mode off)
};

struct FaultRule {
    FaultAction action = FaultAction::LoseAnswer;
    uint32_t value = 0;
    uint32_t value2 = 0;
    std::set<uint8_t> opcodes; // empty: every request
    uint32_t first = 1;        // 1: from the first matching request
    uint32_t count = 1;        // 0: every matching request from `first` on
    // Only requests that touch this address range (inclusive): EEPROM byte
    // addresses, DSP word addresses. Requests without an address never match.
    std::optional<std::pair<uint16_t, uint16_t>> addresses;
    // Only requests whose first address is this one (one write among the writes that
    // overlap it, such as a directory entry inside the header written before it).
    std::optional<uint16_t> at;
};

// What a request looks like to the fault plan.
struct RequestFacts {
    uint8_t opcode = 0;
    std::optional<uint16_t> address; // first EEPROM byte or DSP word
    uint16_t length = 0;             // EEPROM bytes touched (0: a DSP word address)
};

class FaultPlan {
public:
    void Add(FaultRule rule);
    void Clear();
    bool Empty() const { return rules_.empty(); }
    std::vector<FaultRule> Rules() const;

    // Counts the request against every rule and returns the rule that acts on it.
    std::optional<FaultRule> Match(const RequestFacts& request);

private:
    struct Entry {
        FaultRule rule;
        uint32_t seen = 0;
    };
    std::vector<Entry> rules_;
};

// Text form, for procsim and for tables of test cases:
//   ACTION[=VALUE[,VALUE2]][:op=OP[,OP...]][:from=N][:count=N|all][:addr=LO-HI][:at=ADDR]
// ACTION is the kebab-case name ("lose-answer", "delay", "split", "extra",
// "short", "bad-start", "bad-complement", "bad-header", "wrong-echo",
// "bad-length", "bad-sum", "stray", "noise", "refuse-write", "stop",
// "power-cycle", "lose-request"); times take "us" or "ms" (plain: us);
// numbers may be hexadecimal with 0x. Returns nothing and sets `error` on a
// text it cannot read.
std::optional<FaultRule> ParseFaultRule(std::string_view text, std::string* error = nullptr);
std::string DescribeFaultRule(const FaultRule& rule);
const char* FaultActionName(FaultAction action);

} // namespace sim
