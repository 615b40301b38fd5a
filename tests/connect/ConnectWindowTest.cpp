// The connect window itself: its components, what "Connect" changes on it, the logs
// it creates, the long-transfer display, and pictures of it for a person to look at.
#include "ConnectBench.h"
#include "platform/vcl/Application.h"

#include "platform/vcl/Screenshot.h"
#include "settingmodel/DeviceDescription.h"

#include <cstdlib>

using namespace connecttest;

namespace {

class ConnectWindow : public ConnectBench {};

struct ComponentCase {
    const char* name;
    vcl::TControl* control;
    QRect bounds;
    bool visible;
};

// Design units × 0.8.
TEST_F(ConnectWindow, ComponentsAtTheirPlaces)
{
    Start();
    devicelink::TForm1& f = *window;
    EXPECT_EQ(f.Caption(), "Tunedeck");
    EXPECT_EQ(f.ClientWidth(), 165);
    EXPECT_EQ(f.ClientHeight(), 189);
    EXPECT_EQ(f.Color(), vcl::clBlack);
    EXPECT_EQ(f.BorderStyle(), vcl::bsDialog);
    const ComponentCase cases[] = {
        {"Button1", f.Button1, {16, 8, 134, 25}, true},
        {"Image1", f.Image1, {24, 39, 98, 43}, true},
        {"CheckBox1", f.CheckBox1, {24, 94, 111, 17}, true},
        {"ProgressBar1", f.ProgressBar1, {8, 118, 150, 17}, false},
        {"ComboBox1", f.ComboBox1, {8, 118, 150, 19}, false},
        {"Button2", f.Button2, {31, 142, 104, 17}, false},
    };
    for (const ComponentCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->BoundsRect(), c.bounds);
        EXPECT_EQ(c.control->Visible(), c.visible);
    }
    EXPECT_EQ(f.Label1->Left(), 8);
    EXPECT_EQ(f.Label1->Top(), 166);
    EXPECT_EQ(f.Label1->Caption(), "Version 2.93, Rev 1, 10-07-2014");
    EXPECT_EQ(f.Label1->Font().Color, vcl::clWhite);
    EXPECT_LE(f.Label1->Left() + f.Label1->Width(), f.ClientWidth() - 3)
        << "the version text keeps clear of the window's right border";
    EXPECT_EQ(f.Button1->Caption(), "Connect");
    EXPECT_TRUE(f.Button1->Enabled());
    EXPECT_EQ(f.CheckBox1->Caption(), "Read DSP Setting");
    EXPECT_TRUE(f.CheckBox1->Checked());
    EXPECT_EQ(f.Button2->Caption(), "Firmware Update");
    EXPECT_EQ(f.ProgressBar1->Min(), 0);
    EXPECT_EQ(f.ProgressBar1->Max(), 14336);
    EXPECT_EQ(f.ComboBox1->Text(), QString::fromLatin1(devicelink::kSelectDemoText));
    EXPECT_EQ(f.ComboBox1->Items(), (QStringList{"KV20 DSP Demo", "ORVEL Demo", "TARN Demo", "LUMIK Demo",
                                                  "KV22 DSP Demo", "KV62 DSP Demo", "Corva DSP Demo",
                                                  "Pelta DSP Demo"}));
    EXPECT_FALSE(f.Timer1.Running());
    EXPECT_FALSE(f.Timer4.Running());
    EXPECT_TRUE(f.FirmwareGestureEnabled());
    // The maker's picture is drawn: not empty, not one colour.
    const QImage picture = f.Image1->Picture().Image();
    ASSERT_FALSE(picture.isNull());
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(drawn, picture.width() * picture.height() / 10);
    // "alltrans.txt" exists from the window's creation; "Debug.txt" only from "Connect".
    EXPECT_TRUE(fs::exists(dir / "alltrans.txt"));
    EXPECT_FALSE(fs::exists(dir / "Debug.txt"));
}

TEST_F(ConnectWindow, ConnectClickedByTheUserChangesTheWindowAndArmsTheHandshake)
{
    Start();
    vcl::testing::Click(*window->Button1, {20, 10});
    EXPECT_FALSE(window->Button1->Enabled());
    EXPECT_FALSE(window->CheckBox1->Visible());
    EXPECT_FALSE(window->Button2->Visible());
    EXPECT_FALSE(window->FirmwareGestureEnabled());
    EXPECT_EQ(timers.NextTickIn(window->Timer1), 200);
    EXPECT_TRUE(fs::exists(dir / "Debug.txt"));
    EXPECT_TRUE(session->Link().IsConnected());
    EXPECT_TRUE(session->Transfer().IsTransferThreadRunning());
    EXPECT_EQ(backend->PcRate(), 19200u);
    // Nothing is sent before the first tick.
    EXPECT_EQ(FrameCount(), 0u);
}

TEST_F(ConnectWindow, LongTransferShowsTheBarWhereTheDemoListWas)
{
    ASSERT_EQ(ConnectInDemoMode(3), 1);
    EXPECT_FALSE(window->isVisible());
    window->ShowTransferWindow();
    window->SetTransferBarPosition(7000);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ProgressBar1->Visible());
    EXPECT_FALSE(window->ComboBox1->Visible());
    EXPECT_EQ(window->ProgressBar1->Position(), 7000);
    window->RemoveBorderIcons();
    EXPECT_EQ(window->BorderIcons(), 0u);
    window->HideTransferWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->ProgressBar1->Visible());
}

// What the worker posts (a bar position, the end of the display) may still be queued
// when the program ends: it is dropped with the window, never run on a gone session.
TEST_F(ConnectWindow, TasksPostedToAWindowThatIsGoneAreDropped)
{
    ASSERT_EQ(ConnectInDemoMode(3), 1);
    int ran = 0;
    window->PostToGuiThread([&ran] { ++ran; });
    vcl::Application().ProcessMessages();
    EXPECT_EQ(ran, 1);
    // Posted once the worker has ended (as its last bar position can be), so that the
    // window's end has no worker to wait for, and handles no messages.
    session->Transfer().StopTransferThread();
    window->PostToGuiThread([&ran] { ++ran; });
    window.reset();
    vcl::Application().ProcessMessages();
    EXPECT_EQ(ran, 1) << "a task ran after its window had gone";
}

// Pictures of the window in its states, for a person to look at. Written when
// CONNECT_SCREENSHOT_DIR names a folder (the Xvfb script sets it).
TEST_F(ConnectWindow, Screenshots)
{
    const char* out = std::getenv("CONNECT_SCREENSHOT_DIR");
    if (!out)
        GTEST_SKIP() << "CONNECT_SCREENSHOT_DIR not set";
    const fs::path folder(out);
    fs::create_directories(folder);
    Start(ProcessorAt19200(), false);
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "connect-1-start.png").string())));
    dialogs.ExpectBox(Q(devicelink::kNoDeviceDemoQuestion), "", vcl::MB_YESNO, vcl::IDYES);
    QTimer::singleShot(0, [&] {
        app->ProcessMessages();
        EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "connect-2-demo-list.png").string())));
        window->ComboBox1->setCurrentIndex(5);
        emit window->ComboBox1->activated(5);
        app->ProcessMessages();
        EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "connect-3-demo-chosen.png").string())));
    });
    PressConnect();
    ASSERT_EQ(TicksUntilHandOver(), 1);
    window->ShowTransferWindow();
    window->SetTransferBarPosition(9000);
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "connect-4-long-transfer.png").string())));
    window->HideTransferWindow();
}

} // namespace
