// The ring and its worker over the real device link, against the in-process
// processor simulator on a virtual clock; both protocol logs written for real.
#include "RingFakes.h"
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkTransferRequests.h"
#include "devicelink/core/ProtocolLog.h"
#include "devicelink/core/TransferQueue.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/FileContents.h"
#include "support/Occurrences.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

using namespace devicelink;
using namespace ringtest;

namespace {

// Record lines with their time stamp replaced by "TTTTTTTT".
std::string WithoutStamps(const std::string& text)
{
    // Cuts a header line at its first space, which removes a stamp of any width or sign. Byte
    // lines and retry lines pass through unchanged.
    std::istringstream lines(text);
    std::string line, out;
    while (std::getline(lines, line)) {
        if (line.find(" Command: ") != std::string::npos || line.find(" Answer: ") != std::string::npos)
            line = "TTTTTTTT" + line.substr(line.find(' '));
        out += line + "\n";
    }
    return out;
}

// Connects a link to the simulated processor and puts the queue on top. Most tests call Drain and
// so do the worker's job on their own thread; a test that wants real concurrency starts the
// transfer thread.
class RingOverLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opened before the link connects, while the debug log follows after the connection. The
        // frames of the set-up thus stay out of Debug.txt, and a test finds only its own there.
        ASSERT_TRUE(log.OpenDspWriteLog(dir / "alltrans.txt"));
        link.SetLog(&log);
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
        link.RaiseCrystalVariantCounter(); // odd: the PC side at 230400
        link.SetFastBaudrate();
        link.SetPcMode(1);
        // "Connect": the debug log and the zero of its time stamps.
        ASSERT_TRUE(log.OpenDebugLog(dir / "Debug.txt"));
        log.MarkConnectTime();
    }
    void TearDown() override
    {
        // The worker writes to the log through the link, so it has to stop before the log closes.
        // This also runs in tests that never started it or have already stopped it.
        queue.StopTransferThread();
        log.Close();
    }
    void Drain()
    {
        // Stops at the first pass that takes no entry. No worker is running here, so everything
        // has been handled when it returns.
        while (queue.RunTransferPass() == TransferPass::EntryTaken) {
        }
    }
    std::string Debug() { return testsupport::ReadFileText(dir / "Debug.txt"); }
    std::string DspWrites() { return testsupport::ReadFileText(dir / "alltrans.txt"); }
    // Hands out the model directly and suits tests that drain on their own thread. While the
    // worker sends, go through WithModel as WriteFramesSeen does.
    sim::ProcessorModel& Model() { return backend.Model(); }
    size_t WriteFramesSeen()
    {
        // Opcode 3 is WRITE DSP, so reads and EEPROM traffic do not count.
        return backend.WithModel([](sim::ProcessorModel& model) { return model.FramesWithOpcode(3).size(); });
    }
    // Plays the GUI thread while it waits: runs what the worker posts.
    template <typename Done>
    bool WaitUntil(Done done)
    {
        // Running the posted tasks between checks keeps a worker that depends on the GUI thread
        // from getting stuck. The limit is 60 seconds.
        return testsupport::WaitUntil(done, [this] { display.RunPosted(); }, std::chrono::seconds(60));
    }

    // The order of the members matters: each one refers to those above it, such as the link to the
    // clock and the queue to the requests and the display. Destruction runs backwards, so the
    // queue goes first and the folder last.
    testsupport::TemporaryFolder dir{"ring-link"};
    win::VirtualClock clock;
    // A processor of the 230400 variant already switched to its fast rate, as
    // after the connect handshake.
    sim::InProcessBackend backend{clock, testsupport::ProcessorAtFastRate(sim::CrystalVariant::Fast230400)};
    d2xx::ScopedPortBackend installed{backend};
    DeviceLink link{clock};
    // Stamps come from the virtual clock, turned from microseconds into milliseconds, so they do
    // not depend on how fast the test runs.
    ProtocolLog log{[this] { return int32_t(clock.NowMicros() / 1000); }};
    uint16_t bankBases[2] = {0x00F0, 0x79F0};
    // Looks up the base on each call, with bank as a plain index into the two values above.
    LinkTransferRequests requests{link, [this](int bank) { return bankBases[bank]; }};
    RecordingDisplay display;
    TransferQueue queue{requests, display, clock};
};

TEST_F(RingOverLink, ALiveWriteReachesTheDspAndBothLogs)
{
    // Without this the queue drops DSP writes instead of sending them.
    queue.SetLiveDspWrites(true);
    // The clock counts microseconds: 1234 * 1000 of them are 1234 ms, the stamp expected on the
    // first record.
    clock.Advance(1234 * 1000);
    uint8_t word[4] = {0x00, 0x80, 0x00, 0x00};
    queue.QueueDspWrite(0, 291, word, 4, 0);
    Drain();

    EXPECT_EQ(Model().Memories().ReadDsp(0, 291, 4), std::vector<uint8_t>(word, word + 4));
    EXPECT_EQ(DspWrites(), "\n-> DSP0 Address= 291 \n 0,80, 0, 0,\n");
    std::string debug = Debug();
    // The inner find gives the end of the first line and the outer one the end of the second, so
    // this cuts out the command record with its stamp.
    EXPECT_EQ(debug.substr(0, debug.find('\n', debug.find('\n') + 1) + 1),
              "00001234 Command: 01, Anz:  14  WRITE DSP     \n"
              "     42, 0A, F5, 01, 03, 00, 01, 01, 23, 00, 80, 00, 00, A8,\n");
    // The answer's stamp depends on how long the simulated exchange took, so the whole text is
    // compared without stamps. The simulator's answer has the payload 03, 00, 01, 23, 00, which
    // adds up to the checksum 27.
    EXPECT_EQ(WithoutStamps(debug), "TTTTTTTT Command: 01, Anz:  14  WRITE DSP     \n"
                                    "     42, 0A, F5, 01, 03, 00, 01, 01, 23, 00, 80, 00, 00, A8,\n"
                                    "TTTTTTTT Answer: 01, Anz:  10   WRITE DSP     \n"
                                    "     43, 06, 06, 01, 03, 00, 01, 23, 00, 27,\n");
    EXPECT_EQ(Model().ViolationCount(), 0u);
}

// The records of each request the programs send, as the real exchange writes them.
struct LogCase {
    const char* name;
    // Gets the model as well as the link, so that a case can put data into the processor's memory
    // before asking for it.
    std::function<void(DeviceLink&, sim::ProcessorModel&)> request;
    std::string expected;
    friend void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }
};

class RequestLogLines : public RingOverLink, public ::testing::WithParamInterface<LogCase> {};

TEST_P(RequestLogLines, Golden)
{
    // Calls the link directly and leaves the queue out, so the records show the exchange alone.
    GetParam().request(link, Model());
    EXPECT_EQ(WithoutStamps(Debug()), GetParam().expected);
}

// The answers come from the simulator, checksums included. For READ DSP 02 + 01 + 04 + 56 + 11 +
// 22 + 33 + 44 is 107 in hex, of which 07 is kept.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestLogLines,
    ::testing::Values(
        LogCase{"READ DSP",
                [](DeviceLink& link, sim::ProcessorModel& model) {
                    uint8_t data[4] = {0x11, 0x22, 0x33, 0x44};
                    // Written straight into the simulated memory, which sends no frame and so adds
                    // nothing to the expected log.
                    model.Memories().WriteDsp(1, 0x0456, data);
                    uint8_t buffer[4];
                    EXPECT_TRUE(link.ReadDspParameter(1, 0x0456, buffer, 4));
                },
                "TTTTTTTT Command: 01, Anz:  13  READ DSP      \n"
                "     42, 09, F6, 01, 02, 01, 04, 56, FF, FF, FF, FF, 59,\n"
                "TTTTTTTT Answer: 01, Anz:  13   READ DSP      \n"
                "     43, 09, 09, 01, 02, 01, 04, 56, 11, 22, 33, 44, 07,\n"},
        LogCase{"WRITE EEPROM",
                [](DeviceLink& link, sim::ProcessorModel&) {
                    uint8_t data[2] = {0x12, 0x34};
                    EXPECT_TRUE(link.WriteEeprom(devicelink::EepromKind::Program, 0x4000, data, 2));
                },
                "TTTTTTTT Command: 01, Anz:  11  WRITE EEPROM  \n"
                "     42, 07, F8, 01, 05, 40, 00, 02, 12, 34, 8D,\n"
                "TTTTTTTT Answer: 01, Anz:  10   WRITE EEPROM  \n"
                "     43, 06, 06, 01, 05, 40, 00, 02, 00, 47,\n"},
        LogCase{"READ EEPROM",
                [](DeviceLink& link, sim::ProcessorModel& model) {
                    uint8_t data[2] = {0x68, 0x02};
                    model.Memories().WriteEeprom(sim::Eeprom::Program1, 0xF100, data);
                    uint8_t buffer[2];
                    EXPECT_TRUE(link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, buffer, 2));
                },
                "TTTTTTTT Command: 01, Anz:  11  READ EEPROM   \n"
                "     42, 07, F8, 01, 04, F1, 00, 02, FF, FF, F5,\n"
                "TTTTTTTT Answer: 01, Anz:  11   READ EEPROM   \n"
                "     43, 07, 07, 01, 04, F1, 00, 02, 68, 02, 61,\n"},
        LogCase{"PC MODE has no answer record", [](DeviceLink& link, sim::ProcessorModel&) { link.SetPcMode(1); },
                "TTTTTTTT Command: 01, Anz:   7  PC MODE       \n"
                "     42, 03, FC, 01, 09, 01, 0A,\n"},
        LogCase{"SET BAUDRATE",
                [](DeviceLink& link, sim::ProcessorModel&) { EXPECT_TRUE(link.SetDeviceBaudrate(47)); },
                "TTTTTTTT Command: 01, Anz:   7  SET BAUDRATE  \n"
                "     42, 03, FC, 01, 0A, 2F, 39,\n"
                "TTTTTTTT Answer: 01, Anz:   7   SET BAUDRATE  \n"
                "     43, 03, 03, 01, 0A, 2F, 39,\n"},
        LogCase{"request 11", [](DeviceLink& link, sim::ProcessorModel&) { link.SendControlRequest(1); },
                "TTTTTTTT Command: 01, Anz:   7   UNKNOWN      \n"
                "     42, 03, FC, 01, 0B, 01, 0C,\n"
                "TTTTTTTT Answer: 01, Anz:   7    UNKNOWN      \n"
                "     43, 03, 03, 01, 0B, 01, 0C,\n"},
        LogCase{"request 13",
                [](DeviceLink& link, sim::ProcessorModel&) {
                    // The payload is the opcode alone, so the length byte is 02 and the checksum
                    // equals the opcode.
                    const uint8_t payload[1] = {0x0D};
                    EXPECT_TRUE(link.Exchange(payload, 1, 50, PortAccess::Wait));
                },
                "TTTTTTTT Command: 01, Anz:   6   UNKNOWN      \n"
                "     42, 02, FD, 01, 0D, 0D,\n"
                "TTTTTTTT Answer: 01, Anz:   6    UNKNOWN      \n"
                "     43, 02, 02, 01, 0D, 0D,\n"}),
    [](const ::testing::TestParamInfo<LogCase>& testCase) { return "request" + std::to_string(testCase.index); });

TEST_F(RingOverLink, AFailedWriteAfterTheHandOverLeavesTwentyRetriesAndOneErrorLine)
{
    // Twenty attempts are numbered 0 to 19, or 00 to 13 in hex, and the error line carries the
    // total, 20 = 14 in hex.
    link.SetAttemptLimit(20);
    link.SetFailureQuestionArmed(1);
    queue.SetLiveDspWrites(true);
    // From here on each attempt goes unanswered. It must come before Drain, which sends the write.
    Model().StopAnswering();
    uint8_t word[4] = {0, 0, 0, 1};
    queue.QueueDspWrite(0, 0x0123, word, 4, 0);
    Drain();
    std::string debug = Debug();
    EXPECT_EQ(testsupport::Occurrences(debug, " Command: "), 20u);
    EXPECT_NE(debug.find("!!! TX Repeat !!! 00 00 \n\n"), std::string::npos);
    EXPECT_NE(debug.find("!!! TX Repeat !!! 13 00 \n\n!!! Error !!! 14 00 \n\n"), std::string::npos);
    EXPECT_EQ(DspWrites(), "\n-> DSP0 Address= 291 \n 0, 0, 0, 1,\n") << "one record per write, not per attempt";
}

TEST_F(RingOverLink, StoreModeWritesLandInTheEepromAtBankBasePlusFourTimesTheAddress)
{
    // Live DSP writes stay off in this test, yet the entries are sent: store mode sends them to
    // the EEPROM, which does not depend on that switch.
    queue.BeginStoreMode();
    uint8_t word[4] = {0x01, 0x02, 0x03, 0x04};
    // An address counts words of four bytes, so 0x10 lies 0x40 bytes into the bank. That gives
    // 0x0130 for chip 0 and 0x7A30 for chip 3.
    queue.QueueDspWrite(0, 0x0010, word, 4, 0); // bank 0: 0x00F0 + 0x40
    queue.QueueDspWrite(3, 0x0010, word, 4, 0); // bank 1: 0x79F0 + 0x40
    // Store mode ends before anything is sent, so the target of an entry must already be settled
    // when it is queued.
    queue.EndStoreMode();
    Drain();
    const std::vector<uint8_t> expected(word, word + 4);
    EXPECT_EQ(Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0x0130, 4), expected);
    EXPECT_EQ(Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0x7A30, 4), expected);
    EXPECT_TRUE(Model().FramesWithOpcode(3).empty()) << "nothing went to the DSP";
    EXPECT_EQ(DspWrites(), "") << "EEPROM writes are not DSP writes";
}

TEST_F(RingOverLink, DspWritesBeforeTheHandOverNeverReachTheLine)
{
    uint8_t word[4] = {0, 0x80, 0, 0};
    queue.QueueDspWrite(0, 291, word, 4, 0);
    Drain();
    EXPECT_TRUE(Model().FramesWithOpcode(3).empty());
    // The write is taken from the queue and dropped, not kept back for later; switching live
    // writes on afterwards would not bring it back.
    EXPECT_EQ(queue.FillLevel(), 0u);
}

TEST_F(RingOverLink, ALevelReadsCallbackStoresTheProcessorsAnswer)
{
    // Ties the word at this address to level 2, which the next line sets to 77.
    Model().SetLevelWord(0, 0x0456, 2);
    Model().SetLevel(2, 77);
    std::atomic<int> level{-1};
    // The level is in the second byte of the word and is read as signed. The read goes out
    // although live writes were never switched on, so that switch does not hold back reads.
    queue.QueueDspRead(0, 0x0456, 4, [&level](const uint8_t* data) { level = int8_t(data[1]); });
    Drain();
    EXPECT_EQ(level.load(), 77);
}

TEST_F(RingOverLink, OfflineNothingReachesTheLineAndNoCallbackRuns)
{
    queue.SetLiveDspWrites(true);
    // Forgets the frames of the connection, so that the check for an empty log covers this test's
    // entries alone.
    Model().ClearFrameLog();
    bool called = false;
    uint8_t word[4] = {};
    queue.QueueDspWrite(0, 291, word, 4, 0);
    queue.QueueDspRead(0, 0x0456, 4, [&called](const uint8_t*) { called = true; });
    // Goes offline after both entries were queued. They must be discarded during the drain,
    // without a callback and without staying in the queue.
    link.SetOffline(true);
    Drain();
    EXPECT_FALSE(called);
    EXPECT_TRUE(Model().FrameLog().empty());
    EXPECT_EQ(queue.FillLevel(), 0u);
}

// The GUI thread queues slider movements and level reads while the worker
// thread sends them to the simulator: the processor ends up with the newest
// value of every parameter and never sees a frame it should not.
TEST_F(RingOverLink, GuiQueueingWhileTheWorkerSends)
{
    queue.SetLiveDspWrites(true);
    Model().SetLevelWord(0, 0x0700, 0);
    Model().SetLevel(0, 40);
    // From here on two threads are at work: the loop below queues while the worker sends.
    ASSERT_TRUE(queue.StartTransferThread());
    std::atomic<int> levelReads{0};
    std::map<uint16_t, std::vector<uint8_t>> newest;
    for (int i = 0; i < 1500; ++i) {
        // Sixteen addresses, five apart because 20 bytes fill five words, so the blocks do not
        // overlap. Coming back to the same addresses every 16 rounds gives newer values for
        // entries that may still be waiting.
        uint16_t address = uint16_t(0x100 + 5 * (i % 16));
        std::vector<uint8_t> coefficients(20);
        for (size_t b = 0; b < coefficients.size(); ++b)
            coefficients[b] = uint8_t(i + b);
        // The chip follows the parity of i, and so does i % 16. Each address therefore belongs to
        // one chip, and the address alone is enough as the key of newest.
        queue.QueueDspWrite(uint8_t(i % 2), address, coefficients.data(), 20, 0);
        newest[address] = coefficients;
        // Queues 15 reads over the 1500 rounds, mixed in with the writes.
        if (i % 100 == 0)
            queue.QueueDspRead(0, 0x0700, 4, [&levelReads](const uint8_t* data) {
                // Counts only answers with the level set above, so a callback given the wrong
                // bytes does not help the test pass.
                if (data[1] == 40)
                    levelReads.fetch_add(1);
            });
        if (i == 200) { // make sure the two sides overlap: go on once the worker is sending
            ASSERT_TRUE(WaitUntil([&] { return WriteFramesSeen() > 0; }));
        }
    }
    EXPECT_GT(WriteFramesSeen(), 0u);
    // The queue has to empty before the worker is stopped; stopping first could leave newest
    // values unsent.
    ASSERT_TRUE(WaitUntil([&] { return queue.FillLevel() == 0; }));
    queue.StopTransferThread();
    ASSERT_EQ(queue.FillLevel(), 0u);
    backend.WithModel([&](sim::ProcessorModel& model) {
        for (const auto& [address, bytes] : newest) {
            // Reverses the address formula: 0x10A is (0x10A - 0x100) / 5 = 2, an even slot and so
            // chip 0.
            uint8_t chip = uint8_t(((address - 0x100) / 5) % 2);
            EXPECT_EQ(model.Memories().ReadDsp(chip, address, 20), bytes) << "address " << address;
        }
        EXPECT_EQ(model.ViolationCount(), 0u);
        // WithModel passes on what the function returns; nothing is needed here, so the value is
        // ignored.
        return 0;
    });
    EXPECT_GT(levelReads.load(), 0);
}

} // namespace
