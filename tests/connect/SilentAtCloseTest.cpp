// Closing the DSP tool while the processor has stopped answering: the stop sequence's
// wait for the ring keeps handling window messages (so the worker's call into the GUI
// thread is answered and the windows stay alive), a failure question it has disarmed
// is never shown, and the closing requests are always tried.
#include "ConnectBench.h"

#include "devicelink/core/TransferQueue.h"

#include <chrono>
#include <optional>

using namespace connecttest;

namespace {

class SilentAtClose : public ConnectBench {
protected:
    void ConnectAndHandOver()
    {
        Start(ProcessorAt19200());
        PressConnect();
        ASSERT_GT(TicksUntilHandOver(), 0);
    }
    // Queues the writes while the test holds the port, and keeps holding it: the worker
    // waits for the port until the test lets it go. Queueing handles window messages,
    // which would show a failure question that came before the close.
    void QueueWritesWhileHoldingThePort(int count)
    {
        held.emplace(session->Link().HoldPort());
        for (int i = 0; i < count; ++i) {
            const uint8_t word[4] = {0x00, 0x80, 0x00, uint8_t(i)};
            ASSERT_EQ(session->Transfer().QueueDspWrite(0, uint16_t(0x0123 + i), word, 4, 0),
                      devicelink::QueueResult::Queued);
        }
    }
    // Lets the worker have the port, as the next window message the GUI thread handles
    // (the stop sequence's wait for the ring handles it).
    void ReleaseThePortInTheNextMessage()
    {
        app->Queue([this] { held.reset(); });
    }
    // The user closes and answers No to the save question; true when the program ended.
    bool CloseWithoutSaving()
    {
        dialogs.ExpectBox(Q(devicelink::kSaveQuestion), "Reminder", vcl::MB_YESNOCANCEL, vcl::IDNO);
        return session->CloseSession();
    }
    // After whatever writes the worker tried: PC mode off three times, then the way back
    // to 19200 (tried as often as any exchange, the processor being silent), and nothing else.
    void ExpectTheClosingRequestsLast()
    {
        const auto& log = Model().FrameLog();
        const std::vector<uint8_t> pcModeOff{0x42, 0x03, 0xFC, 0x01, 0x09, 0x00, 0x09};
        size_t i = 0;
        while (i < log.size() && log[i].bytes != pcModeOff)
            ++i;
        ASSERT_GE(log.size() - i, 4u) << "no closing requests";
        for (size_t k = i; k < i + 3; ++k)
            EXPECT_EQ(log[k].bytes, pcModeOff);
        for (size_t k = i + 3; k < log.size(); ++k) {
            EXPECT_EQ(log[k].opcode(), 10);
            EXPECT_EQ(log[k].bytes[5], 51);
        }
        EXPECT_FALSE(session->Link().IsOfflineMode());
        EXPECT_FALSE(session->Transfer().IsTransferThreadRunning());
        EXPECT_EQ(session->Link().Port().ActiveHandle(), nullptr);
        // Nothing was asked to be programmed: the program ends with 0.
        EXPECT_EQ(int(session->ExitStatusOfRun()), int(devicelink::ExitStatus::Done));
    }

    std::optional<devicelink::DeviceLink::PortHold> held;
};

// The worker's failed write has handed the question to the GUI thread before the user
// closes: the stop's wait answers that call at once (without showing the stale
// question), and the message the test posted meanwhile runs then too, not 4 s later.
TEST_F(SilentAtClose, AQuestionHandedOverBeforeTheCloseIsDroppedAndTheWaitHandlesMessages)
{
    ConnectAndHandOver();
    Model().StopAnswering();
    QueueWritesWhileHoldingThePort(1);
    held.reset();
    ASSERT_TRUE(testsupport::WaitUntil([this] { return app->WaitingCalls() == 1; }, [] {}, std::chrono::seconds(20)))
        << "the worker did not hand its question to the GUI thread";
    EXPECT_EQ(FramesOf(3), 20u);
    const uint64_t closedAt = clock.NowMicros();
    uint64_t handledAt = 0;
    app->Queue([&] { handledAt = clock.NowMicros(); });

    EXPECT_TRUE(CloseWithoutSaving());
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(dialogs.Boxes().size(), 1u) << "only the save question: the failure question was disarmed";
    ASSERT_NE(handledAt, 0u);
    EXPECT_LT(handledAt - closedAt, 100'000u) << "the GUI thread stood still while the ring drained";
    EXPECT_EQ(session->Transfer().FillLevel(), 0u);
    ExpectTheClosingRequestsLast();
}

// Writes still pending when the user closes fail while the ring drains: nobody is
// asked, and the closing requests follow.
TEST_F(SilentAtClose, FailuresWhileTheRingDrainsAskNothing)
{
    ConnectAndHandOver();
    Model().StopAnswering();
    QueueWritesWhileHoldingThePort(3);
    ReleaseThePortInTheNextMessage();
    EXPECT_TRUE(CloseWithoutSaving());
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(dialogs.Boxes().size(), 1u) << "only the save question";
    ExpectTheClosingRequestsLast();
}

// A second close while the stop sequence waits (a window message handled in its wait)
// asks nothing and sends nothing more.
TEST_F(SilentAtClose, ACloseDuringTheWaitLeavesTheEndingToTheFirst)
{
    ConnectAndHandOver();
    Model().StopAnswering();
    QueueWritesWhileHoldingThePort(2);
    bool secondClose = true;
    app->Queue([&] { secondClose = session->CloseSession(); });
    ReleaseThePortInTheNextMessage();
    EXPECT_TRUE(CloseWithoutSaving());
    EXPECT_FALSE(secondClose);
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(FramesOf(9, 0), 3u) << "the closing requests went out once";
    ExpectTheClosingRequestsLast();
}

} // namespace
