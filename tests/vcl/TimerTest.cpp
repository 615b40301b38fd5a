// TTimer keeps VCL's rules, and the manual timer service steps time for the tests.
#include "platform/vcl/Timer.h"
#include "platform/vcl/testing/GuiTest.h"

#include <stdexcept>

namespace {

using namespace vcl;

// Steps TTimer through virtual time and compares the ticks it gives with a list of milliseconds.
// Advance moves the clock, a handler from Record notes the time and the sender in the shared ticks
// list, and Times drops the senders so that a test can compare plain numbers. Virtual time starts
// at 0 in each test, so an expected value is the sum of the Advance steps up to that tick.
class Timers : public vcl::testing::GuiTest {
protected:
    std::vector<std::pair<uint64_t, TObject*>> ticks; // (time, sender)
    TNotifyEvent Record()
    {
        return [this](TObject* sender) { ticks.emplace_back(timers.NowMs(), sender); };
    }
    std::vector<uint64_t> Times() const
    {
        std::vector<uint64_t> t;
        for (const auto& [ms, sender] : ticks)
            t.push_back(ms);
        return t;
    }
};

TEST_F(Timers, ANewTimerRunsOnceItHasAHandler)
{
    TTimer timer; // Enabled and 1000 ms, as the platform makes them
    EXPECT_FALSE(timer.Running());
    timer.SetOnTimer(Record());
    EXPECT_TRUE(timer.Running());
    Advance(2500);
    // Two whole intervals fit into 2500 ms. The remaining 500 ms give no tick but still move the
    // clock.
    EXPECT_EQ(Times(), (std::vector<uint64_t>{1000, 2000}));
    EXPECT_EQ(ticks.front().second, static_cast<TObject*>(&timer));
    EXPECT_EQ(clock.NowMicros(), 2'500'000u) << "the virtual clock moves with the timers";
}

TEST_F(Timers, EnablingARunningTimerDoesNotRestartIt)
{
    TTimer timer;
    timer.SetInterval(200);
    timer.SetOnTimer(Record());
    Advance(150);
    timer.SetEnabled(true);
    // 150 + 50 reaches the first tick at 200. A restart at 150 would have put it at 350 and left
    // the list empty.
    Advance(50);
    EXPECT_EQ(Times(), (std::vector<uint64_t>{200}));
}

TEST_F(Timers, AnotherIntervalRestartsTheCountTheSameOneDoesNot)
{
    TTimer timer;
    timer.SetInterval(200);
    timer.SetOnTimer(Record());
    Advance(150);
    timer.SetInterval(200);
    Advance(50);
    ASSERT_EQ(Times(), (std::vector<uint64_t>{200}));
    Advance(150);
    timer.SetInterval(100); // at 350: next tick at 450
    // Ends at 499: the old interval would have ticked at 400, the new one ticks at 450 and not
    // again before 550.
    Advance(149);
    EXPECT_EQ(Times(), (std::vector<uint64_t>{200, 450}));
}

TEST_F(Timers, RestartCountsAFullIntervalFromNow)
{
    TTimer timer;
    timer.SetInterval(100);
    timer.SetOnTimer(Record());
    Advance(90);
    timer.Restart();
    // Stops at 180, past the 100 at which the timer would have ticked without the restart.
    Advance(90);
    EXPECT_TRUE(ticks.empty());
    Advance(10);
    EXPECT_EQ(Times(), (std::vector<uint64_t>{190}));
}

TEST_F(Timers, DisabledOrZeroIntervalTimersDoNotTick)
{
    TTimer off;
    off.SetEnabled(false);
    off.SetInterval(100);
    off.SetOnTimer(Record());
    TTimer zero;
    zero.SetInterval(0);
    zero.SetOnTimer(Record());
    Advance(1000);
    EXPECT_TRUE(ticks.empty());
    // Enabled at 1000, so the first tick is due at 1100. The zero timer would add its own entries
    // to the same list if it ticked.
    off.SetEnabled(true);
    Advance(100);
    EXPECT_EQ(Times(), (std::vector<uint64_t>{1100}));
}

TEST_F(Timers, TicksRunInTimeOrderAndAHandlerMayRearmTimers)
{
    // The handshake's shape: the first tick after 200 ms, then each tick switches its
    // timer off, does its step and arms it again with 100 ms.
    TTimer handshake;
    handshake.SetEnabled(false);
    handshake.SetInterval(200);
    TTimer meter;
    meter.SetEnabled(false);
    meter.SetInterval(150);
    std::vector<std::string> order;
    handshake.SetOnTimer([&](TObject*) {
        // Switching off first makes the later SetEnabled(true) a real start, because enabling a
        // running timer does not restart its count.
        handshake.SetEnabled(false);
        order.push_back("handshake@" + std::to_string(timers.NowMs()));
        handshake.SetInterval(100);
        handshake.SetEnabled(true);
    });
    meter.SetOnTimer([&](TObject*) { order.push_back("meter@" + std::to_string(timers.NowMs())); });
    handshake.SetEnabled(true);
    meter.SetEnabled(true);
    // Five ticks: the meter at 150 and 300, the handshake at 200, 300 and 400. At 300 both are
    // due, and the meter comes first.
    EXPECT_EQ(Advance(400), 5);
    EXPECT_EQ(order, (std::vector<std::string>{"meter@150", "handshake@200", "meter@300", "handshake@300",
                                                "handshake@400"}));
    // The handshake was armed again at 400 and is due at 500; the meter is due at 450.
    EXPECT_EQ(timers.NextTickIn(handshake), 100);
    EXPECT_EQ(timers.NextTickIn(meter), 50);
}

TEST_F(Timers, AHandlerThatStopsItsTimerGetsOneTick)
{
    TTimer once;
    once.SetInterval(100);
    once.SetOnTimer([&](TObject* sender) {
        once.SetEnabled(false);
        ticks.emplace_back(timers.NowMs(), sender);
    });
    Advance(1000);
    EXPECT_EQ(Times(), (std::vector<uint64_t>{100}));
    EXPECT_FALSE(timers.IsRunning(once));
    // With no timer running there is no next tick to go to.
    EXPECT_FALSE(timers.AdvanceToNextTick());
}

TEST_F(Timers, AnExceptionInAHandlerIsShownAndTheTimerGoesOn)
{
    app->SetTitle("Tonedesk");
    TTimer timer;
    timer.SetInterval(100);
    int calls = 0;
    timer.SetOnTimer([&](TObject*) {
        ++calls;
        throw std::runtime_error("'x' is not a valid integer value");
    });
    // One box for each throw, at 100 and at 200. The caption is the application title set above.
    dialogs.ExpectBox("'x' is not a valid integer value", "Tonedesk", MB_OK, IDOK)
        .ExpectBox("'x' is not a valid integer value", "Tonedesk", MB_OK, IDOK);
    Advance(200);
    EXPECT_EQ(calls, 2);
}

TEST_F(Timers, ADestroyedTimerNeverTicks)
{
    auto timer = std::make_unique<TTimer>();
    timer->SetInterval(10);
    timer->SetOnTimer(Record());
    timer.reset();
    Advance(100);
    EXPECT_TRUE(ticks.empty());
}

} // namespace
