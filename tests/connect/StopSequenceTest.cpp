// The stop sequence: what it sends on each path, what it asks, and that it talks
// to the processor at most once.
#include "ConnectBench.h"

#include "devicelink/core/TransferQueue.h"

#include <chrono>
#include <thread>

using namespace connecttest;

namespace {

class StopSequence : public ConnectBench {
protected:
    void ConnectAndHandOver(sim::ProcessorConfig config = ProcessorAt19200())
    {
        Start(config);
        PressConnect();
        ASSERT_GT(TicksUntilHandOver(), 0);
        framesAtHandOver = FrameCount();
    }
    size_t framesAtHandOver = 0;
};

struct BaudCodeCase {
    const char* what;
    sim::CrystalVariant variant;
    int code;
};

// PC mode off three times, then the code that takes the processor back to 19200 on
// its crystal: 47 with an odd crystal-variant counter, 51 with an even one.
TEST_F(StopSequence, SendsPcModeOffThreeTimesAndTheVariantsBaudCode)
{
    const BaudCodeCase cases[] = {
        {"250000 variant, even counter", sim::CrystalVariant::Fast250000, 51},
        {"230400 variant, odd counter", sim::CrystalVariant::Fast230400, 47},
    };
    for (const BaudCodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectAndHandOver(ProcessorAt19200(c.variant));
        dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDNO);
        EXPECT_TRUE(session->CloseSession());
        EXPECT_TRUE(app->Terminated());
        const auto& log = Model().FrameLog();
        ASSERT_EQ(log.size(), framesAtHandOver + 4);
        for (size_t i = framesAtHandOver; i < framesAtHandOver + 3; ++i)
            EXPECT_EQ(log[i].bytes, (std::vector<uint8_t>{0x42, 0x03, 0xFC, 0x01, 0x09, 0x00, 0x09}));
        EXPECT_EQ(log.back().opcode(), 10);
        EXPECT_EQ(log.back().bytes[5], c.code);
        EXPECT_NEAR(double(Model().Rate()), 19200.0, 19200.0 * 0.03);
        EXPECT_FALSE(Model().PcMode());
        EXPECT_EQ(session->Link().Port().ActiveHandle(), nullptr);
        EXPECT_FALSE(session->Log().IsDebugLogOpen());
        EXPECT_FALSE(session->Log().IsDspWriteLogOpen());
        EXPECT_FALSE(session->Transfer().IsTransferThreadRunning());
    }
}

TEST_F(StopSequence, RunsAtMostOnce)
{
    ConnectAndHandOver();
    dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDNO);
    EXPECT_TRUE(session->CloseSession());
    const size_t frames = FrameCount();
    // A later call only ends the program: no question, no request.
    EXPECT_TRUE(session->CloseSession());
    window->Close();
    EXPECT_EQ(FrameCount(), frames);
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
}

TEST_F(StopSequence, CancelKeepsTheProgramAndTheConnection)
{
    ConnectAndHandOver();
    dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDCANCEL);
    EXPECT_FALSE(session->CloseSession());
    EXPECT_FALSE(app->Terminated());
    EXPECT_EQ(FrameCount(), framesAtHandOver);
    EXPECT_TRUE(session->Link().SetDeviceBaudrate(3));
    EXPECT_TRUE(session->Log().IsDebugLogOpen());
}

TEST_F(StopSequence, YesSavesFirstAndAFailedSaveKeepsTheProgramRunning)
{
    ConnectAndHandOver();
    int saves = 0;
    bool saveSucceeds = false;
    session->Hooks().SaveSettingAs = [&] {
        ++saves;
        return saveSucceeds;
    };
    dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDYES);
    EXPECT_FALSE(session->CloseSession());
    EXPECT_FALSE(app->Terminated());
    EXPECT_EQ(FrameCount(), framesAtHandOver);
    saveSucceeds = true;
    dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDYES);
    EXPECT_TRUE(session->CloseSession());
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(FramesOf(9, 0), 3u);
}

TEST_F(StopSequence, RefusedWhileALongTransferIsShown)
{
    ConnectAndHandOver();
    session->Transfer().BeginStoreProgress();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ProgressBar1->Visible());
    dialogs.ExpectBox(Q(devicelink::kTransferBusyText), "Info", vcl::MB_OK, vcl::IDOK);
    window->Close();
    EXPECT_FALSE(app->Terminated());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FrameCount(), framesAtHandOver);
    EXPECT_TRUE(dialogs.AllAnswered());
}

TEST_F(StopSequence, CloseBeforeConnectAsksNothingAndSendsNothing)
{
    Start();
    window->Close();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(FrameCount(), 0u);
    EXPECT_FALSE(session->Log().IsDspWriteLogOpen());
    EXPECT_FALSE(fs::exists(dir / "Debug.txt"));
}

TEST_F(StopSequence, CloseWhileProbingAsksNothingButLeavesTheProcessorAt19200)
{
    Start();
    Model().StopAnswering();
    PressConnect();
    Advance(400); // three probes: the PC is back at 19200, the crystal-variant counter is 1
    ASSERT_FALSE(session->HandedOver());
    ASSERT_EQ(backend->PcRate(), 19200u);
    const size_t frames = FrameCount();
    window->Close();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(FrameCount(), frames + 4);
    EXPECT_EQ(FramesOf(9, 0), 3u);
    EXPECT_EQ(FramesOf(10, 47), 1u);
    EXPECT_EQ(session->Link().Port().ActiveHandle(), nullptr);
    EXPECT_FALSE(window->Timer1.Running());
}

// Yes to the communication-failure question: offline at once, Timer4 runs the stop
// sequence 200 ms later, which still asks the save question but sends nothing.
TEST_F(StopSequence, YesToTheFailureQuestionStopsWithoutRequests)
{
    ConnectAndHandOver();
    Model().StopAnswering();
    dialogs.ExpectBox(Q(devicelink::kCommunicationProblemsText), "Alert", vcl::MB_YESNO, vcl::IDYES);
    EXPECT_FALSE(session->Link().SetDeviceBaudrate(3)); // 20 attempts, then the question
    EXPECT_TRUE(session->Link().IsOfflineMode());
    EXPECT_TRUE(window->Timer4.Running());
    EXPECT_FALSE(app->Terminated());
    const size_t frames = FrameCount();
    dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDNO);
    Advance(199);
    EXPECT_FALSE(app->Terminated());
    Advance(1);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(FrameCount(), frames);
    EXPECT_EQ(session->Link().Port().ActiveHandle(), nullptr);
    EXPECT_FALSE(window->Timer4.Running());
}

// The failure question of a DSP write of the worker is asked on the GUI thread, and
// its Yes is carried out there.
TEST_F(StopSequence, YesToTheWorkersFailureQuestionStopsWithoutRequests)
{
    ConnectAndHandOver();
    Model().StopAnswering();
    dialogs.ExpectBox(Q(devicelink::kCommunicationProblemsText), "Alert", vcl::MB_YESNO, vcl::IDYES);
    const uint8_t word[4] = {0x00, 0x80, 0x00, 0x00};
    ASSERT_EQ(session->Transfer().QueueDspWrite(0, 0x0123, word, 4, 0), devicelink::QueueResult::Queued);
    ASSERT_TRUE(PumpUntil([&] { return window->Timer4.Running(); }));
    EXPECT_TRUE(session->Link().IsOfflineMode());
    EXPECT_EQ(FramesOf(3), 20u);
    dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDNO);
    Advance(200);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(FramesOf(9, 0), 0u);
    // No closing baud code: the last frame is the failed write.
    EXPECT_EQ(Model().FrameLog().back().opcode(), 3);
}

// With far more pending than 4 s can send, the stop sequence goes on after its wait;
// what is still pending is never sent, and the closing requests come last.
TEST_F(StopSequence, GoesOnAfterFourSecondsAndDropsWhatIsStillPending)
{
    ConnectAndHandOver();
    for (int i = 0; i < 10000; ++i) {
        const uint8_t word[4] = {0, uint8_t(i >> 8), uint8_t(i), 0};
        session->Transfer().QueueDspWrite(0, uint16_t(0x0100 + i % 4000), word, 4, devicelink::kTransferNeverSuperseded);
    }
    dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDNO);
    EXPECT_TRUE(session->CloseSession());
    const size_t writes = FramesOf(3);
    EXPECT_LT(writes, 10000u);
    const auto& log = Model().FrameLog();
    ASSERT_GE(log.size(), 4u);
    for (size_t i = log.size() - 4; i < log.size() - 1; ++i)
        EXPECT_EQ(log[i].bytes, (std::vector<uint8_t>{0x42, 0x03, 0xFC, 0x01, 0x09, 0x00, 0x09}));
    EXPECT_EQ(log.back().opcode(), 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(FramesOf(3), writes);
    EXPECT_EQ(session->Transfer().FillLevel(), 0u);
}

TEST_F(StopSequence, DemoModeSendsNothing)
{
    ASSERT_EQ(ConnectInDemoMode(0), 1);
    dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDNO);
    EXPECT_TRUE(session->CloseSession());
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(FrameCount(), 0u);
}

} // namespace
