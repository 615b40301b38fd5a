// Updates that fail, in-process against the simulated processor: every way out
// ends the program without a hang, says what went wrong, never claims a finished
// programming after a failure, and sends requests 11 and 13 only where they belong.
#include "UpdaterBench.h"

#include "simulator/FaultPlan.h"

#include <functional>
#include <optional>
#include <ostream>

using namespace updatertest;
using sim::Eeprom;
using sim::FaultAction;
using sim::FaultRule;
using vcl::testing::ClickButton;

namespace {

constexpr uint8_t kWriteProgramEeprom = 5;
constexpr uint8_t kIdentify = 8;

struct FailureCase {
    const char* name;
    bool attached;
    uint8_t stateByte;
    std::vector<FaultRule> faults;
    // The file the dialog returns (relative to the test's folder); nothing: cancelled;
    // empty string: the dialog is never shown.
    std::optional<std::string> chosen;
    // The one box the user is shown, "caption|text" with {file} for the chosen path; empty: none.
    std::string box;
    updater::UpdateOutcome outcome;
    size_t request13;
    size_t pcModeOff;
    // Program EEPROM write frames the processor saw (-1: not looked at).
    int programWriteFrames = -1;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

FaultRule LoseEvery(FaultAction action, uint8_t opcode)
{
    FaultRule rule;
    rule.action = action;
    rule.opcodes = {opcode};
    rule.count = 0;
    return rule;
}

FaultRule GoSilentAt(uint8_t opcode, uint32_t first)
{
    FaultRule rule;
    rule.action = FaultAction::StopAnswering;
    rule.opcodes = {opcode};
    rule.first = first;
    return rule;
}

const std::string kFailedBox = "Error|" + std::string(updater::kProgrammingFailedPrefix) + "{file}" +
                               std::string(updater::kProgrammingFailedSuffix);

const FailureCase kCases[] = {
    {"NoDevice", false, 0, {}, std::string(), "|Can't find DSP-Interface !", updater::UpdateOutcome::None, 0, 0},
    {"StateByte3", true, 3, {}, std::string(), "", updater::UpdateOutcome::None, 0, 6},
    {"DialogCancelled", true, 0, {}, std::nullopt, "", updater::UpdateOutcome::Cancelled, 0, 3},
    {"FileMissing", true, 0, {}, "gone.vq1", "Error| VQ-Update file: '{file}' not found !", updater::UpdateOutcome::Missing, 1, 3},
    {"WriteRefused", true, 0, {LoseEvery(FaultAction::LoseAnswer, kWriteProgramEeprom)}, "x.vq1", kFailedBox,
     updater::UpdateOutcome::WriteFailed, 1, 3, 3},
    {"SilentHalfWay", true, 0, {GoSilentAt(kWriteProgramEeprom, 3)}, "x.vq1", kFailedBox,
     updater::UpdateOutcome::WriteFailed, 1, 3},
};

class UpdateFailure : public UpdaterBench, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UpdateFailure, EndsTheProgramAndSaysWhatWentWrong)
{
    const FailureCase& c = GetParam();
    sim::ProcessorConfig config = testsupport::ProcessorAt19200();
    config.stateScript = {c.stateByte};
    Start(config, c.attached);
    for (const FaultRule& rule : c.faults)
        Model().Faults().Add(rule);
    WriteFile(dir / "x.vq1", ProgramText(Pattern(600, 3)));

    if (!c.chosen || !c.chosen->empty())
        ExpectVq1Choice(c.chosen);
    const std::string box = ExpectBoxNamingChoice(c.box, c.chosen);
    ClickButton(*window->Button3);
    TicksUntilClosed();

    EXPECT_TRUE(session->Closed()) << "the stop sequence did not run";
    EXPECT_TRUE(app->Terminated()) << "the program did not end";
    EXPECT_TRUE(dialogs.AllAnswered()) << "the file dialog or the message did not come";
    EXPECT_EQ(dialogs.Boxes().size(), box.empty() ? 0u : 1u) << "one message for the user at most";
    EXPECT_EQ(session->Outcome(), c.outcome);
    if (!c.attached) {
        EXPECT_FALSE(window->Button3->isVisible());
        EXPECT_FALSE(window->Button4->isVisible());
        EXPECT_FALSE(window->Timer3.Enabled());
        return;
    }
    EXPECT_EQ(FramesOf(11), 0u) << "request 11 follows only a finished programming";
    EXPECT_EQ(FramesOf(13), c.request13);
    EXPECT_EQ(FramesOf(9, 0), c.pcModeOff);
    EXPECT_FALSE(backend->IsOpen()) << "the device was not closed";
    if (c.outcome == updater::UpdateOutcome::WriteFailed) {
        EXPECT_EQ(session->FailedDownloads(), 1);
        if (c.programWriteFrames >= 0) {
            EXPECT_EQ(FramesOf(kWriteProgramEeprom), size_t(c.programWriteFrames))
                << "a refused write gets three exchanges, and nothing is written after it";
        }
        EXPECT_NE(EepromBytes(Eeprom::Program1, 12, 2), (Bytes{'B', '$'})) << "a bank left half-written is signed";
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, UpdateFailure, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class UpdateProbing : public UpdaterBench {};

// A processor that never answers SET BAUDRATE is probed every 100 ms through the PC's
// rates until the user closes the window; closing runs the stop sequence.
TEST_F(UpdateProbing, ProbesThroughTheRatesUntilTheWindowIsClosed)
{
    Start();
    Model().Faults().Add(LoseEvery(FaultAction::LoseRequest, 10));
    ClickButton(*window->Button3);
    std::vector<uint32_t> rates;
    for (int tick = 0; tick < 7; ++tick) {
        const int64_t next = timers.NextTickIn(window->Timer1);
        ASSERT_GE(next, 0) << "Timer1 stopped probing at tick " << tick;
        EXPECT_EQ(next, tick == 0 ? 200 : 100);
        Advance(uint64_t(next));
        rates.push_back(backend->PcRate());
    }
    EXPECT_EQ(rates, (std::vector<uint32_t>{19200, 230400, 19200, 250000, 19200, 230400, 19200}))
        << "the rate the PC probes at after each failed probe";
    EXPECT_FALSE(session->Closed());
    EXPECT_TRUE(dialogs.FileDialogs().empty());

    window->Close();
    EXPECT_TRUE(session->Closed());
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(FramesOf(9, 0), 3u);
    EXPECT_EQ(FramesOf(13), 0u);
    EXPECT_FALSE(backend->IsOpen());
}

// A failed identification programs nothing blind: the handshake probes again and the
// update goes on once the processor has been identified.
TEST_F(UpdateProbing, AFailedIdentificationProbesAgainInsteadOfProgramming)
{
    Start();
    FaultRule lostIdentification;
    lostIdentification.action = FaultAction::LoseAnswer;
    lostIdentification.opcodes = {kIdentify};
    lostIdentification.count = 2;
    Model().Faults().Add(lostIdentification);
    WriteFile(dir / "x.vq1", ProgramText(Pattern(200, 9)));
    ExpectFileChosen(0, (dir / "x.vq1").string());
    ExpectFinished();
    ClickButton(*window->Button3);
    ASSERT_GT(TicksUntilClosed(), 0);
    EXPECT_EQ(FramesOf(kIdentify), 3u);
    EXPECT_EQ(session->Outcome(), updater::UpdateOutcome::Programmed);
    EXPECT_EQ(EepromBytes(Eeprom::Program1, 240, 200), Pattern(200, 9));
}

} // namespace
