// FlashHexFile against the simulated processor's bootloader on a virtual clock:
// the image that reaches the flash equals what Debian's python3-intelhex reads
// from the same file; the blocks go out in the rhythm the first tool had; a file
// that cannot be flashed is refused before the processor hears anything; and a
// bootloader that does not answer is reported as a failure.
#include "HexText.h"

#include "devicelink/flows/ControllerFlashing.h"
#include "devicelink/core/ProtocolLog.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/FileContents.h"
#include "support/TemporaryFolder.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <gtest/gtest.h>

#include <memory>

using namespace flashtest;
namespace fs = std::filesystem;
using devicelink::FlashOutcome;

namespace {

// Start rebuilds the whole chain, from simulated processor to flashing object, so one test can run
// many cases, each against a fresh processor. A test calls Start, writes a hex file, flashes it
// and then reads what the simulator recorded. The virtual clock belongs to the fixture, so its
// time runs on from case to case.
class FlashIntoSimulator : public ::testing::Test {
protected:
    void Start(sim::ProcessorConfig config = testsupport::ProcessorAt19200())
    {
        // Users go before what they use: the flashing was built on the link, and the installed
        // scope on the backend that is replaced below. Replacing the backend first could leave
        // them referring to a destroyed object.
        flashing.reset();
        link.reset();
        installed.reset();
        backend = std::make_unique<sim::InProcessBackend>(clock, std::move(config));
        installed = std::make_unique<d2xx::ScopedPortBackend>(*backend);
        link = std::make_unique<devicelink::DeviceLink>(clock);
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(*link));
        link->SetPortBaudRate(devicelink::kFlashBaudRate);
        flashing = std::make_unique<devicelink::ControllerFlashing>(*link, devicelink::kDefaultBootloaderKey);
        flashing->SetProgress([this](int position) { progress.push_back(position); });
        progress.clear();
    }
    ~FlashIntoSimulator() override
    {
        // Members die in reverse order of declaration, so progress would go before the flashing
        // object whose callback writes to it. Resetting here, while the members are still alive,
        // avoids that.
        flashing.reset();
        link.reset();
        installed.reset();
    }

    fs::path WriteHex(const std::string& name, const std::string& text)
    {
        const fs::path path = dir.Path() / name;
        testsupport::WriteFileBytes(path, Bytes(text.begin(), text.end()));
        return path;
    }
    sim::ProcessorModel& Model() { return backend->Model(); }
    const sim::Bootloader& Bootloader() { return Model().ControllerBootloader(); }
    // The word address each block load went to.
    std::vector<uint32_t> BlockWords()
    {
        // Commands record byte addresses, while the expected lists count words of two bytes, so
        // byte 0x100 appears as word 0x80. Order and repeats are kept, which lets a case expect
        // word 0 twice.
        std::vector<uint32_t> words;
        for (const sim::BootloaderCommand& command : Bootloader().Commands())
            if (command.letter == 'B')
                words.push_back(command.byteAddress / 2);
        return words;
    }
    std::string CommandLetters()
    {
        // Turns a session into a string in the order of arrival: T selects the device, e erases, A
        // sets an address, B loads a block and E leaves. Case matters, since e and E are different
        // commands.
        std::string letters;
        for (const sim::BootloaderCommand& command : Bootloader().Commands())
            letters += command.letter;
        return letters;
    }

    testsupport::TemporaryFolder dir{"flash"};
    win::VirtualClock clock;
    std::unique_ptr<sim::InProcessBackend> backend;
    std::unique_ptr<d2xx::ScopedPortBackend> installed;
    std::unique_ptr<devicelink::DeviceLink> link;
    std::unique_ptr<devicelink::ControllerFlashing> flashing;
    std::vector<int> progress;
};

struct ImageCase {
    const char* what;
    std::string hex;
    std::vector<uint32_t> blockWords; // empty: not looked at
};

std::vector<ImageCase> ImageCases()
{
    // 64 bytes fill the blocks at words 0 and 16 exactly, yet the first case expects a third at
    // word 32: when the data end on a block boundary, one more block of 0xFF follows. 40 bytes
    // need only two, because the second is partly filled.
    const Bytes sixtyFour = Pattern(64, 0x10);
    const Bytes firmware = Pattern(0x3800, 0x5A);
    // A real-sized file: 12 KiB of program, a gap, a table near the top.
    const std::string realSized = DataRecords(0x0000, Bytes(firmware.begin(), firmware.begin() + 0x3000)) +
                                  DataRecords(0x3400, Bytes(firmware.begin() + 0x3400, firmware.begin() + 0x37F0)) +
                                  EndRecord();
    // From address 1, 40 bytes give {0, 0, 16}: a block of 0xFF at 0, then 0xFF with 31 bytes at
    // word 0 again, then the last 9 at word 16. In the jump back, 0x105 is lowered to 0x104, word
    // 0x82, and 0x211 to 0x210, word 0x108. That last block covers bytes 0x210 to 0x21F, which the
    // block at word 0x100 had already padded with 0xFF.
    return {
        {"16-byte records from 0: a block after every second record", DataRecords(0, sixtyFour) + EndRecord(), {0, 16, 32}},
        {"a gap: the block being filled is padded and written, the next starts at the record",
         DataRecords(0, Pattern(16, 1)) + DataRecords(0x100, Pattern(16, 2)) + EndRecord(), {0, 0x80}},
        {"records at 0x3800 and above are skipped",
         DataRecords(0, Pattern(32, 3)) + DataRecords(0x3800, Pattern(32, 4)) + DataRecords(0xF000, Pattern(16, 5)) +
             EndRecord(),
         {0, 16}},
        {"40 bytes in records of 16: 32 at word 0, 8 and 24 of 0xFF at word 16", DataRecords(0, Pattern(40, 6)) + EndRecord(),
         {0, 16}},
        {"first record not at 0: a block of 0xFF at 0 first", DataRecords(0x40, Pattern(32, 7)) + EndRecord(), {0, 0x20, 0x30}},
        {"records of 64 bytes are split into blocks", DataRecords(0, Pattern(200, 8), 64) + EndRecord(),
         {0, 16, 32, 48, 64, 80, 96}},
        {"an end record at the next address still writes the last bytes",
         DataRecords(0, Pattern(40, 9)) + EndRecord(40), {0, 16}},
        {"lower-case hex digits", HexRecordText(0, 0, Pattern(16, 10), true) + HexRecordText(0, 1, {}, true), {}},
        // The bootloader takes word addresses: a block never starts at an odd byte.
        {"an odd start: the block starts one byte lower, behind a 0xFF",
         DataRecords(0x41, Pattern(31, 11)) + EndRecord(), {0, 0x20, 0x30}},
        {"a first record at 1", DataRecords(1, Pattern(40, 12)) + EndRecord(), {0, 0, 16}},
        {"records of odd lengths that continue each other", DataRecords(0, Pattern(45, 13), 7) + EndRecord(), {0, 16}},
        {"an odd jump after an odd length",
         DataRecords(0, Pattern(13, 14)) + DataRecords(0x101, Pattern(21, 15), 5) + EndRecord(), {0, 0x80}},
        {"an odd jump back into a gap, and one beside written data",
         DataRecords(0x200, Pattern(16, 16)) + DataRecords(0x105, Pattern(3, 17)) + DataRecords(0x211, Pattern(9, 18), 3) +
             EndRecord(),
         {0, 0x100, 0x82, 0x108}},
        {"a real-sized file of about 14 KiB with a gap", realSized, {}},
    };
}

TEST_F(FlashIntoSimulator, TheFlashHoldsTheImageTheIndependentReaderReads)
{
    for (const ImageCase& c : ImageCases()) {
        SCOPED_TRACE(c.what);
        Start();
        const fs::path file = WriteHex("case.hex", c.hex);
        const devicelink::FlashResult result = flashing->FlashHexFile(file);
        EXPECT_EQ(result.outcome, FlashOutcome::Flashed) << result.message;
        const Bytes reference = ReferenceImage(file);
        // A failed reader yields an empty image, so the size is checked before the contents are
        // compared.
        ASSERT_EQ(reference.size(), sim::kFlashSize);
        EXPECT_TRUE(Bootloader().Flash() == reference) << "the flash differs from python3-intelhex's image";
        if (!c.blockWords.empty()) {
            EXPECT_EQ(BlockWords(), c.blockWords);
        }
        EXPECT_EQ(CommandLetters().substr(0, 3), "TeA") << "select device, erase, address 0 first";
        EXPECT_EQ(CommandLetters().back(), 'E') << "the bootloader is left at the end";
        EXPECT_EQ(Bootloader().EraseCount(), 1u);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(Bootloader().Violations().empty()) << Bootloader().Violations().front();
        EXPECT_FALSE(Model().InBootloader());
        EXPECT_EQ(Model().ViolationCount(), 0u);
        EXPECT_EQ(progress.back(), 0) << "the bar goes back to 0";
    }
}

// Each block goes to the bootloader as two commands: set address, then load the block.
TEST_F(FlashIntoSimulator, EachBlockIsSetAddressThenBlockLoad)
{
    Start();
    // 96 bytes make three full blocks and one closing block of 0xFF, hence four AB pairs. The A
    // before them is the address 0 set right after the erase.
    flashing->FlashHexFile(WriteHex("rhythm.hex", DataRecords(0, Pattern(96, 11)) + EndRecord()));
    EXPECT_EQ(CommandLetters(), "TeAABABABABE");
    // Opcode 12 carries the key. Its frame has five bytes up to and including the opcode, four key
    // bytes and one closing byte, so the slice below is the key alone.
    const auto frames = Model().FramesWithOpcode(12);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].outcome, sim::FrameOutcome::Answered);
    EXPECT_EQ(Bytes(frames[0].bytes.begin() + 5, frames[0].bytes.end() - 1),
              Bytes(devicelink::kDefaultBootloaderKey.begin(), devicelink::kDefaultBootloaderKey.end()));
}

TEST_F(FlashIntoSimulator, SkippedRecordsDoNotMoveTheBar)
{
    Start();
    flashing->FlashHexFile(WriteHex("bar.hex", DataRecords(0, Pattern(32, 1)) + DataRecords(0x3800, Pattern(32, 2)) +
                                                   DataRecords(0x0100, Pattern(16, 3)) + EndRecord()));
    // The records at 0x0000 and 0x0010 report 0 and 16, those at 0x3800 and 0x3810 report nothing,
    // and the one at 0x0100 reports 0x100. The two closing zeros are part of the exact comparison,
    // so an added or dropped report at the end fails the test.
    EXPECT_EQ(progress, (std::vector<int>{0, 16, 0x100, 0, 0}));
}

struct RefusedCase {
    const char* what;
    std::string hex;
};

TEST_F(FlashIntoSimulator, AFileThatCannotBeFlashedIsRefusedBeforeAnyRequest)
{
    const std::string good = DataRecords(0, Pattern(32, 1));
    std::string truncated = good + EndRecord();
    // Cuts inside the second record: 37 of its 42 digits stay, so the last pair is split, and the
    // end record is gone as well.
    truncated.resize(good.size() - 7);
    std::string garbage;
    // 37 is odd, so 256 steps in a row give every byte value once, colons, line breaks and zero
    // bytes included.
    for (int i = 0; i < 3000; ++i)
        garbage += char((i * 37 + 11) & 0xFF);
    // An extended linear address is refused even when its offset is 0. The 16 bytes from 0x37F8
    // start below 0x3800 and end at 0x3807, so the file is refused, whereas a record that starts
    // at 0x3800 is skipped. A file with only skipped data has nothing to flash and is refused too.
    const RefusedCase cases[] = {
        {"a wrong checksum", HexRecordText(0, 0, Pattern(16, 1), false, 1) + EndRecord()},
        {"a record longer than its count", good + ":0100000000AA55\r\n" + EndRecord()},
        {"a record shorter than its count", good + ":10000000000102\r\n" + EndRecord()},
        {"an unknown record type", good + HexRecordText(0, 0x07, {1, 2}) + EndRecord()},
        {"an extended linear address", HexRecordText(0, 0x04, {0, 0}) + good + EndRecord()},
        {"an extended segment address", HexRecordText(0, 0x02, {0x10, 0}) + good + EndRecord()},
        {"a start address", good + HexRecordText(0, 0x05, {0, 0, 1, 0}) + EndRecord()},
        {"a file cut short", truncated},
        {"no end record", good},
        {"binary garbage", garbage},
        {"a digit that is not hex", good + ":10000000ZZ\r\n" + EndRecord()},
        {"data that run into the bootloader", DataRecords(0x37F8, Pattern(16, 2)) + EndRecord()},
        {"no data below 0x3800", DataRecords(0x3800, Pattern(16, 2)) + EndRecord()},
        {"an empty file", ""},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        const devicelink::FlashResult result = flashing->FlashHexFile(WriteHex("bad.hex", c.hex));
        EXPECT_EQ(result.outcome, FlashOutcome::FileRefused);
        EXPECT_NE(result.message.find("cannot be flashed"), std::string::npos) << result.message;
        EXPECT_TRUE(Model().FrameLog().empty()) << "a request reached the processor";
        EXPECT_TRUE(Model().FramesWithOpcode(12).empty());
        EXPECT_TRUE(Bootloader().Commands().empty());
        EXPECT_EQ(Bootloader().EraseCount(), 0u);
    }
    Start();
    // Nothing was written under this name: a missing file counts as a refused one, not as an
    // outcome of its own.
    EXPECT_EQ(flashing->FlashHexFile(dir.Path() / "missing.hex").outcome, FlashOutcome::FileRefused);
    EXPECT_TRUE(Model().FrameLog().empty());
}

struct SilentCase {
    const char* what;
    std::function<void(sim::ProcessorConfig&)> configure;
    FlashOutcome outcome;
    std::string_view message;
    bool inBootloader; // the processor waits in its bootloader afterwards
};

TEST_F(FlashIntoSimulator, ABootloaderThatDoesNotAnswerIsAFailure)
{
    // In the first two cases the processor accepts the key and enters its bootloader, and only
    // then do the answers fail, so it stays there. With another key configured it does not enter,
    // hence the different outcome although nothing is erased in either.
    const SilentCase cases[] = {
        {"silent bootloader", [](auto& c) { c.bootloaderFault = sim::BootloaderFault::Silent; },
         FlashOutcome::WaitsInBootloader, devicelink::kFlashWaitsInBootloaderText, true},
        {"replies after the wait", [](auto& c) { c.bootloaderFault = sim::BootloaderFault::LateReply; },
         FlashOutcome::WaitsInBootloader, devicelink::kFlashWaitsInBootloaderText, true},
        {"wrong key: no bootloader", [](auto& c) { c.bootloaderKey = {1, 2, 3, 4}; }, FlashOutcome::NotErased,
         devicelink::kFlashNotErasedText, false},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.what);
        sim::ProcessorConfig config = testsupport::ProcessorAt19200();
        c.configure(config);
        Start(config);
        const devicelink::FlashResult result = flashing->FlashHexFile(WriteHex("ok.hex", DataRecords(0, Pattern(64, 1)) + EndRecord()));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(Bootloader().EraseCount(), 0u) << "nothing was erased";
        EXPECT_EQ(Model().InBootloader(), c.inBootloader);
    }
    // Looks at the processor of the last loop pass, so the wrong-key case must stay last in the
    // table.
    EXPECT_EQ(Model().FramesWithOpcode(12).at(0).outcome, sim::FrameOutcome::Violation) << "the wrong key";
}

TEST_F(FlashIntoSimulator, ABootloaderThatStopsAnsweringAfterTheEraseMustBeFlashedAgain)
{
    Start();
    // The fault is switched on from inside the run. Positions follow the record addresses, so it
    // begins at the record at 0x40, when the erase is already done and more blocks are still to
    // come.
    flashing->SetProgress([this](int position) {
        if (position >= 0x40)
            Model().SetBootloaderFault(sim::BootloaderFault::Silent);
    });
    const devicelink::FlashResult result =
        flashing->FlashHexFile(WriteHex("ok.hex", DataRecords(0, Pattern(256, 1)) + EndRecord()));
    EXPECT_EQ(result.outcome, FlashOutcome::MustFlashAgain);
    EXPECT_EQ(result.message, devicelink::kFlashAgainText);
    EXPECT_EQ(CommandLetters().find('E'), std::string::npos) << "the bootloader is not left half way";
    EXPECT_TRUE(Model().InBootloader());
}

// The bootloader key travels in request 12 and in its answer: neither Debug.txt
// nor the simulator's own log shows it.
TEST_F(FlashIntoSimulator, TheKeyIsNeverLogged)
{
    Start();
    devicelink::ProtocolLog log([] { return int32_t(0); });
    ASSERT_TRUE(log.OpenDebugLog(dir.Path() / "Debug.txt"));
    // The log is local while the link belongs to the fixture, so the pointer has to be taken back
    // before the log goes out of scope.
    link->SetLog(&log);
    EXPECT_TRUE(flashing->EnterBootloader());
    link->SetLog(nullptr);
    log.Close();
    const std::string debug = testsupport::ReadFileText(dir.Path() / "Debug.txt");
    // The masked lines must be present, otherwise a log that recorded nothing would pass the
    // search for the key below. Four of the five masks hide the key, the fifth the byte after it.
    EXPECT_NE(debug.find(" 42, 06, F9, 01, 0C, **, **, **, **, **,"), std::string::npos) << debug;
    EXPECT_NE(debug.find(" 43, 06, 06, 01, 0C, **, **, **, **, **,"), std::string::npos) << debug;
    EXPECT_EQ(debug.find("B0, 07, 1D, E5"), std::string::npos) << debug;
    const std::string simulatorLog = sim::FormatFrameRecord(Model().FramesWithOpcode(12).at(0));
    EXPECT_EQ(simulatorLog.find("B0 07 1D E5"), std::string::npos) << simulatorLog;
    EXPECT_NE(simulatorLog.find("0C ** ** ** **"), std::string::npos) << simulatorLog;
}

} // namespace
