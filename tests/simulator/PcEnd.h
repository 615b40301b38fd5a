#pragma once
// The PC's end of the in-process back-end for the simulator's own tests: one
// exchange (purge, write, poll the receive count 1 ms apart, read). The device
// link's tests use the real exchange code.
#include "simulator/InProcessBackend.h"
#include "support/AcceptedAnswer.h"
#include "support/RequestFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace simtest {

struct Reply {
    std::vector<uint8_t> bytes;
    int polls = 0; // 1 ms pauses made before the answer was complete
    bool ValidFor(uint8_t opcode, size_t answerLength) const
    {
        return testsupport::IsAcceptedAnswer(bytes, opcode, answerLength);
    }
    std::vector<uint8_t> Payload() const
    {
        return bytes.size() > 5 ? std::vector<uint8_t>(bytes.begin() + 4, bytes.end() - 1) : std::vector<uint8_t>{};
    }
};

class PcEnd {
public:
    explicit PcEnd(sim::ProcessorConfig config = {}) : backend(clock, std::move(config))
    {
        device = backend.Open(0);
        EXPECT_NE(device, nullptr);
        SetRate(19200);
        device->SetTimeouts(2, 10);
    }

    void SetRate(uint32_t baud) { EXPECT_EQ(device->SetBaudRate(baud), FT_OK); }

    void Send(const std::vector<uint8_t>& bytes)
    {
        uint32_t written = 0;
        EXPECT_EQ(device->Write(bytes.data(), uint32_t(bytes.size()), &written), FT_OK);
        EXPECT_EQ(written, bytes.size());
    }

    uint32_t Waiting()
    {
        uint32_t rx = 0, tx = 0, events = 0;
        EXPECT_EQ(device->GetStatus(&rx, &tx, &events), FT_OK);
        return rx;
    }

    std::vector<uint8_t> ReadAll()
    {
        std::vector<uint8_t> bytes(Waiting());
        uint32_t read = 0;
        if (!bytes.empty()) {
            EXPECT_EQ(device->Read(bytes.data(), uint32_t(bytes.size()), &read), FT_OK);
        }
        bytes.resize(read);
        return bytes;
    }

    // One exchange: purge, write the frame, poll up to `polls` times for A + 5 bytes, read what is there.
    Reply Exchange(const std::vector<uint8_t>& payload, size_t answerLength, int polls = 300)
    {
        device->Purge(FT_PURGE_RX | FT_PURGE_TX);
        Send(testsupport::RequestFrame(payload));
        Reply reply;
        while (reply.polls < polls && Waiting() < answerLength + 5) {
            clock.Sleep(1);
            ++reply.polls;
        }
        reply.bytes = ReadAll();
        return reply;
    }

    void EnterPcMode()
    {
        device->Purge(FT_PURGE_RX | FT_PURGE_TX);
        Send(testsupport::RequestFrame({9, 1}));
        clock.Sleep(5);
    }

    sim::ProcessorModel& Model() { return backend.Model(); }

    win::VirtualClock clock;
    sim::InProcessBackend backend;
    std::unique_ptr<d2xx::PortDevice> device;
};

} // namespace simtest
