// The updater's window: its components at their places, the two update buttons
// that Timer3 shows 10 ms after the start, the version text, the log file created
// with the window; and pictures of it under Xvfb for a person to look at.
#include "UpdaterBench.h"

#include "platform/vcl/Screenshot.h"
#include "updater/UpdaterPicture.h"

#include <cstdlib>

using namespace updatertest;

namespace {

class UpdaterWindow : public UpdaterBench {};

struct ComponentCase {
    const char* name;
    QWidget* control;
    QRect bounds;
    bool visible;
};

TEST_F(UpdaterWindow, ComponentsAtTheirPlaces)
{
    Start();
    updater::TForm1& f = *window;
    EXPECT_EQ(f.Caption(), "VQ-File-Update");
    EXPECT_EQ(f.ClientWidth(), 168);
    EXPECT_EQ(f.ClientHeight(), 192);
    EXPECT_EQ(f.Color(), vcl::clBlack);
    EXPECT_EQ(f.BorderStyle(), vcl::bsDialog);
    const ComponentCase cases[] = {
        {"Image1", f.Image1, {24, 8, 123, 54}, true},
        {"Button3", f.Button3, {8, 72, 153, 41}, true},
        {"Button4", f.Button4, {8, 120, 153, 41}, true},
        {"Button2", f.Button2, {32, 144, 105, 17}, false},
        {"ProgressBar1", f.ProgressBar1, {8, 120, 153, 17}, false},
    };
    for (const ComponentCase& c : cases) {
        EXPECT_EQ(c.control->geometry(), c.bounds) << c.name;
        EXPECT_EQ(c.control->isVisible(), c.visible) << c.name;
    }
    EXPECT_EQ(f.Label1->pos(), QPoint(8, 168));
    EXPECT_EQ(f.Label1->Caption(), "Version 2.10, Rev 1, 06-03-2011");
    // The whole text inside the window, as far from its right edge as from its left.
    EXPECT_LE(f.Label1->geometry().right() + 1, f.ClientWidth() - 8) << f.Label1->geometry().width();
    EXPECT_EQ(f.Button3->Caption(), "Update VQ1 File");
    EXPECT_EQ(f.Button4->Caption(), "Update VQ2 File");
    EXPECT_EQ(f.ProgressBar1->Max(), 14336);
}

// The picture's words stop short of its right edge at every size it is drawn at
// (the window's picture and the 256-pixel menu icon): a word cut by the edge
// reads as another one.
TEST_F(UpdaterWindow, PictureWordsEndInsideThePicture)
{
    const QSize sizes[] = {{123, 54}, {256, 256}};
    for (const QSize size : sizes) {
        const QImage picture = updater::DrawUpdaterPicture(size.width(), size.height());
        // Below the maker's name: the chip and the words beside it.
        int rightmost = -1;
        for (int y = picture.height() / 2; y < picture.height(); ++y)
            for (int x = picture.width() - 1; x > rightmost; --x)
                if (qAlpha(picture.pixel(x, y)) != 0)
                    rightmost = x;
        EXPECT_LT(rightmost, picture.width() - 2) << size.width() << "x" << size.height();
    }
}

TEST_F(UpdaterWindow, Timer3ShowsTheUpdateButtonsAfter10Ms)
{
    const testsupport::TemporaryFolder other("updater-window");
    backend = std::make_unique<sim::InProcessBackend>(clock, testsupport::ProcessorAt19200());
    installed = std::make_unique<d2xx::ScopedPortBackend>(*backend);
    updater::UpdateOptions options;
    options.workingDirectory = other.Path();
    options.linkClock = &clock;
    session = std::make_unique<updater::UpdateSession>(options);
    window = std::make_unique<updater::TForm1>(*session);
    window->Show();
    EXPECT_FALSE(window->Button3->isVisible()) << "hidden at start";
    EXPECT_FALSE(window->Button4->isVisible()) << "hidden at start";
    EXPECT_TRUE(fs::exists(other / "alltrans.txt")) << "created with the window";
    Advance(9);
    EXPECT_FALSE(window->Button3->isVisible()) << "shown before Timer3's first tick";
    Advance(1);
    EXPECT_TRUE(window->Button3->isVisible());
    EXPECT_TRUE(window->Button4->isVisible());
    EXPECT_FALSE(window->Timer1.Enabled()) << "no handshake before an update button";
}

// A second press while the handshake probes starts nothing new.
TEST_F(UpdaterWindow, OneUpdatePerRun)
{
    Start();
    Model().Faults().Add(sim::FaultRule{sim::FaultAction::LoseRequest, 0, 0, {10}, 1, 0, std::nullopt, std::nullopt});
    vcl::testing::ClickButton(*window->Button4);
    Advance(200);
    vcl::testing::ClickButton(*window->Button3);
    EXPECT_EQ(session->UpdateType(), 2);
    window->Close();
    EXPECT_TRUE(app->Terminated());
}

TEST_F(UpdaterWindow, Screenshots)
{
    const char* out = std::getenv("UPDATER_SCREENSHOT_DIR");
    if (!out)
        GTEST_SKIP() << "UPDATER_SCREENSHOT_DIR not set";
    const fs::path folder(out);
    fs::create_directories(folder);
    Start();
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "updater-1-start.png").string())));
}

} // namespace
