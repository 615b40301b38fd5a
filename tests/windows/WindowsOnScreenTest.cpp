// Every window of the DSP tool on a real X display with a window manager (openbox),
// on the screen size the test is run with (run-under-xvfb.sh): each opens with its
// frame inside the screen's available area, and a borderless panel dragged past the
// top of the screen keeps its close button reachable.
#include "support/tonedesk/ProgramBench.h"
#include "support/x11/XDisplay.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace {

using testsupport::PumpEventsUntil;
using namespace std::chrono_literals;

std::string Describe(const QRect& r)
{
    std::ostringstream s;
    s << r.width() << " x " << r.height() << " at " << r.x() << ", " << r.y();
    return s.str();
}

class WindowsOnScreen : public testsupport::ProgramBench {
protected:
    WindowsOnScreen() : ProgramBench("onscreen") {}

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on an X display (run-under-xvfb.sh)";
        ASSERT_TRUE(display.Open());
        std::string problem;
        ASSERT_TRUE(manager.Start(display, &problem)) << problem;
        Start("KV20");
        ConnectAndHandOver();
        WaitUntilTheTransferIsOver();
    }

    // Shown, mapped by the window manager and (with a border) framed.
    bool Settled(vcl::TForm& form)
    {
        const xcb_window_t window = form.windowHandle() ? form.windowHandle()->winId() : form.winId();
        if (!form.isVisible() || display.Cardinal(window, "WM_STATE") != 1u)
            return false;
        return form.BorderStyle() == vcl::bsNone || display.Cardinal(window, "_NET_FRAME_EXTENTS").has_value();
    }

    testsupport::XDisplay display;
    testsupport::WindowManager manager;
};

TEST_F(WindowsOnScreen, EveryWindowOpensInsideTheAvailableArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Start {
        const char* what;
        std::optional<QPoint> place; // asked for before the window is shown
    };
    const Start starts[] = {
        {"placed by the window manager", std::nullopt},
        // Where an earlier session or the window manager may have left it.
        {"placed near the bottom right corner", area.bottomRight() - QPoint(100, 100)},
        {"placed above and left of the screen", area.topLeft() - QPoint(300, 300)},
    };
    for (const Start& start : starts) {
        for (vcl::TForm* form : vcl::Application().Forms()) {
            SCOPED_TRACE(QStringLiteral("\"%1\" %2").arg(form->Caption(), QString::fromLatin1(start.what)).toStdString());
            if (start.place)
                form->move(*start.place);
            form->Show();
            ASSERT_TRUE(PumpEventsUntil([&] { return Settled(*form); }))
                << "the window manager did not show the window: visible " << form->isVisible() << ", WM_STATE "
                << display.Cardinal(form->winId(), "WM_STATE").value_or(0);
            // Placement by the window manager and the form's answer to it come as events.
            PumpEventsUntil([&] { return area.contains(form->frameGeometry()); }, 3s);
            EXPECT_TRUE(area.contains(form->frameGeometry()))
                << Describe(form->frameGeometry()) << " is not inside " << Describe(area);
            form->SetVisible(false);
            PumpEventsUntil([&] { return display.Cardinal(form->winId(), "WM_STATE") != 1u; }, 3s);
        }
    }
}

TEST_F(WindowsOnScreen, APanelDraggedPastTheTopKeepsItsCloseButtonReachable)
{
    panels::TForm2& panel = program->MainPanel();
    panel.Show();
    ASSERT_TRUE(PumpEventsUntil([&] { return Settled(panel); }))
        << "the window manager did not show the panel: visible " << panel.isVisible() << ", WM_STATE "
        << display.Cardinal(panel.windowHandle() ? panel.windowHandle()->winId() : panel.winId(), "WM_STATE").value_or(0)
        << ", winId " << panel.winId() << ", handle " << (panel.windowHandle() ? panel.windowHandle()->winId() : 0);
    const QRect area = panel.screen()->availableGeometry();
    const panels::stKeyDef& close = panel.Kit.Button(panel.CloseButton);
    QWidget& face = close.Image->Widget();
    // A press on the background drags the window; the mouse goes far above the screen.
    const QPoint pressAt{500, 12};
    QWidget& target = vcl::testing::PressAt(panel, pressAt);
    const QPoint pressed = panel.mapToGlobal(pressAt);
    for (const int up : {100, 400, 2000}) {
        // The window moves under the mouse: the point is given on the screen.
        vcl::testing::Move(target, target.mapFromGlobal(pressed - QPoint(0, up)), Qt::LeftButton);
        const QRect onScreen(face.mapToGlobal(QPoint(0, 0)), face.size());
        EXPECT_TRUE(area.contains(onScreen)) << "dragged " << up << " px up, the close button lies at "
                                             << Describe(onScreen) << ", outside " << Describe(area);
    }
    vcl::testing::Release(target, target.mapFromGlobal(pressed - QPoint(0, 2000)));
}

} // namespace
