#pragma once
// The device link's real exchange code against the simulated processor,
// in-process on a virtual clock: FT_Open(0) opens the model.
#include "devicelink/flows/ControllerFlashing.h"
#include "devicelink/core/DeviceLink.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/link/OpenLink.h"
#include "support/link/RecordingLinkLog.h"
#include "support/link/ScriptedLinkUi.h"
#include "support/simulator/ProcessorConfigs.h"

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

// Request 12 with the processor's key, answered before the bootloader starts;
// the bootloader is then left at once ("E"), so that the test's later requests
// reach the application again (with PC mode off, as after any start).
inline bool SendBootloaderEntry(devicelink::DeviceLink& link)
{
    devicelink::ControllerFlashing flashing(link, devicelink::kDefaultBootloaderKey);
    const bool entered = flashing.EnterBootloader();
    return flashing.BootExit() && entered;
}

struct LinkBench {
    explicit LinkBench(sim::ProcessorConfig config = testsupport::ProcessorAt19200())
        : backend(clock, std::move(config)), installed(backend), link(clock)
    {
        link.SetUi(&ui);
        link.SetLog(&log);
        EXPECT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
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
    testsupport::ScriptedLinkUi ui;
    testsupport::RecordingLinkLog log;
    devicelink::DeviceLink link;
};

} // namespace simtest
