// The analyzer's boxes and dialogs on a real X display with a window manager (openbox),
// the window kept on top with T: each one opens above the window and takes the
// keyboard, so the user can answer it (a box below the window would block all input
// and the analyzer would look frozen). Keys are real key events (xdotool), sent to
// whatever window has the keyboard.
#include "AnalyzerTestSupport.h"
#include "support/x11/XDisplay.h"
#include "window/MainWindowForm.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace sonoview;
using namespace sonoview::test;

namespace {

using testsupport::PumpEventsUntil;
using namespace std::chrono_literals;

// A real key press and release, to the window that has the keyboard.
void PressKey(const char* key)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}), 0)
        << "xdotool (scripts/install-deps) runs";
}

struct BoxCase {
    const char* what;
    std::function<void(MainWindow&)> open; // returns when the box has been answered
};

TEST(AnalyzerBoxes, EachBoxOpensAboveTheWindowKeptOnTopAndTakesAKey)
{
    testApplication();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on an X display (run-under-xvfb.sh)";
    testsupport::XDisplay display;
    ASSERT_TRUE(display.Open());
    testsupport::WindowManager manager;
    std::string problem;
    ASSERT_TRUE(manager.Start(display, &problem)) << problem;

    AnalyzerServices services;
    services.devices = std::make_unique<FakeCaptureDevices>(); // the dialogs are the real ones
    MainWindow window(nullptr, std::move(services));
    window.show();
    ASSERT_TRUE(PumpEventsUntil([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }))
        << "the analyzer has the keyboard";
    PressKey("t");
    ASSERT_TRUE(PumpEventsUntil([&] { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }))
        << "T keeps the window on top";
    // T made a new native window (QWidget::winId() still names the old one): the window
    // is looked at through its QWindow.
    QWindow& analyzer = *window.windowHandle();
    ASSERT_TRUE(PumpEventsUntil([&] { return analyzer.isVisible() && QGuiApplication::focusWindow() == &analyzer; }))
        << "the window kept on top is shown and has the keyboard";

    const BoxCase cases[] = {
        {"the logo's question", [](MainWindow& w) { w.ui->pushButton_5->click(); }},
        {"Save Result Curve", [](MainWindow& w) { emit w.ui->ppSaveImg->pressed(); }},
        {"Open File", [](MainWindow& w) { emit w.ui->pushButton_2->pressed(); }},
        {"Save Reference Curve", [](MainWindow& w) { emit w.ui->pushButton_4->pressed(); }},
        {"a message", [](MainWindow& w) { w.dialogs().showMessage(&w, QStringLiteral("\"x.zelref\" could not be written.")); }},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool opened = false, above = false, answeredByKey = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            opened = PumpEventsUntil([&] {
                box = QApplication::activeModalWidget();
                return box && box->isVisible() && display.Place(box->windowHandle()->winId()) >= 0;
            });
            if (!opened)
                return;
            const xcb_window_t boxWindow = box->windowHandle()->winId();
            above = PumpEventsUntil([&] { return display.Place(boxWindow) > display.Place(analyzer.winId()); });
            PumpEventsUntil([&] { return QGuiApplication::focusWindow() == box->windowHandle(); }, 3s);
            PressKey("Escape");
            answeredByKey = PumpEventsUntil([&] { return !box->isVisible(); }, 5s);
            if (!answeredByKey)
                box->close(); // so that the test goes on
        });
        c.open(window);
        EXPECT_TRUE(opened) << "no box came";
        EXPECT_TRUE(above) << "the box lies below the analyzer";
        EXPECT_TRUE(answeredByKey) << "the key did not reach the box";
        ASSERT_TRUE(PumpEventsUntil([&] { return QGuiApplication::focusWindow() == &analyzer; }))
            << "the analyzer has the keyboard again";
    }
}

} // namespace
