#pragma once
// The connect window and its session against the simulated processor, in-process
// on the virtual clock of the GUI fixture: Timer1 and Timer4 tick when the test
// moves time on, boxes are scripted, and the processor's frame log shows what
// reached it. The transfer worker keeps real time for its own pauses, so that it
// does not move the processor's clock.
#include "devicelink/windows/ConnectWindow.h"
#include "devicelink/session/DeviceLinkSession.h"
#include "platform/d2xx/PortBackend.h"
#include "platform/vcl/testing/GuiTest.h"
#include "simulator/InProcessBackend.h"
#include "support/SampleDescriptions.h"
#include "support/TemporaryFolder.h"
#include "support/session/RecordingHandOver.h"
#include "support/WaitUntil.h"
#include "support/simulator/ProcessorConfigs.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace connecttest {

namespace fs = std::filesystem;

inline QString Q(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

using testsupport::ProcessorAt19200;

class ConnectBench : public vcl::testing::GuiTest {
protected:
    ConnectBench() { testsupport::CopySampleDescriptions(VELTRONA_BINARY_DIR, dir.Path()); }
    ~ConnectBench() override
    {
        window.reset();
        session.reset();
        installed.reset();
        backend.reset();
    }

    // The processor (attached or not) and a fresh session with its connect window; the
    // hand-over is the recording stand-in for the panels.
    void Start(sim::ProcessorConfig config = ProcessorAt19200(), bool attached = true)
    {
        window.reset();
        session.reset();
        installed.reset();
        backend.reset();
        backend = std::make_unique<sim::InProcessBackend>(clock, std::move(config));
        backend->SetAttached(attached);
        installed = std::make_unique<d2xx::ScopedPortBackend>(*backend);
        devicelink::SessionOptions options;
        options.workingDirectory = dir.Path();
        options.linkClock = &clock;
        options.workerClock = &realTime;
        options.timeOfDay = [this] { return int32_t(clock.NowMicros() / 1000); };
        handOver.steps.clear();
        handOver.connectWindowShown = [this] { return window && window->isVisible(); };
        session = std::make_unique<devicelink::DeviceLinkSession>(handOver, options);
        window = std::make_unique<devicelink::TForm1>(*session);
        window->Show();
    }

    // Presses "Connect" (a real click on the button).
    void PressConnect() { window->Button1->Click(); }

    // Runs Timer1 ticks until the hand-over; the number of ticks it took (0: none within max).
    int TicksUntilHandOver(int maxTicks = 20)
    {
        for (int tick = 1; tick <= maxTicks; ++tick) {
            const int64_t next = timers.NextTickIn(window->Timer1);
            if (next < 0)
                return 0;
            Advance(uint64_t(next));
            if (session->HandedOver())
                return tick;
        }
        return 0;
    }

    // No processor attached: Yes to the demo question, this demo model chosen from
    // the list, "Connect" pressed. The Timer1 ticks until the hand-over (0: none).
    int ConnectInDemoMode(int demoModel)
    {
        Start(ProcessorAt19200(), false);
        dialogs.ExpectBox(Q(devicelink::kNoDeviceDemoQuestion), "", vcl::MB_YESNO, vcl::IDYES);
        ChooseDemoModelSoon(demoModel);
        PressConnect();
        return TicksUntilHandOver();
    }

    // The list choice the user makes while "Connect" waits for it.
    void ChooseDemoModelSoon(int index)
    {
        QTimer::singleShot(0, [this, index] {
            window->ComboBox1->setCurrentIndex(index);
            emit window->ComboBox1->activated(index);
        });
    }

    sim::ProcessorModel& Model() { return backend->Model(); }
    // Frames of an opcode with this first argument byte (frame byte 5).
    size_t FramesOf(uint8_t opcode, int argument = -1)
    {
        size_t count = 0;
        for (const sim::FrameRecord& frame : Model().FramesWithOpcode(opcode))
            if (argument < 0 || (frame.bytes.size() > 5 && frame.bytes[5] == argument))
                ++count;
        return count;
    }
    size_t FrameCount() { return Model().FrameLog().size(); }

    // Runs window messages until the condition holds (the worker hands its question
    // and its Yes to the GUI thread); false after 20 s.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        return testsupport::WaitUntil(condition, [this] { app->ProcessMessages(); }, std::chrono::seconds(20));
    }

    testsupport::TemporaryFolder dir{"connect"};
    win::SystemClock realTime;
    std::unique_ptr<sim::InProcessBackend> backend;
    std::unique_ptr<d2xx::ScopedPortBackend> installed;
    testsupport::RecordingHandOver handOver;
    std::unique_ptr<devicelink::DeviceLinkSession> session;
    std::unique_ptr<devicelink::TForm1> window;
};

} // namespace connecttest
