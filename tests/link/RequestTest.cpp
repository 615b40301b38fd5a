// Every request as it leaves the PC, what it hands back, and when it is refused.
#include "LinkTestKit.h"

#include <future>
#include <thread>

using namespace linktest;

namespace {

// Drives the device link against a recording FT_* back-end and a scripted processor, and checks
// both ends of each request: the bytes handed to the driver and the result returned to the caller.
// A request becomes a write that the back-end records, the processor's answer is polled for and
// read, and the tests then look at write and poll counts, the log and the elapsed clock time.
// Recorded calls pile up within a test, so a test that counts a later step clears them first.
// Refusals are proved by the absence of writes as well as by the false result.
class Request : public LinkTest {};

struct RequestCase {
    const char* what;
    std::function<void(devicelink::DeviceLink&)> send;
    const char* frame;
};

TEST_F(Request, FramesOfEveryRequest)
{
    // Static storage lets the capture-less lambdas below use these two by name; as plain locals
    // they would have to be captured.
    static const Bytes word = {0x00, 0x80, 0x00, 0x00};
    static const Bytes pair = {0xAB, 0xCD};
    // Frame layout: 42, a length, the length's complement to FF, 01, the payload, and the low byte
    // of the payload's sum. The length counts the 01 and the payload, so a frame is length + 4
    // bytes long. In the first case nine payload bytes give 0A and F5, and
    // 03+00+01+01+23+00+80+00+00 = A8. Reads carry one FF for every byte they ask for, which makes
    // them as long as the matching answer. An EEPROM kind outside the enumeration is sent like the
    // program EEPROM, with opcode 05.
    const std::vector<RequestCase> cases = {
        {"WRITE DSP word 0x0123", [](auto& l) { l.WriteDspParameter(0, 0x0123, word.data(), 4); },
         "42 0A F5 01 03 00 01 01 23 00 80 00 00 A8"},
        {"WRITE DSP chip 2, 2 bytes", [](auto& l) { l.WriteDspParameter(2, 0xBEEF, pair.data(), 2); },
         "42 08 F7 01 03 02 01 BE EF AB CD 2B"},
        {"READ DSP 4 bytes", [](auto& l) { uint8_t d[4]; l.ReadDspParameter(1, 0x0456, d, 4); },
         "42 09 F6 01 02 01 04 56 FF FF FF FF 59"},
        {"READ EEPROM 2 bytes", [](auto& l) { uint8_t d[2]; l.ReadEeprom(devicelink::EepromKind::Program, 0xF100, d, 2); },
         "42 07 F8 01 04 F1 00 02 FF FF F5"},
        {"READ AVREEP 1 byte", [](auto& l) { uint8_t d[1]; l.ReadEeprom(devicelink::EepromKind::Controller, 0x0009, d, 1); },
         "42 06 F9 01 06 00 09 01 FF 0F"},
        {"WRITE EEPROM", [](auto& l) { l.WriteEeprom(devicelink::EepromKind::Program, 0x1234, pair.data(), 2); },
         "42 07 F8 01 05 12 34 02 AB CD C5"},
        {"WRITE EEPROM, unknown kind", [](auto& l) { l.WriteEeprom(devicelink::EepromKind(7), 0x1234, pair.data(), 2); },
         "42 07 F8 01 05 12 34 02 AB CD C5"},
        {"WRITE AVREEP", [](auto& l) { l.WriteEeprom(devicelink::EepromKind::Controller, 0x0004, pair.data(), 2); },
         "42 07 F8 01 07 00 04 02 AB CD 85"},
        {"second program EEPROM", [](auto& l) { l.WriteEeprom(devicelink::EepromKind::SecondProgram, 0x1234, pair.data(), 2); },
         "42 07 F8 01 11 12 34 02 AB CD D1"},
        {"SET BAUDRATE 3", [](auto& l) { l.SetDeviceBaudrate(3); }, "42 03 FC 01 0A 03 0D"},
        {"PC MODE on", [](auto& l) { l.SetPcMode(1); }, "42 03 FC 01 09 01 0A"},
        {"request 11", [](auto& l) { l.SendControlRequest(1); }, "42 03 FC 01 0B 01 0C"},
        {"request 13", [](auto& l) { const Bytes p = {13}; l.Exchange(p, 1, 50, PortAccess::Wait); },
         "42 02 FD 01 0D 0D"},
        {"request 12", [](auto& l) { const Bytes p = {12, 0x10, 0x20, 0x30, 0x40}; l.Exchange(p, 5, 150, PortAccess::Wait); },
         "42 06 F9 01 0C 10 20 30 40 AC"},
        {"identification", [](auto& l) { const Bytes p = {8}; l.Exchange(p, 174, 300, PortAccess::Refusable); },
         "42 02 FD 01 08 08"},
        {"link synchronisation", [](auto& l) { l.SyncLink(); }, "42 00 42 00 42 00 42 00 42 00"},
    };
    for (const RequestCase& c : cases) {
        // Without this the write count would include the cases before, and the check for exactly
        // one write would fail from the second case on.
        backend.ClearCalls();
        c.send(link);
        EXPECT_EQ(Writes(), 1u) << c.what;
        EXPECT_EQ(LastWrite(), c.frame) << c.what;
    }
}

TEST_F(Request, ReadsHandBackTheDataBytesOfTheAnswer)
{
    // The scripted processor's data count up from the address's low byte.
    uint8_t data[6] = {};
    // The low byte of 0xF120 is 0x20, so six bytes run from 20 to 25. The opcode, address and
    // count that precede them in the answer must not reach the caller's buffer.
    ASSERT_TRUE(link.ReadEeprom(devicelink::EepromKind::Program, 0xF120, data, 6));
    EXPECT_EQ(HexBytes(data, 6), "20 21 22 23 24 25");
    uint8_t level[4] = {};
    ASSERT_TRUE(link.ReadDspParameter(0, 0x0040, level, 4));
    EXPECT_EQ(HexBytes(level, 4), "40 41 42 43");

    uint8_t identity[174] = {};
    const Bytes identify = {8};
    ASSERT_TRUE(link.Exchange(identify, 174, 300, PortAccess::Refusable, identity, BusyFlag::DspWriteOrIdentification));
    // Unlike the read calls, a bare Exchange hands back the answer with its opcode in front. The
    // data therefore start at index 1, and the last of the 174 bytes, at index 173, holds 172.
    EXPECT_EQ(identity[0], 0x08);
    EXPECT_EQ(identity[173], 172);
}

TEST_F(Request, EepromReadPausesFourMsBeforeItsExchange)
{
    uint8_t data[1];
    const uint64_t before = clock.NowMicros();
    ASSERT_TRUE(link.ReadEeprom(devicelink::EepromKind::Program, 0, data, 1));
    // The back-end stamps each call with the test clock, so the pause can be compared exactly: the
    // frame is written 4000 microseconds after the call began, not after the answer.
    EXPECT_EQ(backend.CallsOf("FT_Write")[0].atMicros - before, 4000u);
}

TEST_F(Request, OversizedRequestsAreRefusedWithoutSending)
{
    // The limit follows from the frame size. A DSP write adds 10 bytes to its data (four of
    // framing, the 01, and opcode, chip, 01 and two address bytes), so 245 bytes make 255 and 246
    // are too many. The EEPROM requests and the DSP read add 9, so they take 246 and refuse 247.
    // Reads are bound as well because of their FF filler.
    Bytes big(247, 0);
    EXPECT_FALSE(link.WriteDspParameter(0, 1, big.data(), 246));
    EXPECT_FALSE(link.WriteEeprom(devicelink::EepromKind::Program, 1, big.data(), 247));
    EXPECT_FALSE(link.ReadEeprom(devicelink::EepromKind::Program, 1, big.data(), 247));
    EXPECT_FALSE(link.ReadDspParameter(0, 1, big.data(), 247));
    EXPECT_EQ(Writes(), 0u);
    // The largest ones fit a 255-byte frame.
    EXPECT_TRUE(link.WriteDspParameter(0, 1, big.data(), 245));
    EXPECT_EQ(backend.Writes().back().size(), 255u);
    EXPECT_TRUE(link.WriteEeprom(devicelink::EepromKind::Program, 1, big.data(), 246));
    EXPECT_EQ(backend.Writes().back().size(), 255u);
}

TEST_F(Request, DspWriteToAddressZeroSendsNothing)
{
    const Bytes word = {1, 2, 3, 4};
    // Address 0 is turned down although the link is connected and the data are valid, and it
    // leaves no log line, so the false result is the caller's sole sign of it.
    EXPECT_FALSE(link.WriteDspParameter(0, 0, word.data(), 4));
    EXPECT_EQ(Writes(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Request, OfflineRequestsAreAnsweredLocally)
{
    // Offline, the baud rate change and the synchronisation report success while reads, writes and
    // the identification report failure. Asking to wait for the port makes no difference, and the
    // empty call list shows that the driver is not touched at all.
    link.SetOffline(true);
    const Bytes word = {1, 2, 3, 4};
    uint8_t data[4];
    EXPECT_TRUE(link.SetDeviceBaudrate(3));
    EXPECT_TRUE(link.SyncLink());
    EXPECT_FALSE(link.ReadEeprom(devicelink::EepromKind::Program, 0, data, 4));
    EXPECT_FALSE(link.WriteEeprom(devicelink::EepromKind::Program, 0, word.data(), 4));
    EXPECT_FALSE(link.WriteEeprom(devicelink::EepromKind::Program, 0, word.data(), 4, PortAccess::Wait));
    EXPECT_FALSE(link.ReadDspParameter(0, 1, data, 4));
    EXPECT_FALSE(link.WriteDspParameter(0, 1, word.data(), 4));
    const Bytes identify = {8};
    EXPECT_FALSE(link.Exchange(identify, 174, 300, PortAccess::Wait));
    link.SetPcMode(0);
    link.SendControlRequest(1);
    // Offline counts as busy here although no exchange is running, so a true result does not prove
    // that a request is in flight.
    EXPECT_TRUE(link.IsLinkBusy());
    EXPECT_TRUE(backend.Calls().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Request, RefusableRequestsNeedAConnectedLink)
{
    // The port is still open; only the flag is down. That alone must stop the refusable requests.
    link.SetConnected(false);
    const Bytes word = {1, 2, 3, 4};
    uint8_t data[4];
    EXPECT_FALSE(link.ReadEeprom(devicelink::EepromKind::Program, 0, data, 4));
    EXPECT_FALSE(link.WriteEeprom(devicelink::EepromKind::Program, 0, word.data(), 4));
    EXPECT_FALSE(link.ReadDspParameter(0, 1, data, 4));
    EXPECT_EQ(Writes(), 0u);
    // The requests that are never refused still go out (the handshake before Connect's flag is up).
    EXPECT_TRUE(link.SetDeviceBaudrate(3));
    EXPECT_EQ(Writes(), 1u);
}

// Another thread holds the port (an exchange in flight): refusable requests return at
// once without sending or logging; the others wait until the port is free.
TEST_F(Request, BusyPortRefusesOrWaits)
{
    // The first promise tells the test that the port is really taken, the second tells the holder
    // to let go. Without the first, the refusals below could run before the port is held and go
    // out as normal requests.
    std::promise<void> held;
    std::promise<void> release;
    std::shared_future<void> releaseSignal = release.get_future().share();
    std::thread holder([&] {
        // The port stays taken for as long as this object lives, which is until the release signal
        // ends the lambda.
        auto hold = link.HoldPort();
        held.set_value();
        releaseSignal.wait();
    });
    held.get_future().wait();

    const Bytes word = {1, 2, 3, 4};
    uint8_t data[4];
    EXPECT_FALSE(link.ReadEeprom(devicelink::EepromKind::Program, 0, data, 4));
    EXPECT_FALSE(link.WriteEeprom(devicelink::EepromKind::Program, 0, word.data(), 4));
    EXPECT_FALSE(link.ReadDspParameter(0, 1, data, 4));
    const Bytes identify = {8};
    EXPECT_FALSE(link.Exchange(identify, 174, 300, PortAccess::Refusable));
    EXPECT_EQ(Writes(), 0u);
    EXPECT_TRUE(log.Lines().empty());

    // Atomic because the waiter thread sets it while this thread reads it.
    std::atomic<bool> baudrateDone{false};
    std::thread waiter([&] {
        EXPECT_TRUE(link.SetDeviceBaudrate(3));
        baudrateDone = true;
    });
    // Real time, to let the waiter reach the port. A waiter that starts late still leaves the flag
    // false, so a slow machine cannot make the next check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(baudrateDone) << "SET BAUDRATE went out while another exchange held the port";
    EXPECT_EQ(Writes(), 0u);
    // Must come before the joins: the holder waits for this signal and the waiter for the holder's
    // port, so joining first would hang.
    release.set_value();
    holder.join();
    waiter.join();
    EXPECT_TRUE(baudrateDone);
    EXPECT_EQ(Writes(), 1u);
}

TEST_F(Request, BusyFlagShowsInIsLinkBusyWhileItsExchangeRuns)
{
    EXPECT_FALSE(link.IsLinkBusy());
    // The hook is called while the answer is being made, which is the middle of the exchange, so
    // the flags can be looked at from inside. Index 4 is the opcode, after 42, length, complement
    // and 01. Returning the answer unchanged lets the write succeed.
    processor.SetFault([&](const Bytes& request, const Bytes& answer, int) {
        if (request[4] == 0x03) {
            EXPECT_TRUE(link.IsBusy(BusyFlag::DspWriteOrIdentification));
            EXPECT_TRUE(link.IsLinkBusy());
        }
        return answer;
    });
    const Bytes word = {1, 2, 3, 4};
    EXPECT_TRUE(link.WriteDspParameter(0, 1, word.data(), 4));
    EXPECT_FALSE(link.IsLinkBusy());
}

TEST_F(Request, SyncLinkDropsWhatComesBack)
{
    processor.SetFault([&](const Bytes&, const Bytes&, int) { return Bytes{0x55, 0x66, 0x77}; });
    processor.SetDelayMs(3);
    const uint64_t before = clock.NowMicros();
    EXPECT_TRUE(link.SyncLink());
    EXPECT_EQ(backend.CallsOf("FT_SetTimeouts")[0].args, (std::vector<int64_t>{8, 8}));
    // With polls 1 ms apart from time 0, an answer due after 3 ms is seen by the fourth, at 3000
    // microseconds. The three bytes are then read out, so they cannot be mistaken for the start of
    // a later answer.
    EXPECT_EQ(Polls(), 4u);
    EXPECT_EQ(clock.NowMicros() - before, 3000u);
    EXPECT_EQ(HexBytes(backend.CallsOf("FT_Read")[0].bytes), "55 66 77");

    // Nothing comes back: ten polls, true all the same.
    processor.SetSilent(true);
    backend.ClearCalls();
    EXPECT_TRUE(link.SyncLink());
    EXPECT_EQ(Polls(), 10u);
    EXPECT_TRUE(log.Lines().empty()) << "the synchronisation bytes are no frame and not logged";
}

TEST_F(Request, FastBaudrateFollowsTheCrystalVariantCounter)
{
    // The counter's parity picks the rate: 0 gives 250000, 1 gives 230400, and 2 gives 250000
    // again.
    link.SetFastBaudrate();
    EXPECT_EQ(backend.BaudRate(), 250000u);
    link.RaiseCrystalVariantCounter();
    link.SetFastBaudrate();
    EXPECT_EQ(backend.BaudRate(), 230400u);
    link.RaiseCrystalVariantCounter();
    link.SetFastBaudrate();
    EXPECT_EQ(backend.BaudRate(), 250000u);

    // No device open (demo mode): nothing happens.
    link.Port().CloseActive();
    backend.ClearCalls();
    link.SetFastBaudrate();
    EXPECT_EQ(backend.CountOf("FT_SetBaudRate"), 0u);
}

TEST_F(Request, AfterClosingThePortRequestsReachNoDevice)
{
    link.ClosePort();
    EXPECT_EQ(backend.OpenDevices(), 0);
    // Closing makes driver calls of its own; they are dropped here so that the empty list below
    // speaks for the requests alone.
    backend.ClearCalls();
    const uint64_t before = clock.NowMicros();
    const Bytes word = {1, 2, 3, 4};
    uint8_t data[4];
    EXPECT_FALSE(link.WriteDspParameter(0, 1, word.data(), 4));
    EXPECT_FALSE(link.ReadEeprom(devicelink::EepromKind::Program, 0, data, 4));
    EXPECT_FALSE(link.SetDeviceBaudrate(47));
    link.SetPcMode(0);
    EXPECT_TRUE(link.SyncLink());
    EXPECT_TRUE(backend.Calls().empty());
    // Nobody waits for an answer that cannot come (only the EEPROM read's 4 ms pause passes).
    EXPECT_EQ(clock.NowMicros() - before, 4000u);
}

TEST_F(Request, UpdaterProfileWaitsOnceForEepromWrites)
{
    // A second link on the same back-end and clock, opened as DEV1 beside the fixture's own link.
    // Write and poll counts are shared between the two, hence the clearing before the updater's
    // write.
    devicelink::DeviceLink updater(clock, devicelink::LinkProfile::Updater());
    ASSERT_TRUE(updater.Port().OpenDevice("DEV1"));
    updater.Port().SetActivePort(1);
    updater.SetConnected(true);
    updater.SetFastBaudrate();
    EXPECT_EQ(updater.EepromWritePolls(devicelink::EepromKind::Program, 128), 21u);
    EXPECT_EQ(updater.EepromWritePolls(devicelink::EepromKind::Controller, 2), 17u);
    // The fixture's profile allows three times the updater's polls: 63 against 21 for the block,
    // 51 against 17 for the cell.
    EXPECT_EQ(link.EepromWritePolls(devicelink::EepromKind::Program, 128), 63u);
    EXPECT_EQ(link.EepromWritePolls(devicelink::EepromKind::Controller, 2), 51u);

    // A 128-byte write answered after 30 ms: in time for the DSP tool; late for the
    // updater, whose second try then takes the late answer.
    const Bytes block(128, 0);
    processor.SetDelayMs(30);
    EXPECT_TRUE(link.WriteEeprom(devicelink::EepromKind::Program, 0x0100, block.data(), block.size()));
    EXPECT_EQ(Writes(), 1u);
    clock.Advance(1000000);
    backend.ClearCalls();
    EXPECT_TRUE(updater.WriteEeprom(devicelink::EepromKind::Program, 0x0100, block.data(), block.size()));
    EXPECT_EQ(Writes(), 2u);
    // The first try uses up its 21 polls without an answer; the second sends the block again and
    // finds the first one's answer on its ninth poll.
    EXPECT_EQ(Polls(), 21u + 9u);
}

} // namespace
