// Forms: activation between the program's own forms, closing, keys, the mouse routing of
// the graphic controls and the drag of a borderless window.
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

using namespace vcl;
using namespace vcl::testing;

// Fixture for the activation, closing and key tests. Each test builds its forms as locals, so they
// are gone before the fixture and its log that their handlers write to.
class Forms : public GuiTest {
protected:
    std::vector<std::string> log;
    void Watch(TForm& form, const std::string& name)
    {
        // The name is copied into the handler because the handler outlives this call's argument.
        form.OnActivate = [this, name](TObject*) { log.push_back("activate " + name); };
    }
    // Lets the window system's own activation events arrive before a test goes on. One pass may
    // queue further events, hence several passes. processEvents does not wait, so an idle queue
    // costs next to nothing.
    static void SettleWindowSystem()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

// OnActivate fires once per real change, whether the program or the window system caused it.
// Showing main, showing align and going back to main give three entries. The request for align,
// which is already active, adds none, and neither do the window system's own reports of the same
// changes.
TEST_F(Forms, OnActivateFiresWhenFocusMovesBetweenTheProgramsForms)
{
    TForm main("MainPanel"), align("AlignPanel");
    Watch(main, "main");
    Watch(align, "align");
    main.Show();
    // Settling after each Show keeps the late events of main from mixing with those of align,
    // which would upset the order in the log.
    SettleWindowSystem();
    align.Show();
    SettleWindowSystem();
    Application().ActivateForm(align); // already active: nothing
    Application().ActivateForm(main);
    SettleWindowSystem();
    EXPECT_EQ(log, (std::vector<std::string>{"activate main", "activate align", "activate main"}));
    EXPECT_EQ(Application().ActiveForm(), &main);
}

// The activation is sent straight to the form as a Qt event, so the result does not depend on how
// the window system hands out focus.
TEST_F(Forms, TheWindowSystemsActivationOfAnotherFormFiresOnActivate)
{
    TForm main("MainPanel"), config("ConfigPanel");
    Watch(main, "main");
    Watch(config, "config");
    main.Show();
    config.Show();
    Application().ActivateForm(main);
    // The entries from showing both forms and from ActivateForm are dropped, so that only what
    // follows is compared.
    log.clear();
    // Time passes; then the user clicks the configuration panel.
    QEvent activate(QEvent::WindowActivate);
    // Events still waiting from the two Show calls are worked off first. The sent event then meets
    // a settled state.
    SettleWindowSystem();
    QApplication::sendEvent(&config, &activate);
    EXPECT_EQ(log, (std::vector<std::string>{"activate config"}));
}

TEST_F(Forms, ClosingAMessageBoxOrDialogDoesNotReactivate)
{
    TForm main("MainPanel");
    Watch(main, "main");
    main.Show();
    SettleWindowSystem();
    log.clear();
    // A real box takes the focus and gives it back when it closes.
    QtDialogProvider real;
    // The real provider replaces the fixture's scripted one for the two dialogs. It is a local
    // handed over by address, so the scripted one is put back below before this function ends.
    app->SetDialogProvider(&real);
    // The timer must be set before the box opens, because MessageBox returns only after an answer.
    // It fires inside the box's own event loop and clicks the first button, which is Yes here,
    // hence IDYES.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->buttons().constFirst()->click();
    });
    EXPECT_EQ(Application().MessageBox("Are you sure to set the EQ to flat ?", "Info", MB_YESNO), IDYES);
    SettleWindowSystem();
    TOpenDialog open;
    open.SetFilter("Tunedeck config (*.vqp)|*.vqp");
    // The same arrangement for the file dialog: reject cancels it from inside its event loop, and
    // Execute then returns false.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_FALSE(open.Execute());
    app->SetDialogProvider(&dialogs);
    SettleWindowSystem();
    // Whatever the window system did meanwhile, the form itself is told it is active again.
    QEvent activate(QEvent::WindowActivate);
    // Main was the active form of the program all along, since boxes and dialogs do not count as
    // forms. Being told again that it is active is therefore no change and must not fire
    // OnActivate.
    QApplication::sendEvent(&main, &activate);
    // The streamed log.front() is evaluated only when the check fails, so it is never called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

// The order of showing counts, not the order of construction: main is shown first, then connect,
// so main is the one before connect. There is no settling here, because the change must be
// complete when Hide returns.
TEST_F(Forms, HidingTheActiveFormActivatesTheOneBeforeIt)
{
    // The long-transfer display: the connect window comes to the front over the main
    // panel and hides when the ring has drained; the main panel is active again.
    TForm connect("Tunedeck"), main("MainPanel");
    Watch(connect, "connect");
    Watch(main, "main");
    main.Show();
    connect.Show();
    log.clear();
    connect.Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"activate main"}));
    // Connect is already hidden, so no shown form is left to take over and the active form becomes
    // null.
    main.Hide();
    EXPECT_EQ(Application().ActiveForm(), nullptr);
}

// Close runs in stages. OnCloseQuery may refuse, and then nothing else happens. Otherwise OnClose
// picks an action, where caNone keeps the form and caHide hides it. Closing the main form, here
// the one built and shown first, also terminates the application.
TEST_F(Forms, CloseAsksOnCloseQueryThenOnCloseWhoseActionDecides)
{
    TForm main("Tunedeck"), other("Device Configuration");
    main.Show();
    other.Show();
    bool canClose = false;
    TCloseAction action = caHide;
    // Both handlers answer through their reference parameter and read the locals by reference, so
    // changing canClose or action between the calls changes the next answer.
    other.OnCloseQuery = [&](TObject*, bool& can) { can = canClose; };
    other.OnClose = [&](TObject*, TCloseAction& a) { a = action; };
    other.Close();
    EXPECT_TRUE(other.Visible()) << "OnCloseQuery said no";
    canClose = true;
    action = caNone;
    other.Close();
    EXPECT_TRUE(other.Visible()) << "caNone keeps it";
    action = caHide;
    other.Close();
    EXPECT_FALSE(other.Visible());
    EXPECT_FALSE(Application().Terminated()) << "only the main form ends the program";

    // With caNone even the main form stays, and the program with it: termination depends on the
    // form really closing, not on Close being called.
    main.OnClose = [](TObject*, TCloseAction& a) { a = caNone; };
    main.Close();
    EXPECT_TRUE(main.Visible());
    EXPECT_FALSE(Application().Terminated());
    // Without an OnClose handler the default action applies, which for the main form hides it and
    // sets Terminated.
    main.OnClose = nullptr;
    main.Close();
    EXPECT_FALSE(main.Visible());
    EXPECT_TRUE(Application().Terminated());
}

TEST_F(Forms, BorderStyleAndIconsAndFixedSize)
{
    TForm panel("MainPanel");
    panel.SetBorderStyle(bsNone);
    panel.SetClientSize(1024, 768);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(panel.minimumSize(), QSize(1024, 768));
    EXPECT_EQ(panel.maximumSize(), QSize(1024, 768));

    TForm connect("Tunedeck");
    connect.SetBorderStyle(bsDialog);
    connect.SetClientSize(165, 189);
    connect.Show();
    // The dialog style by itself gives a close button but no minimize button. These flags are the
    // starting point for the removal below.
    EXPECT_TRUE(connect.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(connect.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The icons are taken away while the window is shown. Qt hides a window whose flags are
    // changed, so the form has to show itself again and keep its size, which the last two checks
    // cover.
    connect.SetBorderIcons(0); // the long-transfer display removes them for good
    EXPECT_FALSE(connect.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(connect.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    // No title bar: the one request every window manager honours, so none shows buttons.
    EXPECT_TRUE(connect.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(connect.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(connect.isVisible()) << "changing the frame keeps a shown window shown";
    EXPECT_EQ(connect.size(), QSize(165, 189));
}

// OnKeyDown and OnKeyUp get virtual key codes, OnKeyPress gets the character. K gives 75 both ways
// and the character k; plus gives 187 and the character +. The arrow has no text, so it gives 37
// and no press entry.
TEST_F(Forms, KeysArriveAsVirtualKeyCodesAndCharacters)
{
    TForm panel("MainPanel");
    std::vector<std::string> keys;
    panel.OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keys.push_back("down " + std::to_string(key)); };
    panel.OnKeyPress = [&](TObject*, char& c) { keys.push_back(std::string("press ") + c); };
    panel.OnKeyUp = [&](TObject*, WORD& key, TShiftState shift) {
        // Only the release records the shift state, which is why " shift" appears in a single
        // entry of the expected list.
        keys.push_back("up " + std::to_string(key) + (shift.Contains(ssShift) ? " shift" : ""));
    };
    KeyPress(panel, Qt::Key_K, "k");
    KeyRelease(panel, Qt::Key_K, "k");
    KeyPress(panel, Qt::Key_Plus, "+", Qt::ShiftModifier);
    KeyRelease(panel, Qt::Key_Plus, "+", Qt::ShiftModifier);
    // A held arrow: the window system repeats press and release; one release counts.
    KeyPress(panel, Qt::Key_Left);
    // The last argument marks an auto-repeat. This release is swallowed while the repeated press
    // passes, so the sequence gives down, down, up.
    KeyRelease(panel, Qt::Key_Left, {}, Qt::NoModifier, true);
    KeyPress(panel, Qt::Key_Left, {}, Qt::NoModifier, true);
    KeyRelease(panel, Qt::Key_Left);
    EXPECT_EQ(keys, (std::vector<std::string>{"down 75", "press k", "up 75", "down 187", "press +", "up 187 shift",
                                               "down 37", "down 37", "up 37"}));
}

TEST_F(Forms, AShownPanelWithoutFocusableControlsGetsTheKeysOfItsWindow)
{
    // Keys through the window system, not sent to the widget: the form itself must hold the focus.
    TForm panel("MainPanel");
    panel.SetBorderStyle(bsNone);
    panel.SetClientSize(300, 200);
    // A label takes no keyboard focus, so no child can receive the keys on behalf of the form.
    auto* label = new TLabel(&panel, "Real-Time Analyser");
    label->SetLeft(10);
    std::vector<WORD> released;
    panel.OnKeyUp = [&](TObject*, WORD& key, TShiftState) { released.push_back(key); };
    panel.Show();
    // Keys sent to a window that is not active might go nowhere. The assertion stops the test here
    // instead of letting it fail later with an unclear result.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel, 1000));
    // The click goes to the window handle and not to the widget, so Qt itself chooses the receiver
    // by focus. Sending to the widget would pass even if the form had no focus.
    QTest::keyClick(panel.windowHandle(), Qt::Key_Up);
    QTest::keyClick(panel.windowHandle(), Qt::Key_K);
    EXPECT_EQ(released, (std::vector<WORD>{VK_UP, 'K'}));
}

// ---- mouse

class Mouse : public GuiTest {
protected:
    // Builds a 300 by 200 form with two controls that do not overlap: the label covers x 10 to 129
    // and y 10 to 29, the picture x 100 to 149 and y 100 to 139. All three objects write to one
    // event list, so the order across controls can be checked.
    Mouse()
    {
        form.SetBorderStyle(bsNone);
        form.SetClientSize(300, 200);
        label = new TLabel(&form, "Real-Time Analyser");
        label->SetBounds(10, 10, 120, 20);
        label->SetAutoSize(false);
        picture = new TImage(&form);
        picture->SetBounds(100, 100, 50, 40);
        // The element type is spelled out because the three pointers have different types, and a
        // plain braced list could not deduce a common one.
        for (TControl* c : std::initializer_list<TControl*>{&form, label, picture}) {
            c->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
                Log(s, "down", b, sh, x, y);
            };
            c->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { Log(s, "up", b, sh, x, y); };
            // A move has no button. The mbLeft is only a filler for the parameter, and Log leaves
            // the button out for moves.
            c->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Log(s, "move", mbLeft, sh, x, y); };
            c->OnClick = [this](TObject* s) { events.push_back(Name(s) + " click"); };
        }
        form.Show();
    }
    std::string Name(TObject* s)
    {
        // A control is both a QWidget and a TObject, so the comparison is made on TObject
        // pointers, the type the handlers receive. Whatever is neither form nor label is called
        // picture, so a fourth control would need a branch of its own.
        return s == static_cast<TObject*>(&form) ? "form" : s == static_cast<TObject*>(label) ? "label" : "picture";
    }
    // Writes entries such as "picture down left 3,4 double". The coordinates are those the handler
    // got, relative to the control. The expected lists in the tests below depend on this exact
    // form.
    void Log(TObject* s, const char* what, TMouseButton b, TShiftState sh, int x, int y)
    {
        std::string e = Name(s) + " " + what;
        // Converting to std::string compares the text; comparing the two pointers would not.
        if (std::string(what) != "move")
            e += b == mbLeft ? " left" : b == mbRight ? " right" : " middle";
        e.append(" ").append(std::to_string(x)).append(",").append(std::to_string(y));
        if (sh.Contains(ssDouble))
            e += " double";
        events.push_back(e);
    }
    TForm form{"MainPanel"};
    TLabel* label = nullptr;
    TImage* picture = nullptr;
    std::vector<std::string> events;
};

// PressAt takes form coordinates and returns the widget that got the press. The point 20,15 less
// the label's origin 10,10 gives 10,5 in the label. A point over no control goes to the form
// itself. OnClick comes before OnMouseUp.
TEST_F(Mouse, APressGoesToTheTopmostControlAndStaysThere)
{
    QWidget& target = PressAt(form, {20, 15});
    EXPECT_EQ(&target, static_cast<QWidget*>(label));
    Release(target, {10, 5});
    QWidget& background = PressAt(form, {250, 150});
    EXPECT_EQ(&background, static_cast<QWidget*>(&form));
    Release(background, {250, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"label down left 10,5", "label click", "label up left 10,5",
                                                 "form down left 250,150", "form click", "form up left 250,150"}));
}

// The picture is 50 wide, so a release at x 60 lies outside it. Each row starts from an empty
// event list and only looks for the click entry; the order of the events is checked in other
// tests.
TEST_F(Mouse, ClickOnlyForALeftReleaseInsideTheControl)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        bool clicked;
    };
    const Case cases[] = {
        {"left press and release inside", [&] { Click(*picture, {5, 5}); }, true},
        {"right press and release", [&] { Click(*picture, {5, 5}, Qt::RightButton); }, false},
        {"release outside",
         [&] {
             Press(*picture, {5, 5});
             Release(*picture, {60, 5});
         },
         false},
        {"double click: the second press gives no click",
         [&] {
             // The double-click press is sent without a first click before it, so a click found in
             // the list could only come from the second press.
             DoubleClickPress(*picture, {5, 5});
             Release(*picture, {5, 5});
         },
         false},
    };
    for (const Case& c : cases) {
        events.clear();
        c.act();
        const bool clicked = std::find(events.begin(), events.end(), "picture click") != events.end();
        EXPECT_EQ(clicked, c.clicked) << c.what;
    }
}

// The first click gives down, click, up. The second press comes as another down marked ssDouble,
// and its release gives an up but no click.
TEST_F(Mouse, DoubleClickArrivesAsASecondMouseDown)
{
    Click(*picture, {3, 4});
    DoubleClickPress(*picture, {3, 4});
    Release(*picture, {3, 4});
    EXPECT_EQ(events, (std::vector<std::string>{"picture down left 3,4", "picture click", "picture up left 3,4",
                                                 "picture down left 3,4 double", "picture up left 3,4"}));
}

// The control that got the press keeps getting the moves until the release. At x 70 the picture,
// 50 wide, still reports both the move and the up, but there is no click because the release is
// outside.
TEST_F(Mouse, MovesArriveWithAndWithoutAButtonHeld)
{
    Move(*picture, {1, 2});
    Press(*picture, {1, 2});
    Move(*picture, {70, 2}, Qt::LeftButton); // outside the control, still its own
    Release(*picture, {70, 2});
    EXPECT_EQ(events, (std::vector<std::string>{"picture move 1,2", "picture down left 1,2", "picture move 70,2",
                                                 "picture up left 70,2"}));
}

// The form moves by the distance between the mouse and the press point. Pressed at 5,5 and moved
// to 25,15, it goes 20,10 further, from 100,100 to 120,110. The next move to 15,5 is again
// measured from 5,5 and adds 10,0.
TEST_F(Mouse, ABorderlessFormFollowsTheMouseAfterStartCaptionDrag)
{
    form.move(100, 100);
    bool dragOnPress = true;
    // This replaces the fixture's handler, so the entry has no button or coordinates. The label's
    // other handlers stay in place and would log anything that got through during the drag.
    label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        events.push_back("label down");
        if (dragOnPress)
            form.StartCaptionDrag();
    };
    Press(*label, {5, 5});
    Move(*label, {25, 15}, Qt::LeftButton);
    EXPECT_EQ(form.pos(), QPoint(120, 110));
    // The form moved under the mouse: the label's own coordinates are back where they began.
    Move(*label, {15, 5}, Qt::LeftButton);
    EXPECT_EQ(form.pos(), QPoint(130, 110));
    Release(*label, {5, 5});
    EXPECT_EQ(events, (std::vector<std::string>{"label down"})) << "no move, release or click during the drag";
    EXPECT_FALSE(form.Dragging());
    // With the drag switched off the same label must behave normally again, which shows that the
    // release ended the drag completely.
    dragOnPress = false;
    Click(*label, {5, 5});
    EXPECT_EQ(events.back(), "label up left 5,5");
    EXPECT_EQ(events[events.size() - 2], "label click");
}

// The button state of each move is checked before the form is moved. The move by 20 without a
// button ends the drag and leaves the form at 0,0 instead of taking it to 20,0.
TEST_F(Mouse, ADragEndsWhenTheButtonIsNoLongerHeld)
{
    form.move(0, 0);
    form.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { form.StartCaptionDrag(); };
    Press(form, {200, 150});
    // A box opened meanwhile took the release; the next move comes without the button.
    Move(form, {220, 150}, Qt::NoButton);
    EXPECT_FALSE(form.Dragging());
    EXPECT_EQ(form.pos(), QPoint(0, 0));
}

// The release is delivered inside the press handler, so when StartCaptionDrag is called the button
// is already up and the request must be ignored.
TEST_F(Mouse, ADragAskedForAfterThePressWasReleasedDoesNotStart)
{
    form.move(0, 0);
    // The press handler processed messages, and the release came in meanwhile.
    label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        Release(*label, {5, 5});
        form.StartCaptionDrag();
    };
    Press(*label, {5, 5});
    EXPECT_FALSE(form.Dragging()) << "a drag started for a button already up";
    // A request remembered from before would take effect now: the move by 40 with the button held
    // would put the form at 40,0. This press runs the fixture's own handler, which starts no drag.
    Press(form, {300, 300});
    Move(form, {340, 300}, Qt::LeftButton);
    EXPECT_EQ(form.pos(), QPoint(0, 0)) << "the next press with the button held moved the window";
}

// A press whose release will not come to the control (the release goes to a box, to
// another window, or is lost) ends as a release would: OnMouseUp once, no OnClick, and
// the late release, if it still comes, gives nothing.
TEST_F(Mouse, APressWhoseReleaseGoesElsewhereEndsAsAReleaseWould)
{
    struct Case {
        const char* what;
        std::function<void()> interrupt;
        std::vector<std::string> after; // events after the press
    };
    const std::vector<Case> cases = {
        {"a box opens",
         [&] {
             // The box has to be announced to the scripted provider first, because an unexpected
             // one would fail the test on its own.
             dialogs.ExpectBox("Wait until transfer is over!", "Info", MB_OK, IDOK);
             Application().MessageBox("Wait until transfer is over!", "Info", MB_OK);
         },
         {"picture up left 3,4"}},
        {"a file dialog opens",
         [&] {
             // The nullopt answer stands for a cancelled dialog. What matters here is that the
             // dialog opens at all.
             dialogs.ExpectFileDialog(FileDialogKind::Open, "Tunedeck config (*.vqp)|*.vqp", std::nullopt);
             TOpenDialog dialog;
             dialog.SetFilter("Tunedeck config (*.vqp)|*.vqp");
             dialog.Execute();
         },
         {"picture up left 3,4"}},
        {"the form loses activation",
         [&] {
             // The event is sent directly, so no second window is needed and the outcome does not
             // depend on the window system.
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&form, &deactivate);
         },
         {"picture up left 3,4"}},
        {"a modal window blocks the form",
         [&] {
             // Qt sends this event to a window when a modal one blocks it. Sending it by hand
             // avoids opening a real modal window.
             QEvent blocked(QEvent::WindowBlocked);
             QApplication::sendEvent(&form, &blocked);
         },
         {"picture up left 3,4"}},
        {"a move comes without the button", [&] { Move(*picture, {5, 6}); }, {"picture up left 5,6", "picture move 5,6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Press(*picture, {3, 4});
        c.interrupt();
        // The expected list is the press followed by the row's own events. No row has a click, and
        // the up carries the position of the press, 3,4, except where a later move brings a newer
        // one.
        std::vector<std::string> expected{"picture down left 3,4"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(events, expected);
        events.clear();
        Release(*picture, {3, 4});
        EXPECT_TRUE(events.empty()) << "the late release was taken as well";
        // The same picture serves every row, so a press left half finished would also spoil the
        // next one. A full click with its three events shows that the state is back to normal.
        Click(*picture, {3, 4});
        EXPECT_EQ(events, (std::vector<std::string>{"picture down left 3,4", "picture click", "picture up left 3,4"}))
            << "the next click is an ordinary one";
    }
}

// The exception is caught around the single handler, shown in a box with the application title as
// caption, and the rest of the mouse handling goes on.
TEST_F(Mouse, AnExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    app->SetTitle("Tonedesk");
    label->OnClick = [](TObject*) { throw std::runtime_error("'x' is not a valid integer value"); };
    // Set before the click, because the box opens while Click is still running.
    dialogs.ExpectBox("'x' is not a valid integer value", "Tonedesk", MB_OK, IDOK);
    Click(*label, {5, 5});
    EXPECT_EQ(events.back(), "label up left 5,5") << "OnMouseUp still runs after the failed OnClick";
}

} // namespace
