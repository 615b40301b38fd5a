#pragma once
// Test equipment for the link: a scripted processor on the recording back-end and a
// virtual clock, with the shared scripted user interface and recording log.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkFrame.h"
#include "platform/d2xx/testing/RecordingPortBackend.h"
#include "platform/win/Clock.h"
#include "support/Hex.h"
#include "support/link/OpenLink.h"
#include "support/link/RecordingLinkLog.h"
#include "support/link/ScriptedLinkUi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace linktest {

using Bytes = std::vector<uint8_t>;
using devicelink::BusyFlag;
using devicelink::LinkFrame;
using devicelink::PortAccess;

using testsupport::HexBytes;

// The answer a well-behaved processor gives to a request frame: the payload length
// the PC expects, the opcode echoed, read data counting up from the address's low byte.
inline Bytes ProcessorAnswer(const Bytes& request)
{
    if (request.size() < 6 || request[0] != 0x42)
        return {};
    const uint8_t opcode = request[4];
    const size_t payloadLength = request.size() - 5;
    Bytes payload(request.begin() + 4, request.end() - 1);
    auto withData = [&](size_t header, size_t n, uint8_t first) {
        Bytes answer(payload.begin(), payload.begin() + long(header));
        for (size_t i = 0; i < n; ++i)
            answer.push_back(uint8_t(first + i));
        return answer;
    };
    switch (opcode) {
    case 2: return LinkFrame::Answer(withData(4, payloadLength - 4, payload[3]));
    case 4:
    case 6: return LinkFrame::Answer(withData(4, payloadLength - 4, payload[2]));
    case 3:
    case 5:
    case 7:
    case 0x11:
    case 12: return LinkFrame::Answer(withData(std::min<size_t>(payload.size(), 4), 5 - std::min<size_t>(payload.size(), 4), 0));
    case 8: return LinkFrame::Answer(withData(1, 173, 0));
    case 10:
    case 11: return LinkFrame::Answer(Bytes{opcode, payload[1]});
    case 13: return LinkFrame::Answer(Bytes{opcode});
    default: return {};
    }
}

// A processor behind the recording back-end: answers every request after a delay
// (virtual milliseconds after the write), optionally changed by a fault.
class ScriptedProcessor {
public:
    using Fault = std::function<Bytes(const Bytes& request, const Bytes& answer, int requestNumber)>;

    explicit ScriptedProcessor(d2xx::RecordingPortBackend& backend) : backend_(backend)
    {
        backend_.SetResponder([this](std::span<const uint8_t> written) { Answer(Bytes(written.begin(), written.end())); });
    }
    ~ScriptedProcessor() { backend_.SetResponder(nullptr); }

    void SetDelayMs(uint64_t delayMs) { delayMicros_ = delayMs * 1000; }
    void SetDelayMicros(uint64_t delayMicros) { delayMicros_ = delayMicros; }
    void SetSilent(bool silent) { silent_ = silent; }
    // The answer to send instead (empty: nothing).
    void SetFault(Fault fault) { fault_ = std::move(fault); }
    int Requests() const { return requests_; }

private:
    void Answer(const Bytes& request)
    {
        const int number = ++requests_;
        if (silent_)
            return;
        Bytes answer = ProcessorAnswer(request);
        if (fault_)
            answer = fault_(request, answer, number);
        if (!answer.empty())
            backend_.Deliver(answer, delayMicros_);
    }

    d2xx::RecordingPortBackend& backend_;
    uint64_t delayMicros_ = 0;
    bool silent_ = false;
    Fault fault_;
    std::atomic<int> requests_{0};
};

// A connected link on device 0 of the recording back-end, with a scripted processor.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
        link.SetUi(&ui);
        link.SetLog(&log);
        // The protocol's waits are meant for the fast rate, where the link runs after the probe.
        link.SetFastBaudrate();
        backend.ClearCalls();
    }

    // How often the receive count was asked during the run so far.
    size_t Polls() const { return backend.CountOf("FT_GetStatus"); }
    size_t Writes() const { return backend.CountOf("FT_Write"); }
    std::string LastWrite() const
    {
        auto writes = backend.Writes();
        return writes.empty() ? std::string() : HexBytes(writes.back());
    }

    // Answers may still be due for an earlier case's unanswered copies: the barrier
    // that the next request sends first clears the line, with the processor answering
    // at once. (A read that no case sends: a copy of the same request needs no barrier.)
    void ClearLine()
    {
        processor.SetDelayMs(0);
        processor.SetSilent(false);
        processor.SetFault(nullptr);
        uint8_t data[4];
        EXPECT_TRUE(link.ReadDspParameter(0, 0x0777, data, sizeof data));
    }

    win::VirtualClock clock;
    d2xx::RecordingPortBackend backend{&clock};
    d2xx::ScopedPortBackend installed{backend};
    ScriptedProcessor processor{backend};
    testsupport::ScriptedLinkUi ui;
    testsupport::RecordingLinkLog log;
    devicelink::DeviceLink link{clock};
};

} // namespace linktest
