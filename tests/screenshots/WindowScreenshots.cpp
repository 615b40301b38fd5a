// Pictures of every window of the three programs, for a person to look at: for each
// sample model the DSP tool against the in-process processor simulator (connect
// window at start and during a long transfer, main, align and configuration panels,
// options, expert and device configuration windows, the sweep window), the updater
// with and without a processor, and the analyzer with its settings page. Each window
// is shown alone and taken from the screen with the frame the window manager gave
// it, so the tool is meant to run on an X display (take-screenshots.sh starts Xvfb,
// with or without openbox). Message boxes are taken too, over the window behind them.
// Writes <folder>/<model>/<window>.png and <folder>/<model>-sheet.png.
//
// Usage: window_screenshots <output folder> [model...]   (default: every sample model)
#include "analyzer/window/MainWindow.h"
#include "analyzer/window/MainWindowForm.h"
#include "platform/d2xx/PortBackend.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogProvider.h"
#include "platform/vcl/FontFiles.h"
#include "platform/vcl/TimerService.h"
#include "platform/win/Clock.h"
#include "settingmodel/SettingFileLoad.h"
#include "simulator/InProcessBackend.h"
#include "simulator/ProcessorIdentity.h"
#include "simulator/ProgramBanks.h"
#include "support/SampleDescriptions.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"
#include "support/simulator/ProcessorConfigs.h"
#include "tonedesk/Program.h"
#include "tools/contactsheet/ContactSheet.h"
#include "updater/UpdateSession.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tools::NamedPicture;

// Runs the program's queued work for a while in real time: the window manager maps,
// frames and draws in its own process.
void Settle(std::chrono::milliseconds time)
{
    testsupport::WaitUntil([] { return false; }, [] { QApplication::processEvents(); }, time);
}

bool OfOneColour(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return false;
    return true;
}

// The window as the screen shows it, its frame included.
QImage TakeFromScreen(QWidget& window)
{
    testsupport::WaitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); },
                           [] { QApplication::processEvents(); }, 5000ms);
    // A framed window under a window manager: wait until the frame is there.
    if (!(window.windowFlags() & Qt::FramelessWindowHint) && qEnvironmentVariableIsSet("SCREENSHOTS_WINDOW_MANAGER"))
        testsupport::WaitUntil([&] { return window.frameGeometry() != window.geometry(); },
                               [] { QApplication::processEvents(); }, 3000ms);
    // A window mapped again (its frame changed) may still be exposing: a picture of one
    // colour is taken again.
    QImage picture;
    for (int attempt = 0; attempt < 10; ++attempt) {
        window.repaint();
        Settle(300ms);
        // A window without a frame is taken by itself: where the window manager put it
        // after its frame went may not have reached the program yet.
        const QRect frame = window.frameGeometry();
        picture = (frame.size() == window.size()
                       ? QGuiApplication::primaryScreen()->grabWindow(window.winId())
                       : QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                                      frame.height()))
                      .toImage();
        if (!OfOneColour(picture))
            return picture;
    }
    // Not on the screen after all this time: what the window draws, without its frame.
    std::printf("  %s: not on the screen, drawn by itself\n", qPrintable(window.windowTitle()));
    return window.grab().toImage();
}

// Message boxes are the programs' own (QtDialogProvider), taken from the screen with
// the windows behind them and answered with the first button they offer (Yes or OK).
class ScreenshotDialogs final : public vcl::DialogProvider {
public:
    std::vector<NamedPicture>* pictures = nullptr;

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        std::printf("  box: \"%s\" (%s)\n", qPrintable(text), qPrintable(caption));
        QTimer::singleShot(0, [this] { TakeAndAnswer(0); });
        return boxes_.MessageBox(text, caption, flags);
    }
    bool ExecuteFileDialog(vcl::FileDialogRequest&) override { return false; }

private:
    void TakeAndAnswer(int attempt)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (attempt < 100)
                QTimer::singleShot(20, [this, attempt] { TakeAndAnswer(attempt + 1); });
            return;
        }
        TakeFromScreen(*box);
        if (pictures) {
            QRect area = box->frameGeometry();
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window != box && window->isVisible())
                    area |= window->frameGeometry();
            pictures->emplace_back(QStringLiteral("box-%1").arg(pictures->size()),
                                   QGuiApplication::primaryScreen()
                                       ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                       .toImage());
        }
        box->buttons().first()->click();
    }

    vcl::QtDialogProvider boxes_;
};

// One application with timers on a virtual clock that the tool moves, as the tests do.
struct Bench {
    win::VirtualClock clock;
    win::SystemClock realTime;
    vcl::ManualTimerService timers{&clock};
    ScreenshotDialogs dialogs;
    vcl::TApplication app;
    testsupport::TemporaryFolder dir{"screenshots"};

    Bench()
    {
        app.SetTimerService(&timers);
        app.SetDialogProvider(&dialogs);
        testsupport::CopySampleDescriptions(VELTRONA_BINARY_DIR, dir.Path());
    }
};

void Shoot(std::vector<NamedPicture>& pictures, const QString& name, QWidget& window)
{
    window.show();
    window.raise();
    pictures.emplace_back(name, TakeFromScreen(window));
    window.hide();
    QApplication::processEvents();
}

bool DspToolWindows(Bench& bench, const std::string& model, std::vector<NamedPicture>& pictures)
{
    sim::ProcessorConfig config = testsupport::ProcessorAt19200();
    config.identity = *sim::IdentityForModel(model);
    sim::InProcessBackend backend(bench.clock, config);
    d2xx::ScopedPortBackend installed(backend);
    devicelink::SessionOptions options;
    options.workingDirectory = bench.dir.Path();
    options.linkClock = &bench.clock;
    options.workerClock = &bench.realTime;
    tonedesk::Program program(options);
    // A processor that has been stored to, so the hand-over reads a setting back.
    sim::WriteSettingImage(backend.Model().Memories(), settingmodel::EncodeSetting(program.SettingTarget()));

    devicelink::TForm1& connect = program.ConnectWindow();
    connect.Show();
    pictures.emplace_back(QStringLiteral("connect"), TakeFromScreen(connect));
    connect.Button1->Click();
    for (int tick = 0; tick < 20 && !program.Session().HandedOver(); ++tick) {
        const int64_t next = bench.timers.NextTickIn(connect.Timer1);
        if (next < 0)
            break;
        bench.timers.Advance(uint64_t(next));
    }
    if (!program.Session().HandedOver()) {
        std::fprintf(stderr, "window_screenshots: %s did not hand over\n", model.c_str());
        return false;
    }
    testsupport::WaitUntil([&] { return !program.Session().Transfer().TransferPending(); },
                           [] { QApplication::processEvents(); }, 20000ms);
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();

    Shoot(pictures, QStringLiteral("main"), program.MainPanel());
    Shoot(pictures, QStringLiteral("align"), program.AlignPanel());
    if (program.Model().Description().HasDeviceConfiguration())
        Shoot(pictures, QStringLiteral("configuration"), program.ConfigPanel());
    Shoot(pictures, QStringLiteral("options"), program.OptionsWindow());
    Shoot(pictures, QStringLiteral("expert"), program.ExpertWindow());
    Shoot(pictures, QStringLiteral("device-configuration"), program.DeviceConfigWindow());
    Shoot(pictures, QStringLiteral("sweep"), program.SweepWindow());

    // The long-transfer display as a slot selection or Store opens it.
    connect.ShowTransferWindow();
    connect.SetTransferBarMaximum(14336);
    connect.SetTransferBarPosition(5000);
    connect.RemoveBorderIcons();
    pictures.emplace_back(QStringLiteral("connect-transfer"), TakeFromScreen(connect));
    connect.HideTransferWindow();
    QApplication::processEvents();
    return true;
}

void UpdaterWindow(Bench& bench, bool attached, const QString& name, std::vector<NamedPicture>& pictures)
{
    sim::InProcessBackend backend(bench.clock, testsupport::ProcessorAt19200());
    backend.SetAttached(attached);
    d2xx::ScopedPortBackend installed(backend);
    updater::UpdateOptions options;
    options.workingDirectory = bench.dir.Path();
    options.linkClock = &bench.clock;
    updater::UpdateSession session(options);
    updater::TForm1 window(session);
    window.Show();
    bench.timers.Advance(10); // the update buttons appear
    pictures.emplace_back(name, TakeFromScreen(window));
    if (!attached) {
        // The box about the missing interface, over the window.
        window.Button3->Click();
        bench.timers.Advance(200);
    }
    window.hide();
    QApplication::processEvents();
}

void AnalyzerWindow(std::vector<NamedPicture>& pictures)
{
    MainWindow window;
    window.show();
    pictures.emplace_back(QStringLiteral("analyzer"), TakeFromScreen(window));
    window.ui->ppSettings->click();
    pictures.emplace_back(QStringLiteral("analyzer-settings"), TakeFromScreen(window));
    window.hide();
    QApplication::processEvents();
}

bool WritePictures(const QDir& out, const QString& name, const std::vector<NamedPicture>& pictures)
{
    out.mkpath(name);
    for (const auto& [picture, image] : pictures)
        if (!image.save(out.filePath(name + QLatin1Char('/') + picture + QStringLiteral(".png")))) {
            std::fprintf(stderr, "window_screenshots: cannot write %s/%s.png\n", qPrintable(name), qPrintable(picture));
            return false;
        }
    return tools::ContactSheet(name, pictures, 2200).save(out.filePath(name + QStringLiteral("-sheet.png")));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_screenshots <output folder> [model...]\n");
        return 2;
    }
    if (!vcl::LoadFontFiles()) {
        std::fprintf(stderr, "window_screenshots: the DejaVu font files are missing\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    std::vector<std::string> models(argv + 2, argv + argc);
    if (models.empty())
        models = sim::KnownModels();

    Bench bench;
    // The updater and the analyzer show no model of their own: taken once, on every sheet.
    std::vector<NamedPicture> shared;
    bench.dialogs.pictures = &shared;
    UpdaterWindow(bench, true, QStringLiteral("updater"), shared);
    UpdaterWindow(bench, false, QStringLiteral("updater-no-device"), shared);
    for (NamedPicture& picture : shared)
        if (picture.first.startsWith(QLatin1String("box-")))
            picture.first = QStringLiteral("updater-no-device-") + picture.first;
    AnalyzerWindow(shared);

    for (const std::string& model : models) {
        if (!sim::IdentityForModel(model)) {
            std::fprintf(stderr, "window_screenshots: no model %s\n", model.c_str());
            return 1;
        }
        std::printf("%s\n", model.c_str());
        std::vector<NamedPicture> pictures;
        bench.dialogs.pictures = &pictures;
        if (!DspToolWindows(bench, model, pictures))
            return 1;
        pictures.insert(pictures.end(), shared.begin(), shared.end());
        if (!WritePictures(out, QString::fromStdString(model), pictures))
            return 1;
    }
    std::printf("window_screenshots: pictures written to %s\n", qPrintable(out.absolutePath()));
    return 0;
}
