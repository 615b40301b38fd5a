// Events that arrive while a handler of the kit is still running: the actions here
// process pending window messages, as queuing a DSP write does, while test events wait
// in the queue.
#include "KitFixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace {

using namespace kittest;
using vcl::testing::Move;
using vcl::testing::Press;
using vcl::testing::Release;

// Qt 6 keeps one point state per pointing device, so a mouse event made now and posted
// would show the cursor of later events: what waits in the queue is the sending.
void PostMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    // A queued call runs when the event loop next handles messages, in the order of posting. The
    // widget is its context object, so Qt drops the call if the widget is destroyed first.
    QMetaObject::invokeMethod(
        &widget, [&widget, type, pos, button, held] { vcl::testing::SendMouse(widget, type, pos, button, held); },
        Qt::QueuedConnection);
}

void PostKey(QWidget& widget, char c)
{
    QMetaObject::invokeMethod(
        &widget, [&widget, c] { vcl::testing::KeyPress(widget, Qt::Key(c), QString(QChar(c))); },
        Qt::QueuedConnection);
}

class Reentry : public KitFixture {
protected:
    // An action that lets the GUI handle what is waiting, and counts how deep actions nest.
    panels::WidgetAction Busy(const std::string& name)
    {
        // The depth rises before the messages are processed and falls after, so an action started
        // by a waiting event is counted as nested. A maxDepth of 1 proves that no action ran
        // inside another.
        return [this, name](int index) {
            log.push_back(name + " " + std::to_string(index));
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            // One-shot: what the test queues from inside the first action.
            if (auto hook = std::exchange(whileBusy, nullptr))
                hook();
            // Everything posted so far is delivered here, while the kit's handler that called this
            // action is still on the stack.
            vcl::Application().ProcessMessages();
            --depth;
        };
    }
    // The knob is 18 high on a track of 151, which leaves 133 pixels for the values 0 to 21. A
    // cursor at y 38 therefore means 38 × 21 / 133 = 6, and y 133 means 21.
    int BusyBandSlider(int x)
    {
        return kit.CreateImageSlider(x, 300, 25, 151, 0, 21, 10, true, knobV, knobVActive, 25, 18, Busy("band"),
                                     knobVOff);
    }
    QWidget& Track(int slider) { return kit.Slider(slider).Track->Widget(); }

    int depth = 0;
    int maxDepth = 0;
    // Runs inside the next Busy action just before it processes messages, so what it posts is
    // delivered within that same action. It is emptied when taken, and later actions run without
    // it.
    std::function<void()> whileBusy;
};

TEST_F(Reentry, AMoveDuringTheDragActionIsMergedIntoOneDragToTheLatestCursor)
{
    const int i = BusyBandSlider(200);
    Press(Track(i), {5, 0});
    // Both moves are posted after the press and wait until the action of the direct move below
    // processes messages.
    PostMouse(Track(i), QEvent::MouseMove, {5, 133}, Qt::NoButton, Qt::LeftButton);
    PostMouse(Track(i), QEvent::MouseMove, {5, 140}, Qt::NoButton, Qt::LeftButton);
    Move(Track(i), {5, 38}, Qt::LeftButton);
    EXPECT_EQ(maxDepth, 1) << "the drag re-entered itself";
    EXPECT_EQ(log, (std::vector<std::string>{"band 0", "band 0"})) << "the two waiting moves make one more drag";
    // The last cursor position, y 140, lies beyond the 133 pixels of travel, so the value is held
    // at 21 and the knob stops at 133. The waiting move to 133 gets no action of its own.
    EXPECT_EQ(kit.GetSliderValue(i), 21) << "the slider did not follow the last cursor position";
    EXPECT_EQ(kit.Slider(i).Knob->Top(), 300 + 133);
}

// The release must be heeded although the drag's action is running, or the slider would go on
// following the mouse with the button up. The press on b that follows it must be ignored, along
// with its move.
TEST_F(Reentry, AReleaseAndPressDuringTheDragActionEndTheDragAndThePressIsDropped)
{
    const int a = BusyBandSlider(200);
    const int b = BusyBandSlider(300);
    Press(Track(a), {5, 0});
    PostMouse(Track(a), QEvent::MouseButtonRelease, {5, 38}, Qt::LeftButton, Qt::NoButton);
    PostMouse(Track(b), QEvent::MouseButtonPress, {5, 100}, Qt::LeftButton, Qt::LeftButton);
    PostMouse(Track(b), QEvent::MouseMove, {5, 140}, Qt::NoButton, Qt::LeftButton);
    Move(Track(a), {5, 38}, Qt::LeftButton);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(log, std::vector<std::string>{"band 0"}) << "only the outer drag may call an action";
    EXPECT_EQ(kit.GetSliderValue(a), 6);
    EXPECT_EQ(kit.Slider(a).Knob->Top(), 300 + 38) << "the outer drag must still place its own knob";
    EXPECT_EQ(kit.GetSliderValue(b), 10) << "the dropped press let b follow the mouse";
    EXPECT_EQ(kit.DraggedSlider(), panels::NoWidget);
    // With the release taken and the press dropped, the kit is back at rest when the outer move
    // returns.
    EXPECT_EQ(kit.MouseState(), panels::MouseUp);
    EXPECT_EQ(kit.KeyboardSelectedSlider(), a) << "the dropped press moved the keyboard selection";
    // The next press is a press again.
    Press(Track(b), {5, 0});
    // Dropping the earlier press must not leave b blocked: on the idle panel it drags as usual,
    // here to the end of its travel.
    Move(Track(b), {5, 133}, Qt::LeftButton);
    EXPECT_EQ(kit.GetSliderValue(b), 21);
}

TEST_F(Reentry, AKeyDuringTheKeysActionIsDropped)
{
    const int i = BusyBandSlider(200);
    kit.MoveKeyboardSelection(i);
    // Posts the second key from inside the first key's action. If it were heeded, the value would
    // be 12 after one typed character instead of 11.
    whileBusy = [this] { PostKey(form, '-'); };
    TypeChar('-');
    EXPECT_EQ(kit.GetSliderValue(i), 11) << "a key that came while the panel was busy stepped the slider";
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(maxDepth, 1);
    TypeChar('-');
    EXPECT_EQ(kit.GetSliderValue(i), 12) << "a key on the idle panel must step again";
}

TEST_F(Reentry, APressAKeyAndATickDuringAClickActionAreDropped)
{
    const int slider = BusyBandSlider(200);
    kit.MoveKeyboardSelection(slider);
    const int button =
        kit.CreateImageButton(400, 600, 60, 30, reset, resetOn, resetPressed, 0, Busy("click"), {}, "0", 0);
    Press(kit.Button(button).Image->Widget(), {5, 5});
    Release(kit.Button(button).Image->Widget(), {5, 5});
    // The hook captures the test's variables by reference, which holds because it runs during the
    // Advance below. Each posted event would show if accepted: the move to y 0 would drag the
    // slider to 0, and '+' would step it from 10 to 9.
    whileBusy = [&] {
        PostMouse(Track(slider), QEvent::MouseButtonPress, {5, 100}, Qt::LeftButton, Qt::LeftButton);
        PostMouse(Track(slider), QEvent::MouseMove, {5, 0}, Qt::NoButton, Qt::LeftButton);
        PostKey(form, '+');
    };
    Advance(100);
    EXPECT_EQ(log, std::vector<std::string>{"click 0"});
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(kit.GetSliderValue(slider), 10) << "a waiting event changed the slider during the click";
    // The click counts as done once its action has run, so no later timer tick can find it again.
    EXPECT_EQ(kit.PendingButton(), panels::NoWidget);
    EXPECT_EQ(kit.GetButtonState(button), 1);
}

TEST_F(Reentry, AClickTickDuringADragIsPerformedByTheTimerAfterwards)
{
    const int slider = BusyBandSlider(200);
    const int button = kit.CreateImageButton(400, 600, 60, 30, reset, nullptr, nullptr, 0, Logged("click"), {}, "0", 0);
    Press(kit.Button(button).Image->Widget(), {5, 5});
    Release(kit.Button(button).Image->Widget(), {5, 5});
    Press(Track(slider), {5, 0});
    whileBusy = [&] {
        // The tick arrives while the drag is busy. The click may not run there, and it must stay
        // pending instead of being thrown away.
        Advance(100); // Timer1 comes while the drag's action runs
    };
    Move(Track(slider), {5, 38}, Qt::LeftButton);
    EXPECT_EQ(log, std::vector<std::string>{"band 0"}) << "the click ran inside the drag's action";
    // The next tick finds the panel idle and performs the click, even though the slider is still
    // held.
    Advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"band 0", "click 0"})) << "the dropped tick's click was lost";
}

TEST_F(Reentry, AReleaseWhileTheButtonPressDrawsItsPictureStartsNoWindowDrag)
{
    const int button = kit.CreateImageButton(400, 600, 60, 30, reset, nullptr, resetPressed, 0, Logged("click"), {},
                                             "0", 0);
    const int slider = FrequencySlider();
    QWidget& shown = kit.Button(button).Image->Widget();
    // The release is posted ahead of the press and comes in while the press handler shows the
    // pressed picture. By the time the handler would start the window drag, the mouse button is
    // already up.
    PostMouse(shown, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    Press(shown, {5, 5});
    EXPECT_FALSE(form.Dragging()) << "a window drag started after the button was already released";
    Advance(100);
    EXPECT_EQ(log, std::vector<std::string>{"click 0"}) << "the click must come once, from the timer";
    // Checks that no drag was left behind: had one been, this move would shift the window. The
    // knob is 18 wide on a track of 145, so 127 pixels are the full travel and give 480.
    Press(Track(slider), {0, 5});
    Move(Track(slider), {127, 5}, Qt::LeftButton);
    EXPECT_EQ(form.pos(), QPoint(0, 0)) << "the slider drag moved the window";
    EXPECT_EQ(kit.GetSliderValue(slider), 480);
}

} // namespace
