#include "support/tonedesk/ProgramBench.h"

#include "platform/vcl/Application.h"
#include "settingmodel/SettingFileLoad.h"
#include "simulator/ProcessorIdentity.h"
#include "simulator/ProgramBanks.h"
#include "support/SampleDescriptions.h"
#include "support/WaitUntil.h"
#include "support/simulator/ProcessorConfigs.h"

#include <gtest/gtest.h>

#include <chrono>

namespace testsupport {

ProgramBench::ProgramBench(const std::string& folderPrefix) : dir(folderPrefix)
{
    CopySampleDescriptions(VELTRONA_BINARY_DIR, dir.Path());
}

ProgramBench::~ProgramBench()
{
    program.reset();
    installed.reset();
    backend.reset();
}

void ProgramBench::Start(const std::string& model, bool attached)
{
    program.reset();
    installed.reset();
    backend.reset();
    sim::ProcessorConfig config = ProcessorAt19200();
    config.identity = *sim::IdentityForModel(model);
    backend = std::make_unique<sim::InProcessBackend>(clock, config);
    backend->SetAttached(attached);
    installed = std::make_unique<d2xx::ScopedPortBackend>(*backend);
    NewProgram();
    sim::WriteSettingImage(backend->Model().Memories(), settingmodel::EncodeSetting(program->SettingTarget()));
    program->ConnectWindow().Show();
}

void ProgramBench::ClickKitButton(QWidget& panel, panels::PanelWidgetKit& kit, int index, Qt::MouseButton button)
{
    ASSERT_GE(index, 0);
    ASSERT_LT(index, kit.ButtonCount());
    const QWidget& image = *kit.Button(index).Image;
    ASSERT_TRUE(image.isVisible()) << "button " << index << " is hidden";
    const QPoint middle = image.geometry().center();
    QWidget& pressed = vcl::testing::PressAt(panel, middle, button);
    vcl::testing::Release(pressed, pressed.mapFrom(&panel, middle), button);
    Advance(100);
}

void ProgramBench::RestartProgram()
{
    program.reset();
    backend->Model().PowerCycle(clock.NowMicros());
    NewProgram();
    program->ConnectWindow().Show();
}

void ProgramBench::NewProgram()
{
    devicelink::SessionOptions options;
    options.workingDirectory = dir.Path();
    options.linkClock = &clock;
    options.workerClock = workerClock;
    program = std::make_unique<tonedesk::Program>(options);
}

void ProgramBench::ConnectAndHandOver()
{
    devicelink::TForm1& window = program->ConnectWindow();
    window.Button1->Click();
    for (int tick = 0; tick < 20 && !program->Session().HandedOver(); ++tick) {
        const int64_t next = timers.NextTickIn(window.Timer1);
        ASSERT_GE(next, 0) << "the handshake stopped before the hand-over";
        Advance(uint64_t(next));
    }
    ASSERT_TRUE(program->Session().HandedOver()) << "no hand-over within 20 ticks";
}

void ProgramBench::WaitUntilTheRingIsEmpty()
{
    // The ring empties when the worker takes its last entry; the port is free once that
    // exchange is over (a read of the GUI thread right after would find it taken).
    const auto idle = [this] {
        const devicelink::DeviceLink& link = program->Session().Link();
        using devicelink::BusyFlag;
        return program->Session().Transfer().FillLevel() == 0 && !link.IsBusy(BusyFlag::DspRead) &&
               !link.IsBusy(BusyFlag::DspWriteOrIdentification) && !link.IsBusy(BusyFlag::EepromRead) &&
               !link.IsBusy(BusyFlag::EepromWrite);
    };
    EXPECT_TRUE(WaitUntil(idle, [] {}, std::chrono::seconds(20)))
        << "the worker did not drain the ring";
}

void ProgramBench::WaitUntilTheTransferIsOver()
{
    WaitUntilTheRingIsEmpty();
    // The worker ends the display after some empty polls of its own, in real time: it
    // counts the display down and then posts the hiding of the bar to the GUI thread.
    // The countdown alone says nothing about the window (the post may come a moment
    // later), so the wait lasts until the bar has gone as well.
    const auto ended = [this] {
        return !program->Session().Transfer().TransferPending() && !program->ConnectWindow().ProgressBar1->Visible();
    };
    EXPECT_TRUE(WaitUntil(ended, [] { vcl::Application().ProcessMessages(); }, std::chrono::seconds(20)))
        << "the long-transfer display did not end";
}

std::vector<ReceivedWrite> ProgramBench::TakeReceivedWrites()
{
    WaitUntilTheRingIsEmpty();
    std::vector<ReceivedWrite> writes = WritesIn(Processor().FrameLog());
    Processor().ClearFrameLog();
    return writes;
}

} // namespace testsupport
