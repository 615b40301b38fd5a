// The in-process back-end's wait for received bytes (FT_WaitForReceived): it
// moves the virtual clock to the moment the count is there, hands a burst over
// whole, and ends a wait in vain with its time-out.
#include "PcEnd.h"
#include "simulator/LineRates.h"
#include "support/RequestFrame.h"

using simtest::PcEnd;

namespace {

constexpr uint32_t kRate = 19200;
constexpr uint64_t kByteMicros = (10 * 1000000 + kRate - 1) / kRate; // 521 µs at 19200
constexpr uint32_t kTimeoutMicros = 100000;

TEST(ReceiveWait, ReturnsWhenTheCountIsThereOrAtItsTimeOut)
{
    // Request 11 in PC mode at 19200: a 7-byte request, a 7-byte answer.
    const std::vector<uint8_t> request = testsupport::RequestFrame({0x0B, 1});
    const uint64_t reply = sim::ProcessorConfig{}.timing.replyMicros;
    const uint64_t answered = sim::ByteArrivalMicros(0, request.size() - 1, kRate) + reply +
                              sim::ByteArrivalMicros(0, 6, kRate);
    struct Case {
        const char* fault; // "" for none
        uint32_t count;     // bytes waited for
        uint32_t received;  // bytes there when the wait returns
        uint64_t returnsAt; // virtual µs after the request was written
    };
    const Case cases[] = {
        {"", 7, 7, answered},
        // Only part of it waited for: the bytes of one burst still come together.
        {"", 3, 7, answered},
        // Bytes glued to the answer come with it, as one burst.
        {"extra=2", 7, 9, answered + 2 * kByteMicros},
        {"stray=3", 7, 10, answered + 3 * kByteMicros},
        // Bytes that come later are not waited for.
        {"stray=3,5ms", 7, 7, answered},
        // Nothing or too little by the time-out: the whole time-out is waited.
        {"lose-answer", 7, 0, kTimeoutMicros},
        {"short=2", 7, 5, kTimeoutMicros},
        {"split=4,200ms", 7, 4, kTimeoutMicros},
    };
    for (const Case& c : cases) {
        PcEnd pc;
        if (*c.fault != '\0')
            pc.Model().Faults().Add(*sim::ParseFaultRule(std::string(c.fault) + ":op=11"));
        pc.EnterPcMode();
        const uint64_t start = pc.clock.NowMicros();
        pc.Send(request);
        uint32_t rx = 0;
        ASSERT_EQ(FT_WaitForReceived(pc.device.get(), c.count, kTimeoutMicros, &rx), FT_OK) << c.fault;
        EXPECT_EQ(rx, c.received) << c.fault << ": bytes there when the wait returned";
        EXPECT_EQ(pc.clock.NowMicros() - start, c.returnsAt) << c.fault << ": virtual time the wait returned at";
    }
}

TEST(ReceiveWait, BytesAlreadyThereReturnAtOnce)
{
    PcEnd pc;
    pc.EnterPcMode();
    pc.Send(testsupport::RequestFrame({0x0B, 1}));
    pc.clock.Sleep(50);
    const uint64_t before = pc.clock.NowMicros();
    uint32_t rx = 0;
    ASSERT_EQ(FT_WaitForReceived(pc.device.get(), 7, kTimeoutMicros, &rx), FT_OK);
    EXPECT_EQ(rx, 7u);
    EXPECT_EQ(pc.clock.NowMicros(), before) << "the clock moved although the answer was there";
}

} // namespace
