#pragma once
// What GUI tests need: one QApplication for the test program (offscreen unless
// QT_QPA_PLATFORM says otherwise), a fixture with a fresh TApplication whose timers move
// only when the test says so and whose boxes are scripted, and real Qt mouse and key
// events for the widgets.
//
//   class MyTest : public vcl::testing::GuiTest {};
//   TEST_F(MyTest, ...) {
//       dialogs.ExpectBox("Wait until transfer is over!", "Info", vcl::MB_OK, vcl::IDOK);
//       form.Show();
//       Advance(200);                         // runs the ticks due in the next 200 ms
//       auto* target = PressAt(form, {30, 40}); // the topmost control there gets the press
//   }
#include "platform/vcl/Application.h"
#include "platform/vcl/TimerService.h"
#include "platform/vcl/testing/ScriptedDialogs.h"
#include "platform/win/Clock.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace vcl::testing {

QApplication& EnsureQtApplication();

class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    // Runs the timer ticks due within the next ms milliseconds (and moves `clock`).
    int Advance(uint64_t ms) { return timers.Advance(ms); }

    win::VirtualClock clock;
    ManualTimerService timers{&clock};
    ScriptedDialogProvider dialogs;
    std::unique_ptr<TApplication> app;
};

// ---- mouse: positions are in the receiving widget's coordinates
void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Press(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Release(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Move(QWidget& widget, QPoint pos, Qt::MouseButtons held = Qt::NoButton);
// Press and release.
void Click(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
// A user's click on a push button, check box or radio item (on its indicator, where a
// click always counts).
void ClickButton(QAbstractButton& button);
// The second press of a double click (after a Click).
void DoubleClickPress(QWidget& widget, QPoint pos);

// The widget the window system would give a press at this point of the window: the
// topmost visible child there, or the window itself.
QWidget& WidgetAt(QWidget& window, QPoint windowPos);
// Presses at a point of the window on the widget found there; returns it.
QWidget& PressAt(QWidget& window, QPoint windowPos, Qt::MouseButton button = Qt::LeftButton);

// ---- keys, sent to the widget (a form gets them as the focused window would)
void KeyPress(QWidget& widget, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool autoRepeat = false);
void KeyRelease(QWidget& widget, Qt::Key key, const QString& text = {},
                Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);

} // namespace vcl::testing
