// The updater's exit status, one row per way a run can end: only a run that
// programmed what was asked (or that was closed before anything was asked) ends
// with 0; every other run says why with its own status.
#include "UpdaterBench.h"

#include "devicelink/flows/ExitStatus.h"
#include "simulator/FaultPlan.h"

#include <functional>
#include <optional>
#include <ostream>

using namespace updatertest;
using devicelink::ExitStatus;
using vcl::testing::ClickButton;

namespace {

struct ExitCase {
    const char* name;
    bool attached;
    uint8_t stateByte;
    std::optional<sim::FaultAction> writeFault; // what happens to every program EEPROM write
    bool pressUpdate;
    bool processorSilent;                       // SET BAUDRATE is never answered: the user closes
    std::optional<std::string> chosen;          // relative to the folder; nothing: dialog cancelled
    std::string box;                            // "caption|text", {file} for the chosen path; empty: none
    ExitStatus status;
    friend void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }
};

const std::string kFinishedBox =
    std::string(devicelink::kProgrammingFinishedCaption) + "|" + std::string(devicelink::kProgrammingFinishedText);
const std::string kFailedBox = "Error|" + std::string(updater::kProgrammingFailedPrefix) + "{file}" +
                               std::string(updater::kProgrammingFailedSuffix);

const ExitCase kCases[] = {
    {"ClosedBeforeAnything", true, 0, std::nullopt, false, false, std::nullopt, "", ExitStatus::Done},
    {"Programmed", true, 0, std::nullopt, true, false, "x.vq1", kFinishedBox, ExitStatus::Done},
    {"NoDevice", false, 0, std::nullopt, true, false, std::nullopt, "|Can't find DSP-Interface !", ExitStatus::NoDevice},
    {"StateByte3", true, 3, std::nullopt, true, false, std::nullopt, "", ExitStatus::NotAllowed},
    {"DialogCancelled", true, 0, std::nullopt, true, false, std::nullopt, "", ExitStatus::Cancelled},
    {"FileMissing", true, 0, std::nullopt, true, false, "gone.vq1", "Error| VQ-Update file: '{file}' not found !",
     ExitStatus::Failed},
    {"WriteLost", true, 0, sim::FaultAction::LoseAnswer, true, false, "x.vq1", kFailedBox, ExitStatus::Failed},
    {"ClosedWhileProbing", true, 0, std::nullopt, true, true, std::nullopt, "", ExitStatus::NoAnswer},
};

class UpdaterExitStatus : public UpdaterBench, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(UpdaterExitStatus, SaysHowTheRunEnded)
{
    const ExitCase& c = GetParam();
    sim::ProcessorConfig config = testsupport::ProcessorAt19200();
    config.stateScript = {c.stateByte};
    Start(config, c.attached);
    WriteFile(dir / "x.vq1", ProgramText(Pattern(300, 5)));
    if (c.writeFault) {
        sim::FaultRule rule;
        rule.action = *c.writeFault;
        rule.opcodes = {5};
        rule.count = 0;
        Model().Faults().Add(rule);
    }
    if (c.processorSilent)
        Model().StopAnswering();
    const bool dialogShown = c.attached && c.stateByte != 3 && !c.processorSilent && c.pressUpdate;
    if (dialogShown)
        ExpectVq1Choice(c.chosen);
    ExpectBoxNamingChoice(c.box, c.chosen);
    if (c.pressUpdate) {
        ClickButton(*window->Button3);
        if (c.processorSilent)
            Advance(1000);
        else
            TicksUntilClosed();
    }
    if (!session->Closed())
        window->Close();
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(int(session->ExitStatus()), int(c.status));
}

INSTANTIATE_TEST_SUITE_P(Runs, UpdaterExitStatus, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
