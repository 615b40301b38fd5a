#pragma once
// The device link's real exchange code against the simulated processor,
// in-process on a virtual clock: FT_Open(0) opens the model.
#include "devicelink/DeviceLink.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

namespace simtest {

// The requests without a function of their own, as their callers send them.
inline bool Identify(devicelink::DeviceLink& link, std::span<uint8_t> identity)
{
    return link.Exchange(std::array<uint8_t, 1>{8}, 174, devicelink::kIdentifyPolls, devicelink::PortAccess::Refusable,
                         identity, devicelink::BusyFlag::DspWriteOrIdentification);
}

inline bool SendProgrammingDone(devicelink::DeviceLink& link)
{
    return link.Exchange(std::array<uint8_t, 1>{13}, 1, devicelink::kProgrammingDonePolls, devicelink::PortAccess::Wait);
}

inline bool SendBootloaderEntry(devicelink::DeviceLink& link)
{
    return link.Exchange(std::array<uint8_t, 5>{12, 1, 2, 3, 4}, 5, devicelink::kEnterBootloaderPolls,
                         devicelink::PortAccess::Wait);
}

// Answers the failure question and counts what the link asked and logged.
class ScriptedLinkUi final : public devicelink::LinkUi {
public:
    bool AskCloseApplication(std::string_view, std::string_view) override
    {
        ++questions;
        return answerYes;
    }
    void ClearProgressCountdown() override { ++countdownsCleared; }
    void StartStopTimer() override { ++stopTimersStarted; }

    bool answerYes = false;
    int questions = 0;
    int countdownsCleared = 0;
    int stopTimersStarted = 0;
};

class CountingLinkLog final : public devicelink::LinkLog {
public:
    void LogCommand(uint8_t, const uint8_t*, size_t) override { ++commands; }
    void LogAnswer(uint8_t, const uint8_t*, size_t) override { ++answers; }
    void LogRetry(int, size_t) override { ++retries; }
    void LogError(int, size_t) override { ++errors; }
    void LogDspWrite(uint8_t, uint16_t, const uint8_t*, size_t) override {}

    int commands = 0, answers = 0, retries = 0, errors = 0;
};

inline sim::ProcessorConfig Processor(sim::CrystalVariant variant = sim::CrystalVariant::Fast250000)
{
    sim::ProcessorConfig config;
    config.variant = variant;
    return config;
}

// A processor left at its fast rate, for tests whose reply times would not fit the probe's wait.
inline sim::ProcessorConfig FastProcessor(sim::CrystalVariant variant = sim::CrystalVariant::Fast250000)
{
    sim::ProcessorConfig config = Processor(variant);
    config.startRate = sim::FastRate(variant);
    return config;
}

struct LinkBench {
    explicit LinkBench(sim::ProcessorConfig config = Processor())
        : backend(clock, std::move(config)), installed(backend), link(clock)
    {
        link.SetUi(&ui);
        link.SetLog(&log);
        EXPECT_TRUE(link.Port().OpenDevice("DEV0"));
        link.Port().SetActivePort(0);
        link.SetConnected(true);
    }

    // As the handshake's answered probe: SET BAUDRATE 3 at the PC's rate, the PC follows
    // to the fast rate its counter picks, PC mode on. True when the probe was answered.
    bool ConnectFast()
    {
        const bool answered = link.SetDeviceBaudrate(3);
        link.SyncLink();
        link.SetFastBaudrate();
        link.SyncLink();
        link.SetPcMode(1);
        return answered;
    }

    // After the hand-over: 20 attempts and the failure question armed.
    void HandOver()
    {
        link.SetAttemptLimit(20);
        link.SetFailureQuestionArmed(1);
    }

    sim::ProcessorModel& Model() { return backend.Model(); }
    size_t FramesOf(uint8_t opcode) { return Model().FramesWithOpcode(opcode).size(); }

    win::VirtualClock clock;
    sim::InProcessBackend backend;
    d2xx::ScopedPortBackend installed;
    ScriptedLinkUi ui;
    CountingLinkLog log;
    devicelink::DeviceLink link;
};

} // namespace simtest
