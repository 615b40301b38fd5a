/*
 * Reads fault rules from text, writes them back as text, and decides which rule acts on a request.
 * ParseFaultRule cuts the text at ':' into an action with its values and then key=value filters,
 * and builds a rule that FaultPlan::Add appends to the plan. Match runs each request past the
 * rules in the order they were added and keeps a count per rule, so its result depends on the
 * requests seen before. The action table serves both directions, so a name parsed is also the name
 * described.
 */
#include "simulator/FaultPlan.h"

#include <charconv>
#include <sstream>

namespace sim {

namespace {

struct ActionName {
    FaultAction action;
    const char* name;
};

constexpr ActionName kActionNames[] = {
    {FaultAction::LoseRequest, "lose-request"},
    {FaultAction::LoseAnswer, "lose-answer"},
    {FaultAction::DelayAnswer, "delay"},
    {FaultAction::SplitAnswer, "split"},
    {FaultAction::ExtraBytes, "extra"},
    {FaultAction::ShortAnswer, "short"},
    {FaultAction::BadStartByte, "bad-start"},
    {FaultAction::BadComplement, "bad-complement"},
    {FaultAction::BadHeaderByte, "bad-header"},
    {FaultAction::WrongEcho, "wrong-echo"},
    {FaultAction::BadLengthValue, "bad-length"},
    {FaultAction::BadSum, "bad-sum"},
    {FaultAction::StrayBytes, "stray"},
    {FaultAction::Noise, "noise"},
    {FaultAction::RefuseWrite, "refuse-write"},
    {FaultAction::StopAnswering, "stop"},
    {FaultAction::PowerCycle, "power-cycle"},
};

// Gives at least one part, even for empty text, so callers may read part 0 unchecked. Empty parts
// are kept ("3,,4" gives three), which lets the number parser reject them. The parts are views
// into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// Accepts the text only if the digits run to its very end and fit 32 bits: "0x10" gives 16, while
// "12a", "-1", a bare "0x" and empty text give nothing.
std::optional<uint32_t> ParseNumber(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (status != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// A time in microseconds: "40ms", "500us" or a plain number of microseconds.
std::optional<uint32_t> ParseTime(std::string_view text)
{
    uint32_t scale = 1;
    if (text.ends_with("ms")) {
        scale = 1000;
        text.remove_suffix(2);
    } else if (text.ends_with("us")) {
        text.remove_suffix(2);
    }
    auto value = ParseNumber(text);
    // Checked by division because the product itself could wrap: "4294967ms" is the largest whole
    // number of milliseconds that fits.
    if (!value || *value > UINT32_MAX / scale)
        return std::nullopt;
    return *value * scale;
}

// Tells which of an action's values, counted from 0, may carry a time unit. In "split=4,40ms" the
// 4 is a byte count and the second value becomes 40000.
bool TakesTime(FaultAction action, int index)
{
    return action == FaultAction::DelayAnswer || (index == 1 && action == FaultAction::SplitAnswer) ||
           (index == 1 && action == FaultAction::StrayBytes);
}

bool Overlaps(const RequestFacts& request, std::pair<uint16_t, uint16_t> range)
{
    if (!request.address)
        return false;
    const uint32_t first = *request.address;
    // Computed in 32 bits so that a request near 0xFFFF does not wrap to low addresses. Length 0
    // counts as one address; address 0x0100 with length 16 ends at 0x010F and still touches a
    // range that starts there.
    const uint32_t last = first + (request.length > 0 ? request.length - 1u : 0u);
    return first <= range.second && last >= range.first;
}

} // namespace

const char* FaultActionName(FaultAction action)
{
    for (const auto& entry : kActionNames)
        if (entry.action == action)
            return entry.name;
    return "?";
}

// The counter starts at 0, and the position in the list is the rule's priority in Match.
void FaultPlan::Add(FaultRule rule) { rules_.push_back({std::move(rule), 0}); }

void FaultPlan::Clear() { rules_.clear(); }

std::vector<FaultRule> FaultPlan::Rules() const
{
    std::vector<FaultRule> rules;
    for (const Entry& entry : rules_)
        rules.push_back(entry.rule);
    return rules;
}

std::optional<FaultRule> FaultPlan::Match(const RequestFacts& request)
{
    std::optional<FaultRule> acting;
    for (Entry& entry : rules_) {
        const FaultRule& rule = entry.rule;
        if (!rule.opcodes.empty() && !rule.opcodes.contains(request.opcode))
            continue;
        if (rule.addresses && !Overlaps(request, *rule.addresses))
            continue;
        // A request without an address compares unequal to a set `at`, so it is passed over here
        // too.
        if (rule.at && request.address != rule.at)
            continue;
        // Only requests that pass the filters count, and the loop goes on after a rule has been
        // chosen: a later rule's count must advance even when an earlier one takes the request.
        const uint32_t occurrence = ++entry.seen;
        // Subtracting avoids an overflow of first + count, and the test before it keeps the
        // difference from going below zero. With first 3 and count 2, occurrences 3 and 4 give 0
        // and 1 and act; the fifth gives 2 and does not.
        const bool inWindow = occurrence >= rule.first && (rule.count == 0 || occurrence - rule.first < rule.count);
        if (inWindow && !acting)
            acting = rule;
    }
    return acting;
}

// Stops at the first thing it cannot read and returns no partial rule; `error` is left untouched
// on success. A repeated "op" adds to the set of opcodes, while for the other keys the last one
// wins.
std::optional<FaultRule> ParseFaultRule(std::string_view text, std::string* error)
{
    auto fail = [&](std::string message) -> std::optional<FaultRule> {
        if (error)
            *error = std::string(text) + ": " + message;
        return std::nullopt;
    };
    const auto fields = Split(text, ':');
    const auto head = Split(fields[0], '=');
    if (head.size() > 2)
        return fail("one '=' after the action");

    FaultRule rule;
    bool known = false;
    for (const auto& entry : kActionNames) {
        if (head[0] == entry.name) {
            rule.action = entry.action;
            known = true;
        }
    }
    if (!known)
        return fail("unknown action '" + std::string(head[0]) + "'");
    if (head.size() == 2) {
        const auto values = Split(head[1], ',');
        if (values.size() > 2)
            return fail("at most two values");
        for (size_t i = 0; i < values.size(); ++i) {
            auto value = TakesTime(rule.action, int(i)) ? ParseTime(values[i]) : ParseNumber(values[i]);
            if (!value)
                return fail("bad value '" + std::string(values[i]) + "'");
            (i == 0 ? rule.value : rule.value2) = *value;
        }
    }

    for (size_t i = 1; i < fields.size(); ++i) {
        const auto pair = Split(fields[i], '=');
        if (pair.size() != 2)
            return fail("expected key=value in '" + std::string(fields[i]) + "'");
        const std::string_view key = pair[0], value = pair[1];
        if (key == "op") {
            for (auto op : Split(value, ',')) {
                auto number = ParseNumber(op);
                if (!number || *number > 255)
                    return fail("bad opcode '" + std::string(op) + "'");
                rule.opcodes.insert(uint8_t(*number));
            }
        } else if (key == "from") {
            auto number = ParseNumber(value);
            if (!number || *number == 0)
                return fail("'from' counts from 1");
            rule.first = *number;
        } else if (key == "count") {
            // "all" is stored as 0, the value Match takes as no upper limit, so "count=0" means
            // the same.
            auto number = value == "all" ? std::optional<uint32_t>(0) : ParseNumber(value);
            if (!number)
                return fail("bad count");
            rule.count = *number;
        } else if (key == "addr") {
            const auto bounds = Split(value, '-');
            auto low = ParseNumber(bounds[0]);
            // A single address stands for a range of one: "addr=0x20" becomes 0x20 to 0x20.
            auto high = bounds.size() == 2 ? ParseNumber(bounds[1]) : low;
            if (bounds.size() > 2 || !low || !high || *low > 0xFFFF || *high > 0xFFFF || *low > *high)
                return fail("bad address range");
            rule.addresses = std::pair<uint16_t, uint16_t>(uint16_t(*low), uint16_t(*high));
        } else if (key == "at") {
            auto address = ParseNumber(value);
            if (!address || *address > 0xFFFF)
                return fail("bad address");
            rule.at = uint16_t(*address);
        } else {
            return fail("unknown key '" + std::string(key) + "'");
        }
    }
    return rule;
}

// Leaves out what equals the default and writes times as plain microseconds, so that
// ParseFaultRule can read its own rules back: "delay=40ms:op=11:count=all" becomes
// "delay=40000:op=11:count=all".
std::string DescribeFaultRule(const FaultRule& rule)
{
    std::ostringstream text;
    text << FaultActionName(rule.action);
    // A zero first value is still written when there is a second one, since the parser tells them
    // apart by position: 0 and 500 give "=0,500".
    if (rule.value || rule.value2)
        text << '=' << rule.value;
    if (rule.value2)
        text << ',' << rule.value2;
    if (!rule.opcodes.empty()) {
        text << ":op=";
        bool firstOp = true;
        for (uint8_t op : rule.opcodes) {
            // Without the cast the stream would print the opcode as a character. The set yields
            // the opcodes in ascending order, whatever order they were given in.
            text << (firstOp ? "" : ",") << unsigned(op);
            firstOp = false;
        }
    }
    if (rule.first != 1)
        text << ":from=" << rule.first;
    if (rule.count != 1)
        text << ":count=" << (rule.count == 0 ? std::string("all") : std::to_string(rule.count));
    if (rule.addresses)
        text << ":addr=" << rule.addresses->first << '-' << rule.addresses->second;
    if (rule.at)
        text << ":at=" << *rule.at;
    return text.str();
}

} // namespace sim
