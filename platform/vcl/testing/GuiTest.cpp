/*
 * Sets up the Qt and TApplication surroundings of a GUI test and turns pointer and key actions
 * into Qt events. The fixture makes sure a QApplication exists before it creates its TApplication,
 * then gives that the manual timers and scripted dialogs it owns itself. The mouse helpers all end
 * in SendMouse, while the key helpers build their own event. Both deliver with sendEvent, so the
 * widget has handled the event by the time a helper returns.
 */
#include "platform/vcl/testing/GuiTest.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>

namespace vcl::testing {

QApplication& EnsureQtApplication()
{
    // QApplication keeps references to argc and argv for as long as it lives, so these must be
    // static.
    static int argc = 1;
    static char name[] = "veltrona-gui-test";
    static char* argv[] = {name, nullptr};
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives as long as the test program: Qt does not take kindly to a second QApplication.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

GuiTest::GuiTest()
{
    EnsureQtApplication();
    app = std::make_unique<TApplication>();
    app->SetTimerService(&timers);
    app->SetDialogProvider(&dialogs);
}

GuiTest::~GuiTest()
{
    // Windows made by the test are gone by now; let Qt finish what they left queued.
    QCoreApplication::processEvents();
    // Comes after the queued events have run, so that they still find the application, and before
    // the timers and dialogs it was given are destroyed.
    app.reset();
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers)
{
    const QPointF local(pos);
    const QPointF inWindow = widget.window() ? QPointF(widget.mapTo(widget.window(), pos)) : local;
    QMouseEvent event(type, local, inWindow, QPointF(widget.mapToGlobal(pos)), button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
}

void Press(QWidget& widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    SendMouse(widget, QEvent::MouseButtonPress, pos, button, button, modifiers);
}

void Release(QWidget& widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Qt counts the changing button among the held ones on a press but no longer on its release,
    // hence no buttons here.
    SendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
}

void Move(QWidget& widget, QPoint pos, Qt::MouseButtons held)
{
    SendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, held);
}

void Click(QWidget& widget, QPoint pos, Qt::MouseButton button)
{
    Press(widget, pos, button);
    Release(widget, pos, button);
}

void ClickButton(QAbstractButton& button)
{
    // Four pixels from the left edge at half the height: a button 20 pixels high is clicked at (4,
    // 10).
    Click(button, QPoint(4, button.height() / 2));
}

void DoubleClickPress(QWidget& widget, QPoint pos)
{
    SendMouse(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
}

QWidget& WidgetAt(QWidget& window, QPoint windowPos)
{
    QWidget* child = window.childAt(windowPos);
    return child ? *child : window;
}

QWidget& PressAt(QWidget& window, QPoint windowPos, Qt::MouseButton button)
{
    QWidget& target = WidgetAt(window, windowPos);
    // The target expects its own coordinates: with a child at (10, 20), window point (30, 40)
    // becomes (20, 20).
    Press(target, target.mapFrom(&window, windowPos), button);
    return target;
}

void KeyPress(QWidget& widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

void KeyRelease(QWidget& widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyRelease, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

} // namespace vcl::testing
