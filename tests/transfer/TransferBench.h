#pragma once
// Test equipment for the stored setting image, the SD-card export and the
// program download: the device link against the in-process processor
// simulator on a virtual clock (already at its fast rate and in PC mode, as
// after the connect handshake), the transfer ring whose worker passes the
// test runs itself, and a recorder of what reaches the user.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkTransferRequests.h"
#include "devicelink/core/TransferDisplay.h"
#include "devicelink/core/TransferQueue.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/TemporaryFolder.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace transfertest {

using Bytes = std::vector<uint8_t>;

// What the user saw: message boxes ("caption: text") and the progress bar.
class RecordingDisplay final : public devicelink::TransferDisplay {
public:
    std::vector<std::string> messages;
    std::vector<int> barPositions;
    int barMaximum = -1;
    bool shown = false;
    int showCount = 0;

    void ShowTransferWindow() override
    {
        shown = true;
        ++showCount;
    }
    void SetTransferBarMaximum(int maximum) override { barMaximum = maximum; }
    void SetTransferBarPosition(int position) override { barPositions.push_back(position); }
    void RemoveBorderIcons() override {}
    void HideTransferWindow() override { shown = false; }
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        messages.push_back(std::string(caption) + ": " + std::string(text));
    }
    void ShowSystemMessage(std::string_view text, std::string_view caption) override { ShowMessage(text, caption); }
    // Questions ("caption: text"), each answered with `answerYes`.
    std::vector<std::string> questions;
    bool answerYes = false;
    bool AskYesNo(std::string_view text, std::string_view caption) override
    {
        questions.push_back(std::string(caption) + ": " + std::string(text));
        return answerYes;
    }
    void ProcessPendingMessages() override {}
    void PostToGuiThread(std::function<void()> task) override { task(); }
};

// One request as the processor received it: opcode, address, length (EEPROM
// requests: the n byte; request 13: 0).
struct SeenRequest {
    int opcode;
    int address;
    int length;
    bool operator==(const SeenRequest&) const = default;
    friend void PrintTo(const SeenRequest& r, std::ostream* os)
    {
        *os << "{op " << r.opcode << ", @" << r.address << ", n " << r.length << "}";
    }
};

class TransferBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
        link.SetFastBaudrate();
        for (int i = 0; i < 3; ++i)
            link.SetPcMode(1);
        backend.Model().ClearFrameLog();
    }
    void TearDown() override { EXPECT_EQ(Model().ViolationCount(), 0u) << "the processor saw a bad request"; }

    sim::ProcessorModel& Model() { return backend.Model(); }
    sim::ProcessorMemories& Memories() { return backend.Model().Memories(); }

    // The worker's passes until the ring is empty.
    void Drain()
    {
        while (queue.RunTransferPass() == devicelink::TransferPass::EntryTaken) {
        }
    }

    // Every request the processor received, in order.
    std::vector<SeenRequest> Requests()
    {
        std::vector<SeenRequest> seen;
        for (const sim::FrameRecord& frame : Model().FrameLog()) {
            const auto& b = frame.bytes;
            const int opcode = frame.opcode();
            if (opcode == 13 || b.size() < 9)
                seen.push_back({opcode, 0, 0});
            else
                seen.push_back({opcode, b[5] << 8 | b[6], b[7]});
        }
        return seen;
    }
    std::vector<SeenRequest> RequestsOf(int opcode)
    {
        std::vector<SeenRequest> seen;
        for (const SeenRequest& r : Requests())
            if (r.opcode == opcode)
                seen.push_back(r);
        return seen;
    }

    testsupport::TemporaryFolder dir{"transfer"};
    win::VirtualClock clock;
    sim::InProcessBackend backend{clock, testsupport::ProcessorAtFastRate()};
    d2xx::ScopedPortBackend installed{backend};
    devicelink::DeviceLink link{clock};
    devicelink::LinkTransferRequests requests{link, [](int bank) { return uint16_t(bank == 0 ? 0x00F0 : 0x79F0); }};
    RecordingDisplay display;
    devicelink::TransferQueue queue{requests, display, clock};
};

} // namespace transfertest
