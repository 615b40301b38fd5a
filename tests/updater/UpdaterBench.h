#pragma once
// The updater's window and session against the simulated processor, in-process
// on the virtual clock of the GUI fixture: Timer1 and Timer3 tick when the test
// moves time on, boxes and the file dialog are scripted, and the processor's
// memories and frame log show what reached it. The transfer worker keeps real
// time for its own pauses, so that it does not move the processor's clock.
#include "platform/d2xx/PortBackend.h"
#include "platform/vcl/testing/GuiTest.h"
#include "simulator/InProcessBackend.h"
#include "support/ProgramFileText.h"
#include "support/TemporaryFolder.h"
#include "support/simulator/ProcessorConfigs.h"
#include "updater/UpdateSession.h"
#include "updater/UpdaterWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace updatertest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using testsupport::ProgramText;

inline QString Q(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Bytes that differ from file to file (seed) and from place to place.
inline Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

inline void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class UpdaterBench : public vcl::testing::GuiTest {
protected:
    ~UpdaterBench() override
    {
        window.reset();
        session.reset();
        installed.reset();
        backend.reset();
    }

    // The processor (attached or not) and a fresh session with its window; the
    // update buttons shown (Timer3's first tick).
    void Start(sim::ProcessorConfig config = testsupport::ProcessorAt19200(), bool attached = true)
    {
        window.reset();
        session.reset();
        installed.reset();
        backend.reset();
        backend = std::make_unique<sim::InProcessBackend>(clock, std::move(config));
        backend->SetAttached(attached);
        installed = std::make_unique<d2xx::ScopedPortBackend>(*backend);
        updater::UpdateOptions options;
        options.workingDirectory = dir.Path();
        options.linkClock = &clock;
        options.workerClock = &realTime;
        session = std::make_unique<updater::UpdateSession>(options);
        window = std::make_unique<updater::TForm1>(*session);
        window->Show();
        Advance(10);
    }

    // Runs Timer1 ticks until the session has closed; the ticks it took (0: not within max).
    int TicksUntilClosed(int maxTicks = 40)
    {
        for (int tick = 1; tick <= maxTicks; ++tick) {
            const int64_t next = timers.NextTickIn(window->Timer1);
            if (next < 0)
                return session->Closed() ? tick - 1 : 0;
            Advance(uint64_t(next));
            if (session->Closed())
                return tick;
        }
        return 0;
    }

    void ExpectFileChosen(int t, const std::string& path)
    {
        dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, Q(t == 0 ? updater::kVq1Filter : updater::kVq2Filter),
                                 QString::fromStdString(path));
    }
    void ExpectBox(const std::string& text, std::string_view caption)
    {
        dialogs.ExpectBox(QString::fromStdString(text), Q(caption), vcl::MB_OK, vcl::IDOK);
    }
    // The VQ1 dialog's answer: a file of the test's folder, or nothing (cancelled).
    void ExpectVq1Choice(const std::optional<std::string>& chosen)
    {
        if (chosen)
            ExpectFileChosen(0, (dir / *chosen).string());
        else
            dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, Q(updater::kVq1Filter), std::nullopt);
    }
    // The one box of a run, "caption|text" with {file} for the chosen file's path;
    // empty: none. Returns the box with the path put in.
    std::string ExpectBoxNamingChoice(std::string box, const std::optional<std::string>& chosen)
    {
        if (const size_t at = box.find("{file}"); at != std::string::npos)
            box.replace(at, 6, (dir / *chosen).string());
        if (!box.empty()) {
            const size_t bar = box.find('|');
            ExpectBox(box.substr(bar + 1), box.substr(0, bar));
        }
        return box;
    }
    void ExpectFinished()
    {
        ExpectBox(std::string(devicelink::kProgrammingFinishedText), devicelink::kProgrammingFinishedCaption);
    }

    sim::ProcessorModel& Model() { return backend->Model(); }
    Bytes EepromBytes(sim::Eeprom which, uint16_t address, size_t n)
    {
        return Model().Memories().ReadEeprom(which, address, n);
    }
    // Frames of an opcode with this first argument byte (frame byte 5).
    size_t FramesOf(uint8_t opcode, int argument = -1)
    {
        size_t count = 0;
        for (const sim::FrameRecord& frame : Model().FramesWithOpcode(opcode))
            if (argument < 0 || (frame.bytes.size() > 5 && frame.bytes[5] == argument))
                ++count;
        return count;
    }

    testsupport::TemporaryFolder dir{"updater"};
    win::SystemClock realTime;
    std::unique_ptr<sim::InProcessBackend> backend;
    std::unique_ptr<d2xx::ScopedPortBackend> installed;
    std::unique_ptr<updater::UpdateSession> session;
    std::unique_ptr<updater::TForm1> window;
};

} // namespace updatertest
