// The connect handshake on Timer1 against the simulated processor: the baud-rate
// probing of both crystal variants, the state byte paths and the hand-over.
#include "ConnectBench.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace connecttest;
using devicelink::TForm1;

namespace {

class Handshake : public ConnectBench {};

struct VariantCase {
    const char* what;
    sim::CrystalVariant variant;
    int handOverTick;
    uint32_t pcRate;
    unsigned counter;
};

// Code 3 sends the processor to its fast rate; the PC tries 250000 first (counter
// even), then, after two failed probes each, 19200 and 230400.
TEST_F(Handshake, EachCrystalVariantIsIdentifiedOnTheTickTheProbingOrderGives)
{
    const VariantCase cases[] = {
        {"250000 variant at 19200", sim::CrystalVariant::Fast250000, 1, 250000, 0},
        {"230400 variant at 19200", sim::CrystalVariant::Fast230400, 4, 230400, 1},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start(ProcessorAt19200(c.variant));
        PressConnect();
        EXPECT_EQ(timers.NextTickIn(window->Timer1), 200);
        EXPECT_EQ(TicksUntilHandOver(), c.handOverTick);
        EXPECT_EQ(backend->PcRate(), c.pcRate);
        EXPECT_EQ(Model().Rate(), c.pcRate);
        EXPECT_EQ(session->Link().CrystalVariantCounter(), c.counter);
        EXPECT_TRUE(Model().PcMode());
        EXPECT_EQ(Model().ViolationCount(), 0u);
        // Hand-over: the processor's identity and model, live writes, 20 attempts, the
        // failure question armed, the reminder on, the connect window hidden.
        EXPECT_EQ(session->GetDeviceName(), "KV20     ");
        EXPECT_EQ(session->GetFirmwareFileName(), "KV20.VQ1");
        EXPECT_EQ(session->GetModelLetter(), 'A');
        EXPECT_EQ(session->Identity().BankBase(0), 0x00F0);
        EXPECT_EQ(session->Identity().BankBase(1), 0x79F0);
        EXPECT_TRUE(session->Transfer().LiveDspWrites());
        EXPECT_EQ(session->Link().AttemptLimit(), 20);
        EXPECT_EQ(session->Link().FailureQuestionArmed(), 1);
        EXPECT_TRUE(session->SaveReminder());
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->Timer1.Running());
        window.reset();
        session.reset();
    }
}

TEST_F(Handshake, ProbesAtTheRatesInTurnWhileNothingAnswers)
{
    Start();
    Model().StopAnswering();
    PressConnect();
    std::vector<uint32_t> rates;
    for (int tick = 0; tick < 9; ++tick) {
        rates.push_back(backend->PcRate());
        Advance(uint64_t(timers.NextTickIn(window->Timer1)));
        EXPECT_EQ(timers.NextTickIn(window->Timer1), 100);
    }
    EXPECT_EQ(rates, (std::vector<uint32_t>{19200, 19200, 230400, 19200, 250000, 19200, 230400, 19200, 250000}));
    EXPECT_FALSE(session->HandedOver());
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(Handshake, StateByteTwoSendsRequestElevenAndWaitsThreeSecondsEachTime)
{
    sim::ProcessorConfig config = ProcessorAt19200();
    config.stateScript = {2, 2, 2, 1};
    Start(config);
    PressConnect();
    std::vector<uint64_t> requestTimes;
    for (int tick = 1; tick <= 3; ++tick) {
        Advance(uint64_t(timers.NextTickIn(window->Timer1)));
        EXPECT_EQ(timers.NextTickIn(window->Timer1), 3000) << "tick " << tick;
        EXPECT_FALSE(session->HandedOver());
        // Each identification runs the table and the firmware check again.
        EXPECT_EQ(session->GetModelLetter(), 'A');
    }
    Advance(3000);
    EXPECT_TRUE(session->HandedOver());
    const auto requests = Model().FramesWithOpcode(11);
    ASSERT_EQ(requests.size(), 3u);
    for (size_t i = 1; i < requests.size(); ++i) {
        const double gapMs = double(requests[i].micros - requests[i - 1].micros) / 1000;
        EXPECT_NEAR(gapMs, 3000, 100) << "requests " << i - 1 << " and " << i;
    }
    EXPECT_EQ(FramesOf(8), 4u);
}

TEST_F(Handshake, OtherStateBytesRepeatTheTickAfter100Ms)
{
    sim::ProcessorConfig config = ProcessorAt19200();
    config.stateScript = {5, 1};
    Start(config);
    PressConnect();
    Advance(200);
    EXPECT_FALSE(session->HandedOver());
    EXPECT_EQ(timers.NextTickIn(window->Timer1), 100);
    EXPECT_EQ(FramesOf(11), 0u);
    Advance(100);
    EXPECT_TRUE(session->HandedOver());
}

// The panels' steps come from the program's hand-over (here the recording stand-in, in
// the DSP tool's order); what each step finds shows that the session's own steps took
// effect between them.
TEST_F(Handshake, HandOverRunsThePanelStepsInOrder)
{
    Start();
    session->Hooks().ReadDspSettingTicked = [&] { return window->CheckBox1->Checked(); };
    window->CheckBox1->SetChecked(false); // "Read DSP Setting" not ticked: the defaults are sent
    PressConnect();
    ASSERT_EQ(TicksUntilHandOver(), 1);
    const bool configPanel = session->Description().HasDeviceConfiguration() != 0;
    std::vector<std::string> expected = {"BuildMainPanel [window]", "BuildAlignPanel [window]",
                                         "SyncMainPanel(no read) [window]"};
    if (configPanel)
        expected.push_back("BuildConfigPanel [window]");
    for (const char* step : {"UpdateMainPanel [window]", "ApplyLowPassType [window]",
                             "ApplyHighPassType [window]", "LayoutDeviceConfig [live, window]",
                             "ShowMainPanel [live, window]", "ResetSetting [live]"})
        expected.push_back(step);
    EXPECT_EQ(handOver.steps, expected);
    EXPECT_TRUE(session->IsStoredSettingUnusable());
    EXPECT_TRUE(session->HandedOver());
    // No tick after the hand-over runs it again.
    Advance(1000);
    EXPECT_EQ(handOver.steps, expected);
}

// A ticked box wants the stored setting; with nothing to read it into, it counts as
// unusable and the default setting is sent.
TEST_F(Handshake, NothingIsReadBackYetSoATickedBoxStillSendsTheDefaults)
{
    Start();
    PressConnect();
    ASSERT_EQ(TicksUntilHandOver(), 1);
    EXPECT_TRUE(session->IsStoredSettingUnusable());
    ASSERT_GE(handOver.steps.size(), 3u);
    EXPECT_EQ(handOver.steps[2], "SyncMainPanel(read) [window]");
    EXPECT_EQ(handOver.steps.back(), "ResetSetting [live]");
}

// A failed identification sets both bank bases to 0 and the tick is repeated.
TEST_F(Handshake, FailedIdentificationClearsTheBankBasesAndRepeats)
{
    sim::ProcessorConfig config = ProcessorAt19200(sim::CrystalVariant::Fast230400);
    config.identity.bankBase[0] = 0x1234;
    Start(config);
    PressConnect();
    Advance(200); // answered at 19200, then the PC goes to 250000: the identification fails
    EXPECT_FALSE(session->HandedOver());
    EXPECT_EQ(session->Identity().BankBase(0), 0);
    EXPECT_EQ(timers.NextTickIn(window->Timer1), 100);
    EXPECT_EQ(TicksUntilHandOver(), 3);
    EXPECT_EQ(session->Identity().BankBase(0), 0x1234);
}

// The worker turns store-mode parameter writes into EEPROM writes at the bank base
// that the identification reported.
TEST_F(Handshake, StoreModeWritesAtTheIdentifiedBankBase)
{
    sim::ProcessorConfig config = ProcessorAt19200();
    config.identity.bankBase[0] = 0x0200;
    Start(config);
    PressConnect();
    ASSERT_EQ(TicksUntilHandOver(), 1);
    const uint8_t word[4] = {0x12, 0x34, 0x56, 0x78};
    session->Transfer().BeginStoreMode();
    session->Transfer().QueueDspWrite(0, 0x0010, word, 4, 0);
    session->Transfer().EndStoreMode();
    std::vector<uint8_t> stored;
    PumpUntil([&] {
        stored = backend->WithModel(
            [](sim::ProcessorModel& m) { return m.Memories().ReadEeprom(sim::Eeprom::Program1, 0x0200 + 4 * 0x10, 4); });
        return stored == std::vector<uint8_t>(word, word + 4);
    });
    EXPECT_EQ(stored, std::vector<uint8_t>(word, word + 4));
}

} // namespace
