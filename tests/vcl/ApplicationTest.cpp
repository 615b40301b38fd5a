// The application object: worker-to-GUI calls, wait loops, the cursor position.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QThread>
#include <QTimer>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vcl;

class ApplicationObject : public vcl::testing::GuiTest {};

TEST_F(ApplicationObject, QueueRunsOnTheGuiThreadWhenMessagesAreHandled)
{
    QThread* gui = QThread::currentThread();
    std::atomic<bool> ranOnGui{false};
    std::thread worker([&] { Application().Queue([&] { ranOnGui = QThread::currentThread() == gui; }); });
    // The join makes sure the call has been queued before the check, so the false below means that
    // it waits, not that the worker was late. It also shows that Queue does not block its caller.
    worker.join();
    EXPECT_FALSE(ranOnGui.load()) << "nothing runs before the GUI thread handles its messages";
    Application().ProcessMessages();
    EXPECT_TRUE(ranOnGui.load());
}

TEST_F(ApplicationObject, SynchronizeWaitsForTheGuiThread)
{
    // The worker's failure question: the worker waits for the user's answer.
    dialogs.ExpectBox("Communication Problems ! Would you like to close application?", "Alert", MB_YESNO, IDYES);
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Application().Synchronize([&] {
            answer = Application().MessageBox("Communication Problems ! Would you like to close application?", "Alert",
                                              MB_YESNO);
        });
        done = true;
    });
    // This thread has to keep handling messages: a bare join would hang, because the worker sits
    // in Synchronize until the box has been answered here.
    while (!done.load())
        Application().ProcessMessages();
    worker.join();
    EXPECT_EQ(answer.load(), IDYES);
    // On the GUI thread itself it runs at once.
    bool ran = false;
    Application().Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// What is queued to run after the boxes runs once the last open box has closed, and
// at once (queued) when none is open.
TEST_F(ApplicationObject, QueueAfterModalWaitsForTheLastOpenBox)
{
    std::vector<std::string> order;
    dialogs.ExpectBox("outer", "", MB_OK, IDOK).ExpectBox("inner", "", MB_OK, IDOK);
    EXPECT_EQ(Application().ModalLevel(), 0);
    Application().QueueAfterModal([&] { order.push_back("none open"); });
    {
        // The scope counts as an open box for as long as it lives. The scripted box has already
        // been answered when the level is checked, so the 1 comes from the scope alone.
        const TApplication::ModalScope outer(Application());
        Application().MessageBox("outer", "", MB_OK);
        EXPECT_EQ(Application().ModalLevel(), 1);
        {
            const TApplication::ModalScope inner(Application());
            EXPECT_EQ(Application().ModalLevel(), 2);
            Application().QueueAfterModal([&] { order.push_back("after the boxes"); });
            Application().MessageBox("inner", "", MB_OK);
        }
        // The inner scope has ended and the level has dropped from 2 to 1. The call queued at
        // level 2 must still wait: it needs level 0, not just the end of the box it was queued
        // under.
        Application().ProcessMessages();
        EXPECT_EQ(order, (std::vector<std::string>{"none open"})) << "ran while a box was open";
    }
    EXPECT_EQ(Application().ModalLevel(), 0);
    Application().ProcessMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"none open", "after the boxes"}));
}

TEST_F(ApplicationObject, ASynchronizeCallerIsReleasedWhenTheApplicationGoesAway)
{
    std::atomic<bool> ran{false}, released{false};
    // The worker gets a plain pointer, because reading app itself while this thread resets it
    // would be a data race.
    TApplication* application = app.get();
    std::thread worker([&] {
        application->Synchronize([&] { ran = true; });
        released = true;
    });
    // The reset must not come before the worker is inside Synchronize, or the worker would call a
    // destroyed object. The loop yields instead of handling messages, which would run the call.
    while (application->WaitingCalls() == 0)
        std::this_thread::yield();
    app.reset();
    worker.join();
    EXPECT_TRUE(released.load());
    EXPECT_FALSE(ran.load());
    app = std::make_unique<TApplication>();
    app->SetTimerService(&timers);
    app->SetDialogProvider(&dialogs);
}

TEST_F(ApplicationObject, AnExceptionInAQueuedCallIsShown)
{
    app->SetTitle("Tonedesk");
    dialogs.ExpectBox("broken", "Tonedesk", MB_OK, IDOK);
    Application().Queue([] { throw std::runtime_error("broken"); });
    Application().ProcessMessages();
}

TEST_F(ApplicationObject, AWaitLoopEndsWithTheEventItWaitsFor)
{
    bool chosen = false;
    QTimer::singleShot(5, [&] { chosen = true; });
    while (!chosen && !Application().Terminated())
        Application().HandleMessage();
    EXPECT_TRUE(chosen);
}

TEST_F(ApplicationObject, AWaitLoopEndsWhenTheProgramIsTold)
{
    // Nothing sets chosen here, so only the Terminated() half of the loop's condition can end it.
    bool chosen = false;
    QTimer::singleShot(5, [&] { Application().Terminate(); });
    while (!chosen && !Application().Terminated())
        Application().HandleMessage();
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(Application().Terminated());
    Application().Run(); // returns at once: the program was told to end
}

TEST_F(ApplicationObject, RunShowsTheMainFormAndEndsAtTerminate)
{
    TForm connect("Tunedeck"), panel("MainPanel");
    bool shownWhenRunning = false;
    TTimer timer;
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) {
        shownWhenRunning = connect.Visible() && !panel.Visible();
        Application().Terminate();
    });
    // Run is ended by a timer tick, and the fixture's timers move only when a test moves time on,
    // so a real service is needed. Restart comes after the swap so that the timer counts there.
    QtTimerService real;
    app->SetTimerService(&real);
    timer.Restart();
    Application().Run();
    EXPECT_TRUE(Application().Terminated());
    EXPECT_TRUE(shownWhenRunning) << "the first form made is the main form, shown by Run";
    timer.SetEnabled(false);
    // Being declared later, real is destroyed before timer, so it lets go of the timer first; app
    // gets the fixture's service back before its pointer would dangle.
    real.Forget(timer);
    app->SetTimerService(&timers);
}

TEST_F(ApplicationObject, CursorPosFollowsTheMouseEventsOfTheWindows)
{
    TForm form("MainPanel");
    form.SetBorderStyle(bsNone);
    form.SetClientSize(100, 100);
    form.move(40, 30);
    form.Show();
    // With the form at (40, 30) and no border, client point (10, 20) is (50, 50) on the screen;
    // the later move to (15, 22) is (55, 52), which ScreenToClient turns back.
    vcl::testing::Press(form, {10, 20});
    EXPECT_EQ(Application().CursorPos(), form.mapToGlobal(QPoint(10, 20)));
    vcl::testing::Move(form, {15, 22}, Qt::LeftButton);
    EXPECT_EQ(form.ScreenToClient(Application().CursorPos()), QPoint(15, 22));
}

} // namespace
