// The link's requests against the processor simulator behind the FT_* calls, on a
// virtual clock: what the processor receives and keeps, and what comes back.
#include "devicelink/core/DeviceLink.h"
#include "simulator/FaultPlan.h"
#include "simulator/InProcessBackend.h"
#include "support/link/OpenLink.h"
#include "support/link/ScriptedLinkUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using devicelink::BusyFlag;
using devicelink::PortAccess;

class SimulatorLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
    }

    // The processor at its fast rate and in PC mode, as the handshake leaves it.
    void BringUp()
    {
        ASSERT_TRUE(link.SetDeviceBaudrate(3));
        link.SyncLink();
        link.SetFastBaudrate();
        link.SyncLink();
        for (int i = 0; i < 3; ++i)
            link.SetPcMode(1);
        link.SyncLink();
        ASSERT_EQ(backend.Model().Rate(), 250000u);
        ASSERT_TRUE(backend.Model().PcMode());
    }

    void TearDown() override { EXPECT_EQ(backend.Model().ViolationCount(), 0u); }

    win::VirtualClock clock;
    sim::InProcessBackend backend{clock};
    d2xx::ScopedPortBackend installed{backend};
    devicelink::DeviceLink link{clock};
};

TEST_F(SimulatorLink, IdentifiesWritesAndReadsBack)
{
    BringUp();

    uint8_t identity[174] = {};
    const Bytes identify = {8};
    ASSERT_TRUE(link.Exchange(identify, 174, devicelink::kIdentifyPolls, PortAccess::Refusable, identity,
                              BusyFlag::DspWriteOrIdentification));
    EXPECT_EQ(identity[0], 8);
    EXPECT_EQ(identity[5], 1) << "state byte";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(identity + 6), 2),
              std::string(backend.Model().Identity().firmwareId.data(), 2));

    // A 128-byte program EEPROM write, then read back.
    Bytes block(128);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i * 7 + 3);
    ASSERT_TRUE(link.WriteEeprom(devicelink::EepromKind::Program, 0xF100, block.data(), block.size()));
    EXPECT_EQ(backend.Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0xF100, 128), block);
    Bytes back(128);
    ASSERT_TRUE(link.ReadEeprom(devicelink::EepromKind::Program, 0xF100, back.data(), back.size()));
    EXPECT_EQ(back, block);

    // The second program EEPROM and the controller EEPROM.
    ASSERT_TRUE(link.WriteEeprom(devicelink::EepromKind::SecondProgram, 0x0100, block.data(), 16));
    EXPECT_EQ(backend.Model().Memories().ReadEeprom(sim::Eeprom::Program2, 0x0100, 16), Bytes(block.begin(), block.begin() + 16));
    const Bytes cell = {0x01, 0x07};
    ASSERT_TRUE(link.WriteEeprom(devicelink::EepromKind::Controller, 0x0008, cell.data(), cell.size()));
    uint8_t cellBack[2] = {};
    ASSERT_TRUE(link.ReadEeprom(devicelink::EepromKind::Controller, 0x0008, cellBack, 2));
    EXPECT_EQ(Bytes(cellBack, cellBack + 2), cell);

    // A DSP word and its read-back.
    const Bytes word = {0x00, 0x80, 0x00, 0x00};
    ASSERT_TRUE(link.WriteDspParameter(1, 0x0123, word.data(), word.size()));
    EXPECT_EQ(backend.Model().Memories().ReadDsp(1, 0x0123, 4), word);
    uint8_t wordBack[4] = {};
    ASSERT_TRUE(link.ReadDspParameter(1, 0x0123, wordBack, 4));
    EXPECT_EQ(Bytes(wordBack, wordBack + 4), word);
}

TEST_F(SimulatorLink, LostAnswersAreSentAgainUpToTheAttemptLimit)
{
    BringUp();
    link.SetAttemptLimit(20);
    backend.Model().Faults().Add(*sim::ParseFaultRule("lose-answer:op=3:count=2"));
    const Bytes word = {0x00, 0x40, 0x00, 0x00};
    ASSERT_TRUE(link.WriteDspParameter(0, 0x0200, word.data(), word.size()));
    EXPECT_EQ(backend.Model().FramesWithOpcode(3).size(), 3u);
    EXPECT_EQ(backend.Model().Memories().ReadDsp(0, 0x0200, 4), word);
}

// A processor that answers one request late, after the PC has already sent it
// again: two answers come back for one exchange. The second must not be taken
// for the next request's answer, whatever the delay.
TEST_F(SimulatorLink, LateAnswerIsNeverTakenForTheNextRequests)
{
    struct Case {
        const char* delay;
    };
    // Around 30 ms the first attempt's answer comes complete while the second
    // attempt waits, and the second attempt's own answer only after that.
    const Case cases[] = {{"29ms"}, {"29800us"}, {"30ms"}, {"30200us"}, {"30400us"}, {"30800us"}, {"40ms"}};
    BringUp();
    link.SetAttemptLimit(20);
    const Bytes first = {0x00, 0x11, 0x11, 0x11};
    const Bytes second = {0x00, 0x22, 0x22, 0x22};
    backend.Model().Memories().WriteDsp(0, 0x0100, first);
    backend.Model().Memories().WriteDsp(0, 0x0101, second);
    for (const Case& c : cases) {
        backend.Model().Faults().Clear();
        backend.Model().Faults().Add(*sim::ParseFaultRule(std::string("delay=") + c.delay + ":op=2:count=1"));
        uint8_t firstBack[4] = {};
        uint8_t secondBack[4] = {};
        ASSERT_TRUE(link.ReadDspParameter(0, 0x0100, firstBack, 4)) << "delay " << c.delay;
        ASSERT_TRUE(link.ReadDspParameter(0, 0x0101, secondBack, 4)) << "delay " << c.delay;
        EXPECT_EQ(Bytes(firstBack, firstBack + 4), first) << "delay " << c.delay;
        EXPECT_EQ(Bytes(secondBack, secondBack + 4), second)
            << "the second read took the first one's late answer (delay " << c.delay << ")";
        clock.Sleep(100); // whatever is still on its way has arrived before the next case
    }
}

// The same whichever loop sends again: with one attempt per exchange (the updater)
// WriteEeprom's own tries send the late-answered write again, and the late answer
// must not be taken for the next write's, which the processor lost. Across the
// delays where the second try or the next write would see it.
TEST_F(SimulatorLink, LateAnswerToARetriedWriteIsNeverTakenForTheNextWrite)
{
    struct Case {
        devicelink::LinkProfile profile;
        int attemptLimit;
        const char* delay;
    };
    const Case cases[] = {
        {devicelink::LinkProfile::Updater(), 1, "15ms"}, {devicelink::LinkProfile::Updater(), 1, "25ms"},
        {devicelink::LinkProfile::Updater(), 1, "30ms"}, {devicelink::LinkProfile::Updater(), 1, "35ms"},
        {devicelink::LinkProfile::Updater(), 1, "40ms"}, {devicelink::LinkProfile::DspTool(), 5, "60ms"},
        {devicelink::LinkProfile::DspTool(), 5, "80ms"}, {devicelink::LinkProfile::DspTool(), 1, "100ms"},
    };
    BringUp();
    link.ClosePort();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("delay ") + c.delay + ", attempts " + std::to_string(c.attemptLimit));
        devicelink::DeviceLink writer{clock, c.profile};
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(writer));
        writer.SetFastBaudrate();
        writer.SetAttemptLimit(c.attemptLimit);
        backend.Model().Faults().Clear();
        backend.Model().Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
        backend.Model().Faults().Add(*sim::ParseFaultRule(std::string("delay=") + c.delay + ":op=5:count=1"));
        backend.Model().Faults().Add(*sim::ParseFaultRule("lose-request:op=5:at=0x180"));
        const Bytes first(128, 0x11), second(128, 0x22);
        EXPECT_TRUE(writer.WriteEeprom(devicelink::EepromKind::Program, 0x0100, first.data(), first.size()));
        EXPECT_TRUE(writer.WriteEeprom(devicelink::EepromKind::Program, 0x0180, second.data(), second.size()));
        EXPECT_EQ(backend.Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0x0100, 128), first);
        EXPECT_EQ(backend.Model().Memories().ReadEeprom(sim::Eeprom::Program1, 0x0180, 128), second)
            << "the second write was taken as answered by the first one's late answer";
        clock.Sleep(1000); // whatever is still on its way has arrived before the next case
        writer.ClosePort();
    }
}

TEST_F(SimulatorLink, ProcessorThatStopsAnsweringEndsInTheQuestion)
{
    BringUp();
    link.SetAttemptLimit(20);
    link.SetFailureQuestionArmed(1);
    testsupport::ScriptedLinkUi ui;
    ui.answerYes = true;
    link.SetUi(&ui);
    backend.Model().StopAnswering();
    uint8_t data[4];
    EXPECT_FALSE(link.ReadEeprom(devicelink::EepromKind::Program, 0x0000, data, 4));
    EXPECT_EQ(ui.QuestionCount(), 1);
    EXPECT_TRUE(link.IsOfflineMode());
}

TEST_F(SimulatorLink, WrongFastRateIsNotUnderstood)
{
    // The processor of the 230400 variant goes to 230400; the PC's even counter picks 250000.
    sim::ProcessorConfig config;
    config.variant = sim::CrystalVariant::Fast230400;
    sim::InProcessBackend other(clock, config, 1);
    d2xx::ScopedPortBackend scoped(other);
    devicelink::DeviceLink second(clock);
    ASSERT_TRUE(second.Port().OpenDevice("DEV1"));
    second.Port().SetActivePort(1);
    second.SetConnected(true);
    ASSERT_TRUE(second.SetDeviceBaudrate(3));
    second.SetFastBaudrate();
    second.SyncLink();
    EXPECT_FALSE(second.SetDeviceBaudrate(3));
    // The odd counter picks 230400: understood again.
    second.RaiseCrystalVariantCounter();
    second.SetFastBaudrate();
    second.SyncLink();
    EXPECT_TRUE(second.SetDeviceBaudrate(3));
}

} // namespace
