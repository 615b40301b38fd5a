// Tonedesk's program object: the eight windows in start-up order, and the wiring
// between the device link's session, the setting model, the device configuration and
// the windows, against the in-process processor simulator.
#include "support/tonedesk/ProgramBench.h"

#include "devicelink/core/LineBarrier.h"
#include "settingmodel/DemoModels.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/SettingFileLoad.h"
#include "settingmodel/testing/NoOpModelHooks.h"
#include "settingmodel/testing/RecordingDspSink.h"
#include "simulator/ProgramBanks.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class ProgramTest : public testsupport::ProgramBench {
protected:
    ProgramTest() : ProgramBench("tonedesk-program") {}

    // The READ EEPROM requests of the stored setting: not the link's barriers, which
    // clear the line after the unanswered probes of the connect.
    size_t ImageReads()
    {
        size_t reads = 0;
        for (const sim::FrameRecord& frame : Processor().FramesWithOpcode(4))
            if (frame.bytes.size() > 6 &&
                ((frame.bytes[5] << 8) | frame.bytes[6]) != devicelink::LineBarrier::kBarrierAddress)
                ++reads;
        return reads;
    }
};

TEST_F(ProgramTest, CreatesTheEightWindowsInStartUpOrderWithTheConnectWindowAsMainForm)
{
    Start();
    std::vector<QString> captions;
    for (vcl::TForm* form : app->Forms())
        captions.push_back(form->Caption());
    EXPECT_EQ(captions, (std::vector<QString>{"Tunedeck", "MainPanel", "AlignPanel", "Form6", "ConfigPanel",
                                              "Device Configuration", "The secret Form", "Device Configuration"}));
    EXPECT_EQ(app->MainForm(), &program->ConnectWindow());
    for (vcl::TForm* form : app->Forms())
        EXPECT_EQ(form->isVisible(), form == &program->ConnectWindow()) << form->Caption().toStdString();
}

// The setting model reads the description the session loads, and takes the model's
// firmware file name from the identification or the demo choice.
TEST_F(ProgramTest, TheSettingModelFollowsTheIdentifiedProcessor)
{
    const struct {
        const char* model;
        const char* firmwareFileName;
    } cases[] = {{"KV20", "KV20.VQ1"}, {"CORVA", "CORVA.VQ1"}, {"PELTA", "PELTA.VQ1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Start(c.model);
        ConnectAndHandOver();
        settingmodel::SettingModel& model = program->Model();
        EXPECT_EQ(&model.Description(), &program->Session().Description());
        EXPECT_EQ(model.FirmwareFileName(), c.firmwareFileName);
        EXPECT_EQ(model.FirmwareFileName(), program->Session().GetFirmwareFileName());
        EXPECT_EQ(model.LoopChannelCount(), std::min(program->Session().Description().GetLoopChannelCount(), 8));
        EXPECT_GT(model.LoopChannelCount(), 0);
    }
}

TEST_F(ProgramTest, TheDemoChoiceGivesTheSettingModelTheDemoModelsFirmware)
{
    for (int index : {0, 5, 6, 7}) {
        const settingmodel::DemoModel& demo = settingmodel::kDemoModels[size_t(index)];
        SCOPED_TRACE(demo.listText);
        Start("KV20", false);
        dialogs.ExpectBox("Can't find DSP-Interface ! Start Demomode ?", "", vcl::MB_YESNO, vcl::IDYES);
        QTimer::singleShot(0, [this, index] {
            program->ConnectWindow().ComboBox1->setCurrentIndex(index);
            emit program->ConnectWindow().ComboBox1->activated(index);
        });
        ConnectAndHandOver();
        EXPECT_EQ(program->Model().FirmwareFileName(), demo.firmwareFileName);
        EXPECT_EQ(program->Session().GetModelLetter(), demo.firmwareId[0]);
    }
}

// Every word of the whole-setting send reaches the processor through the ring, the
// device configuration's words last among them.
TEST_F(ProgramTest, TheWholeSettingReachesTheProcessorWithTheDeviceConfiguration)
{
    Start("CORVA");
    ConnectAndHandOver();
    settingmodel::SettingModel& model = program->Model();
    model.ResetSettingModel();
    program->Configuration().SetAuxGain(7);
    model.SendAllSettings();
    WaitUntilTheRingIsEmpty();

    settingmodel::RecordingDspSink expected;
    settingmodel::SendDeviceConfiguration(
        {model.Description(), expected, model.FirmwareFileName(),
         [&model](int channel) { return model.IsSubwooferChannel(channel); }},
        program->Configuration());
    ASSERT_FALSE(expected.writes.empty());
    for (const auto& write : expected.writes) {
        SCOPED_TRACE("configuration word at " + std::to_string(write.address));
        EXPECT_EQ(Processor().Memories().ReadDsp(write.chip, write.address, write.bytes.size()), write.bytes);
    }
    EXPECT_EQ(Processor().ViolationCount(), 0u);
}

// A reset of the model resets what the program keeps beside it: the device
// configuration (with the model's defaults), the routing and roles when the
// description has the configuration panel, and the stored-setting flag.
TEST_F(ProgramTest, AResetOfTheModelResetsTheDeviceConfigurationAndTheRouting)
{
    Start("ORVEL");
    ConnectAndHandOver();
    settingmodel::SettingModel& model = program->Model();
    ASSERT_NE(model.Description().HasDeviceConfiguration(), 0);
    program->Configuration().SetAuxGain(9);
    model.SetRoutingSource(0, 5, false);
    model.ResetSettingModel();

    settingmodel::RecordingDspSink unused;
    settingmodel::SettingModel reference(model.Description(), unused);
    reference.SetHooks(settingmodel::NoOpModelHooks());
    reference.SetFirmwareFileName(model.FirmwareFileName());
    reference.ResetSettingModel();
    settingmodel::ResetRoutingAndRoles(reference, false);
    for (int element = 0; element < 36; ++element)
        EXPECT_EQ(model.GetRoutingSource(element), reference.GetRoutingSource(element)) << "routing element " << element;
    for (int channel = 0; channel < 9; ++channel)
        EXPECT_EQ(model.GetOutputType(channel), reference.GetOutputType(channel)) << "channel " << channel;
    EXPECT_EQ(program->Configuration().GetAuxGain(), settingmodel::DeviceConfiguration().GetAuxGain());
    EXPECT_FALSE(program->Session().IsStoredSettingLoaded());
}

TEST_F(ProgramTest, TheCorvaConfigurationDefaultsComeWithTheReset)
{
    Start("CORVA");
    ConnectAndHandOver();
    program->Configuration().SetControl1(0);
    program->Model().ResetSettingModel();
    EXPECT_EQ(program->Configuration().GetControl1(), 3);
}

// "Read DSP Setting" decides whether the stored setting is wanted.
TEST_F(ProgramTest, TheStoredSettingIsWantedOnlyWhenReadDspSettingIsTicked)
{
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        Start();
        program->ConnectWindow().CheckBox1->SetChecked(ticked);
        ConnectAndHandOver();
        EXPECT_EQ(program->Session().WantStoredSetting(), ticked);
        if (!ticked) {
            EXPECT_TRUE(program->Session().IsStoredSettingUnusable());
        }
    }
}

// The program's hand-over ends with the main panel in front, the link live with its
// running limits, and, when the stored setting is not read back, the default setting
// on its way with the long-transfer display (the connect window's bar).
TEST_F(ProgramTest, TheHandOverLeavesTheMainPanelLiveInFront)
{
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        Start();
        program->ConnectWindow().CheckBox1->SetChecked(ticked);
        ConnectAndHandOver();
        devicelink::DeviceLinkSession& session = program->Session();
        EXPECT_TRUE(program->MainPanel().isVisible());
        // The connect window stays only as the long-transfer display of the default setting.
        EXPECT_EQ(program->ConnectWindow().isVisible(), !ticked);
        EXPECT_EQ(program->ConnectWindow().ProgressBar1->isVisible(), !ticked);
        EXPECT_TRUE(session.Transfer().LiveDspWrites());
        EXPECT_EQ(session.Link().AttemptLimit(), devicelink::kRunningAttemptLimit);
        EXPECT_EQ(session.Link().FailureQuestionArmed(), 1);
        EXPECT_TRUE(session.SaveReminder());
        WaitUntilTheTransferIsOver();
        EXPECT_FALSE(program->ConnectWindow().isVisible());
    }
}

TEST_F(ProgramTest, ClosingTheMainPanelRunsTheStopSequence)
{
    Start();
    ConnectAndHandOver();
    EXPECT_TRUE(program->MainPanel().isVisible());

    dialogs.ExpectBox("Would you like to save your setting ?", "Reminder", vcl::MB_YESNOCANCEL, vcl::IDCANCEL);
    program->MainPanel().Close();
    EXPECT_FALSE(program->Session().Ended());
    EXPECT_TRUE(program->MainPanel().isVisible());

    dialogs.ExpectBox("Would you like to save your setting ?", "Reminder", vcl::MB_YESNOCANCEL, vcl::IDNO);
    program->MainPanel().Close();
    EXPECT_TRUE(program->Session().Ended());
    EXPECT_EQ(program->Session().Link().Port().ActiveHandle(), nullptr) << "the device is still open";
}

// The program may end with writes and a level read still in the ring: the worker
// stops before the setting model whose level the read's completion stores.
TEST_F(ProgramTest, EndsCleanlyWithWorkStillInTheRing)
{
    Start();
    ConnectAndHandOver();
    // Well ahead of the worker, so the program ends with work left however the threads
    // are scheduled.
    for (int i = 0; i < 20000 && program->Session().Transfer().FillLevel() < 2000; ++i) {
        program->Model().SetChannelGainLinked(-i % 20);
        program->Model().RequestLevel();
    }
    EXPECT_GT(program->Session().Transfer().FillLevel(), 0u) << "nothing was left in the ring to end with";
    program.reset();
}

// The hand-over reads the setting stored in the processor back into the model
// when "Read DSP Setting" is ticked, and leaves it alone otherwise.
TEST_F(ProgramTest, TheStoredSettingComesBackAtTheHandOverWhenTicked)
{
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        Start();
        settingmodel::SettingModel& model = program->Model();
        const int32_t stored = model.GetDelay(1) + 37;
        model.SetDelay(stored, 1);
        sim::WriteSettingImage(Processor().Memories(), settingmodel::EncodeSetting(program->SettingTarget()));
        model.SetDelay(stored - 30, 1);
        Processor().ClearFrameLog();
        program->ConnectWindow().CheckBox1->SetChecked(ticked);
        ConnectAndHandOver();
        // The processor is looked at once the worker has nothing more to send it.
        WaitUntilTheRingIsEmpty();
        EXPECT_EQ(program->Session().IsStoredSettingLoaded(), ticked);
        EXPECT_EQ(model.GetDelay(1) == stored, ticked) << "the delay of channel 1 after the hand-over";
        EXPECT_EQ(ImageReads(), ticked ? 25u : 0u) << "reads of the image";
    }
}

// A processor stored to by an older tool holds the older form: it is read with
// its own length and loaded with the older form's conversions.
TEST_F(ProgramTest, AnOlderFormImageIsReadWithItsLengthAndLoaded)
{
    Start();
    std::ifstream file(std::filesystem::path(VELTRONA_SOURCE_DIR) / "tests/settingfile/fixtures/older-three-steps.vqp",
                       std::ios::binary);
    const std::vector<uint8_t> older((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(older.size(), 2936u);
    Processor().Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
    sim::WriteSettingImage(Processor().Memories(), older);
    Processor().ClearFrameLog();
    ConnectAndHandOver();
    WaitUntilTheRingIsEmpty();
    EXPECT_TRUE(program->Session().IsStoredSettingLoaded());
    EXPECT_EQ(ImageReads(), 22u + 2u);
    std::ifstream inTmp(dir / "in.tmp", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(inTmp)), std::istreambuf_iterator<char>()), older);
}

TEST_F(ProgramTest, ABlankImageIsToldAndTheStoredSettingCountsAsUnusable)
{
    Start();
    Processor().Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
    dialogs.ExpectBox("No data for displaying DSP setting found !", "Info", vcl::MB_OK, vcl::IDOK);
    ConnectAndHandOver();
    EXPECT_TRUE(program->Session().IsStoredSettingUnusable());
    EXPECT_FALSE(program->Session().IsStoredSettingLoaded());
}

// No description for the processor's firmware: OK to the update question
// downloads the program file into the processor, tells the user and ends.
TEST_F(ProgramTest, OkToTheUpdateQuestionDownloadsTheProgramAndEnds)
{
    for (const auto& file : std::filesystem::directory_iterator(dir.Path()))
        if (file.path().extension() == ".ZEL")
            std::filesystem::remove(file.path());
    {
        std::ofstream file(dir / "KV20.VQ1", std::ios::binary);
        file << "/* KV20 */\r\n0x11, 0x22, \t\t\t\r\n0x33, \r\n";
    }
    Start();
    dialogs.ExpectBox(QString::fromLatin1(devicelink::kUpdateQuestion.data(), qsizetype(devicelink::kUpdateQuestion.size())),
                      "Info", vcl::MB_OKCANCEL, vcl::IDOK);
    dialogs.ExpectBox(" Programming finished. Closing software ", "Info", vcl::MB_OK, vcl::IDOK);
    program->ConnectWindow().Button1->Click();
    devicelink::TForm1& window = program->ConnectWindow();
    for (int tick = 0; tick < 20 && !program->Session().Ended(); ++tick) {
        const int64_t next = timers.NextTickIn(window.Timer1);
        if (next < 0)
            break;
        Advance(uint64_t(next));
    }
    EXPECT_TRUE(program->Session().Ended()) << "the program goes on after the download";
    const auto& memories = Processor().Memories();
    EXPECT_EQ(memories.ReadEeprom(sim::Eeprom::Program1, 240, 3), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(memories.ReadEeprom(sim::Eeprom::Program1, 12, 2), (std::vector<uint8_t>{'B', '$'}));
    EXPECT_EQ(Processor().FramesWithOpcode(13).size(), 1u);
}

} // namespace
