// The program download of both programs on seeded random fault plans (which
// request, late or lost, how late; several copies of one request late by up to 20
// times its wait, then the next request lost; writes acknowledged and not stored),
// in-process: whatever happens, a download that says it finished leaves every byte as
// the same download without faults does, and one that says it failed leaves no bank
// signed that does not hold its own download. Writes to the second program EEPROM are
// never refused by a plan: that EEPROM has no read request, so a write the processor
// acknowledges there and does not keep cannot be seen by any download.
//
// The suite runs kSuitePlans plans. VELTRONA_FAULT_PLAN_MINUTES=M runs plans for M
// minutes instead (the long run the README names) and prints how many;
// VELTRONA_FAULT_PLAN_SEED=S starts at seed S (a failure names its seed).
#include "support/TemporaryFolder.h"
#include "support/download/DownloadRuns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace testsupport;

namespace {

constexpr uint32_t kSuitePlans = 300;

uint32_t FromEnvironment(const char* name, uint32_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? uint32_t(std::strtoul(value, nullptr, 10)) : fallback;
}

TEST(RandomDownloadFaults, NoFailureReadsAsSuccessAndNoBankIsSignedOverAnotherProgram)
{
    const std::vector<DownloadScenario> scenarios = AllDownloadScenarios();
    const uint32_t minutes = FromEnvironment("VELTRONA_FAULT_PLAN_MINUTES", 0);
    const uint32_t firstSeed = FromEnvironment("VELTRONA_FAULT_PLAN_SEED", 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(minutes);
    TemporaryFolder folder{"random-download-faults"};
    uint32_t plans = 0, finished = 0;
    for (uint32_t seed = firstSeed;; ++seed) {
        if (minutes == 0 ? plans == kSuitePlans : std::chrono::steady_clock::now() >= end)
            break;
        const DownloadScenario& scenario = scenarios[seed % scenarios.size()];
        const DownloadBaseline& baseline = BaselineOf(scenario);
        std::mt19937 random(seed);
        const std::vector<sim::FaultRule> plan =
            RandomFaultPlan(baseline.requests, scenario.program == DownloadProgram::Updater, random);
        WriteDownloadFiles(NewProgramFiles(scenario), folder.Path());
        const DownloadRunResult run = RunDownloadInProcess(scenario, baseline.before, plan, folder.Path());
        const std::string problem =
            CheckDownloadOutcome(run.finished, scenario.twoFiles, baseline.before, baseline.clean, run.memories);
        const bool oneOutcome = run.boxes.size() == 1 && run.finished != run.failedBox;
        ++plans;
        finished += run.finished ? 1 : 0;
        // Request 13 goes out after every run; its copies count as one (it is sent again
        // while the line is not clear of late answers).
        if (!problem.empty() || !oneOutcome || run.exitStatus != (run.finished ? 0 : 1) || run.request13 == 0 ||
            run.violations != 0) {
            ADD_FAILURE() << "seed " << seed << ", " << scenario.Name() << ", plan " << DescribePlan(plan) << ": "
                          << (problem.empty() ? "" : problem + "; ") << run.boxes.size() << " boxes"
                          << (run.boxes.empty() ? "" : " (" + run.boxes.back() + ")") << ", exit "
                          << run.exitStatus << ", request 13 sent " << run.request13 << " times, "
                          << run.violations << " violations";
            if (minutes == 0)
                break;
        }
    }
    std::printf("random fault plans: %u run (seeds %u to %u), %u finished, %u failed\n", plans, firstSeed,
                firstSeed + plans - 1, finished, plans - finished);
}

} // namespace
