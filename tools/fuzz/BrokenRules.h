#pragma once
// The rules a fuzz target checks, collected rather than aborting at the first
// one, so that the replay tests can name every rule an input broke. The
// libFuzzer entry points still abort when any rule broke: that is what makes
// libFuzzer keep the input. Header-only: the fuzz build scripts compile the
// target's one source file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzcheck {

class BrokenRules {
public:
    // Said before each rule recorded from now on ("full description: ").
    void SetContext(std::string context) { context_ = std::move(context); }

    // Records `rule` when it does not hold; returns whether it holds, so that
    // checks that depend on it can be skipped.
    bool Require(bool holds, std::string_view rule)
    {
        if (!holds)
            broken_.push_back(context_ + std::string(rule));
        return holds;
    }

    const std::vector<std::string>& List() const { return broken_; }

private:
    std::string context_;
    std::vector<std::string> broken_;
};

// For LLVMFuzzerTestOneInput: prints each broken rule and aborts if there is one.
inline void AbortIfAnyBroken(const std::vector<std::string>& broken, const char* target)
{
    for (const std::string& rule : broken)
        std::fprintf(stderr, "%s: %s\n", target, rule.c_str());
    if (!broken.empty())
        std::abort();
}

} // namespace fuzzcheck
