// The updater with a processor that has gone silent when the run ends: after the
// handshake switched PC mode on (the user closes while the updater probes again), and
// after a finished download (the updater ends by itself). Each run ends at once,
// asks nothing, tries the closing requests last (PC mode off three times, then the way
// back to 19200), closes the device and ends with the status that says how it went.
#include "UpdaterBench.h"

#include "devicelink/core/LinkSequences.h"
#include "devicelink/flows/ExitStatus.h"
#include "simulator/FaultPlan.h"

#include <ostream>

using namespace updatertest;
using devicelink::ExitStatus;
using vcl::testing::ClickButton;

namespace {

constexpr uint8_t kIdentify = 8;
constexpr uint8_t kPcMode = 9;
constexpr uint8_t kSetBaudrate = 10;
constexpr uint8_t kProgrammingDone = 13;
// The closing requests of a silent processor take well under this much of the link's time.
constexpr uint64_t kClosingBoundMicros = 1'000'000;

struct SilentCase {
    const char* name;
    uint8_t silentFrom; // the processor stops answering at the first request with this opcode
    bool downloads;     // the file dialog comes, and the download finishes before the silence
    ExitStatus status;
    friend void PrintTo(const SilentCase& c, std::ostream* out) { *out << c.name; }
};

const SilentCase kCases[] = {
    {"SilentAfterPcModeOnTheUserCloses", kIdentify, false, ExitStatus::NoAnswer},
    {"SilentAfterAFinishedDownload", kProgrammingDone, true, ExitStatus::Done},
};

class UpdaterSilentAtClose : public UpdaterBench, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(UpdaterSilentAtClose, EndsAtOnceAsksNothingAndTriesTheClosingRequests)
{
    const SilentCase& c = GetParam();
    Start();
    sim::FaultRule silence;
    silence.action = sim::FaultAction::StopAnswering;
    silence.opcodes = {c.silentFrom};
    Model().Faults().Add(silence);
    const Bytes program = Pattern(300, 11);
    WriteFile(dir / "x.vq1", ProgramText(program));
    if (c.downloads) {
        ExpectFileChosen(0, (dir / "x.vq1").string());
        ExpectFinished();
    }

    ClickButton(*window->Button3);
    uint64_t closedAt = 0;
    if (c.downloads) {
        ASSERT_GT(TicksUntilClosed(), 0) << "the updater did not end by itself";
    } else {
        // The first tick: the probe and PC mode on are answered, the identification is not.
        Advance(uint64_t(timers.NextTickIn(window->Timer1)));
        ASSERT_EQ(FramesOf(kIdentify), 1u);
        ASSERT_FALSE(session->Closed());
        ASSERT_GE(timers.NextTickIn(window->Timer1), 0) << "the handshake stopped probing";
        closedAt = clock.NowMicros();
        window->Close();
        EXPECT_LT(clock.NowMicros() - closedAt, kClosingBoundMicros) << "closing took too long";
    }

    EXPECT_TRUE(session->Closed());
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(dialogs.Boxes().size(), c.downloads ? 1u : 0u) << "nobody is asked anything";
    EXPECT_FALSE(backend->IsOpen()) << "the device was not closed";
    EXPECT_EQ(int(session->ExitStatus()), int(c.status));

    // After the request the silence began at: PC mode off three times, then the way
    // back to 19200 once (one attempt per exchange), and nothing else.
    const std::vector<sim::FrameRecord>& log = Model().FrameLog();
    size_t first = 0;
    while (first < log.size() && log[first].opcode() != c.silentFrom)
        ++first;
    ASSERT_LT(first, log.size());
    std::vector<std::pair<uint8_t, uint8_t>> closing;
    for (size_t i = first + 1; i < log.size(); ++i)
        closing.emplace_back(log[i].opcode(), log[i].bytes.size() > 5 ? log[i].bytes[5] : 0);
    const std::vector<std::pair<uint8_t, uint8_t>> expected = {
        {kPcMode, 0}, {kPcMode, 0}, {kPcMode, 0}, {kSetBaudrate, devicelink::kSlowRateCodeEven}};
    EXPECT_EQ(closing, expected) << "the closing requests, last";
    if (c.downloads) {
        EXPECT_LT(log.back().micros - log[first].micros, kClosingBoundMicros) << "closing took too long";
        EXPECT_EQ(EepromBytes(sim::Eeprom::Program1, 240, program.size()), program);
        EXPECT_EQ(EepromBytes(sim::Eeprom::Program1, 12, 2), (Bytes{'B', '$'}));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, UpdaterSilentAtClose, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
