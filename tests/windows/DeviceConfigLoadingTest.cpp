// The device configuration window loading the configuration into its controls: at each
// activation a control whose value changes stores and sends it again; after a setting
// file or a memory slot has been loaded and sent, the three windows show it and nothing
// goes out twice. Also the subwoofer presets and values outside the controls' ranges.
#include "DeviceConfigTestSupport.h"

#include "settingmodel/MemorySlots.h"
#include "settingmodel/SettingFileLoad.h"
#include "panels/windows/ShowDeviceConfiguration.h"

#include <QTest>

#include <map>

namespace {

using settingmodel::DeviceConfiguration;
using windowstest::Describe;
using windowstest::ReceivedWrite;
using windowstest::WritesOfSenders;
namespace sm = settingmodel;
using Ctx = sm::DeviceConfigurationContext;

// Changes the stored configuration behind the window's back, by direct setters, a setting file or
// a memory slot, and checks what the controls then show, store and send. Open connects a model,
// shows the window and drops the writes made so far; Hide followed by BringToFront activates the
// window again, which loads the configuration into the controls. The tests read the simulated
// processor through TakeReceivedWrites, so earlier writes have to be taken out before the step
// under test.
class DeviceConfigLoadingTest : public windowstest::WindowsTest {
protected:
    panels::TOpto& Window() { return program->DeviceConfigWindow(); }

    void Open(const std::string& model)
    {
        Connect(model);
        program->ShowDeviceConfiguration();
        // Drops what connecting and opening sent, so that the next call returns only the writes of
        // the test's own steps.
        TakeReceivedWrites();
    }

    // A setting file of this program's model with the configuration changed so.
    std::filesystem::path SaveSettingWith(const std::function<void(DeviceConfiguration&)>& change,
                                          const char* name = "loaded.vqp")
    {
        // The save reads the program's own configuration, so the change is made in place and taken
        // back afterwards. The caller gets the file and an unchanged configuration, which a later
        // load can then visibly change.
        const DeviceConfiguration before = Configuration();
        change(Configuration());
        const std::filesystem::path path = dir.Path() / name;
        // EXPECT and not ASSERT: ASSERT_TRUE returns without a value, which does not compile in a
        // function that returns a path. The configuration is thus also restored after a failed
        // save.
        EXPECT_TRUE(sm::SaveSettingFile(program->SettingTarget(), path).saved);
        Configuration() = before;
        return path;
    }
};

TEST_F(DeviceConfigLoadingTest, ActivationResendsWhatTheControlsChangeAndNothingElse)
{
    Open("ORVEL");
    // Hidden while the bytes change, so that the controls still hold the old values and the next
    // activation finds a difference.
    Window().Hide();
    Configuration().SetAuxGain(9);
    Configuration().SetControl2(2);
    Window().BringToFront();
    EXPECT_EQ(Window().ScrollBar2->Position(), 9);
    // The field shows the position less 6: position 9 reads "3", and the top position 12 reads
    // "6".
    EXPECT_EQ(Window().Edit2->Text(), "3");
    EXPECT_EQ(Window().RadioGroup3->ItemIndex(), 2);
    const auto sent = TakeReceivedWrites();
    // The comparison covers order as well as content: the AUX gain first, then the knobs. A change
    // of Control 2 sends both knobs, its own first, although Control 1 kept its value; the 3 is
    // the number of choices in each group.
    EXPECT_EQ(sent, WritesOfSenders(Model(), Configuration(), [](const Ctx& x, const DeviceConfiguration& c) {
                  sm::SendAuxGain(x, c);
                  sm::SendControl2(x, c, 3);
                  sm::SendControl1(x, c, 3);
                  // Control 2 left "Subwoofer Volume": the subwoofer channels leave the remote.
                  windowstest::SendSubwooferVolumeSwitchesOfKnobs(x, c);
              })) << "the processor received:" << Describe(sent);

    // Opened again with nothing changed: nothing to send.
    Window().Hide();
    Window().BringToFront();
    const auto again = TakeReceivedWrites();
    EXPECT_TRUE(again.empty()) << "reopening sent:" << Describe(again);
}

// Loading skips the locks: a loaded pair of knobs that would clash stays as loaded.
TEST_F(DeviceConfigLoadingTest, LoadingSkipsTheLocksOfTheKnobsAndTheDetection)
{
    Open("ORVEL");
    Window().Hide();
    // Choice 0 of Control 1 and choice 1 of Control 2 are both "AUX Volume", and mode switch 1 is
    // "AUX Mode", which a click would pair with detection 1. A click on either group would move
    // its partner; loading has to leave all four values as they are.
    Configuration().SetControl1(0);
    Configuration().SetControl2(1);
    Configuration().SetModeSwitch(1);
    Configuration().SetDetectionMode(0);
    Window().BringToFront();
    EXPECT_EQ(Window().RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(Window().RadioGroup3->ItemIndex(), 1);
    EXPECT_EQ(Window().RadioGroup4->ItemIndex(), 1);
    EXPECT_EQ(Window().RadioGroup5->ItemIndex(), 0);
    EXPECT_EQ(Configuration().GetControl1(), 0);
    EXPECT_EQ(Configuration().GetDetectionMode(), 0);
    EXPECT_FALSE(Window().Loading());
}

// Bytes from a file beyond a control's range are shown, stored and sent at the nearest
// end of the range, never as a wrapped word.
TEST_F(DeviceConfigLoadingTest, BytesBeyondTheRangesAreHeldAtTheirEnds)
{
    // Each case has three parts: "loaded" puts the value out of range into the configuration,
    // "shown" states the value it has to become, and "check" reads the control. For example, an
    // AUX gain of 200 is held at 12, which the field shows as "6", and a Control 1 choice of 200
    // becomes 2, the last of three items.
    const struct {
        const char* name;
        std::function<void(DeviceConfiguration&)> loaded;
        std::function<void(DeviceConfiguration&)> shown;
        std::function<void(const panels::TOpto&)> check;
    } cases[] = {
        {"power-save time 100000 s", [](DeviceConfiguration& c) { c.SetPowerSaveTime(100000); },
         [](DeviceConfiguration& c) { c.SetPowerSaveTime(300); },
         [](const panels::TOpto& w) { EXPECT_EQ(w.Edit1->Text(), "300"); }},
        {"power-save time -5 s", [](DeviceConfiguration& c) { c.SetPowerSaveTime(-5); },
         [](DeviceConfiguration& c) { c.SetPowerSaveTime(30); },
         [](const panels::TOpto& w) { EXPECT_EQ(w.Edit1->Text(), "30"); }},
        {"AUX gain 200", [](DeviceConfiguration& c) { c.SetAuxGain(200); },
         [](DeviceConfiguration& c) { c.SetAuxGain(12); },
         [](const panels::TOpto& w) { EXPECT_EQ(w.Edit2->Text(), "6"); }},
        {"release time 0", [](DeviceConfiguration& c) { c.SetReleaseTime(0); },
         [](DeviceConfiguration& c) { c.SetReleaseTime(1); },
         [](const panels::TOpto& w) { EXPECT_EQ(w.Edit4->Text(), "1"); }},
        {"Control 1 choice 200", [](DeviceConfiguration& c) { c.SetControl1(200); },
         [](DeviceConfiguration& c) { c.SetControl1(2); },
         [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup2->ItemIndex(), 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("ORVEL");
        Window().Hide();
        c.loaded(Configuration());
        // Copied after the bad value went in and then corrected in that one field, so the
        // comparison below also catches a change to any other field.
        DeviceConfiguration expected = Configuration();
        c.shown(expected);
        Window().BringToFront();
        EXPECT_EQ(Configuration(), expected);
        c.check(Window());
        const auto sent = TakeReceivedWrites();
        // The words are signed, so a value that wrapped below zero shows up as a negative number.
        for (const ReceivedWrite& write : sent)
            for (int32_t word : write.words)
                EXPECT_GE(word, 0) << "a wrapped word went out: " << write.ToString();
    }
}

TEST_F(DeviceConfigLoadingTest, WhatIsTypedIntoTheAttenuationFieldChangesNothing)
{
    Open("ORVEL");
    const DeviceConfiguration before = Configuration();
    Window().Edit5->setFocus();
    // Selecting the text first makes the typed digits replace it instead of being added to it.
    Window().Edit5->selectAll();
    QTest::keyClicks(Window().Edit5, "99");
    EXPECT_EQ(Window().Edit5->Text(), "99");
    EXPECT_EQ(Configuration(), before);
    // The stored attenuation follows the scroll bar and not the text, so the bar has to stay where
    // it was while the field reads "99".
    EXPECT_EQ(Window().ScrollBar5->Position(), 10);
    const auto sent = TakeReceivedWrites();
    EXPECT_TRUE(sent.empty()) << "typing sent:" << Describe(sent);
}

// A whole-setting send has just sent every byte: showing the loaded values afterwards
// sends nothing again, in the options window and in the device configuration window.
TEST_F(DeviceConfigLoadingTest, ASettingFileOrMemorySlotUpdatesTheWindowsWithoutSendingTwice)
{
    // Two ways to the same file: loaded directly, or through a memory slot that holds its path.
    enum class Source { File, Slot };
    // KV20 gets the options window and is run with both sources; the other models get the device
    // configuration window.
    const struct {
        const char* model;
        Source source;
    } cases[] = {{"ORVEL", Source::File}, {"KV22", Source::Slot}, {"CORVA", Source::File},
                 {"PELTA", Source::Slot}, {"KV20", Source::File}, {"KV20", Source::Slot}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.source == Source::File ? " file" : " slot"));
        Open(c.model);
        // Puts the configuration and the windows on known defaults first, so that the values
        // loaded later differ from what the controls hold. The writes this causes are dropped.
        Configuration().ResetDeviceConfiguration(Model().FirmwareFileName());
        Model().SetMasterVolumeSource(0);
        program->ShowLoadedSetting();
        TakeReceivedWrites();

        const DeviceConfiguration defaults = Configuration();
        // The master volume source is set only while the file is saved and goes back to 0 below. A
        // 2 after the load can therefore only come from the file, which the options window check
        // relies on.
        Model().SetMasterVolumeSource(2);
        // The values lie inside the ranges of the controls, so the load has nothing to correct and
        // the windows must show them exactly. The two remote control bytes are set together, as
        // one check box stores both.
        const std::filesystem::path path = SaveSettingWith([](DeviceConfiguration& config) {
            config.SetPowerSave(0);
            config.SetPowerSaveTime(200);
            config.SetImpedance(1);
            config.SetControl1(1);
            config.SetControl2(1);
            config.SetModeSwitch(1);
            config.SetRemoteControl(1);
            config.SetRemoteControlB(1);
            config.SetAuxGain(3);
            config.SetDetectionSensitivity(20);
            config.SetReleaseTime(7);
            config.SetRearAttenuation(25);
            config.SetDetectionMode(1);
            config.SetAuxMode(1);
        });
        Model().SetMasterVolumeSource(0);
        // Without the defaults back in place the load would change nothing, and the checks below
        // would pass without proving anything.
        ASSERT_EQ(Configuration(), defaults);

        if (c.source == Source::File) {
            ASSERT_TRUE(sm::LoadSettingFile(program->SettingTarget(), path).Loaded());
        } else {
            // The slot holds only the path; the file is read when the slot is loaded.
            sm::MemorySlots memorySlots;
            memorySlots.SetSlotFile(1, path.string());
            ASSERT_TRUE(memorySlots.LoadMemorySlot(1, program->SettingTarget()).Loaded());
        }
        const DeviceConfiguration loadedConfig = Configuration();
        ASSERT_EQ(loadedConfig.GetReleaseTime(), 7) << "the file did not carry the configuration";
        // The order matters: load, send everything, take those writes out, then show. Whatever
        // arrives after this point is a second send of something the processor already has.
        Model().SendAllSettings();
        TakeReceivedWrites();

        program->ShowLoadedSetting();
        const auto sent = TakeReceivedWrites();
        EXPECT_TRUE(sent.empty()) << "showing the loaded setting sent again:" << Describe(sent);
        // Guards against a control that writes a changed value back while it is being filled, even
        // if it sends nothing.
        EXPECT_EQ(Configuration(), loadedConfig) << "showing the loaded setting changed it";

        // Only the window that belongs to the model is checked. CheckBox1 is the "Deactivate" box,
        // so it is checked for a stored power save of 0, and the sensitivity 20 reads as 20 - 60 =
        // "-40".
        if (panels::UsesDeviceConfigWindow(Model())) {
            EXPECT_TRUE(Window().CheckBox1->Checked());
            EXPECT_TRUE(Window().CheckBox2->Checked());
            EXPECT_EQ(Window().ScrollBar1->Position(), 200);
            EXPECT_EQ(Window().Edit3->Text(), "-40");
            EXPECT_EQ(Window().ScrollBar4->Position(), 7);
        } else {
            EXPECT_TRUE(program->OptionsWindow().CheckBox3->Checked()) << "the options window missed the source";
        }
        // Opening the window afterwards finds every control up to date.
        program->ShowDeviceConfiguration();
        // The controls were filled while the window had not yet been opened for this setting, so
        // opening it must find no difference to store or send.
        const auto opened = TakeReceivedWrites();
        EXPECT_TRUE(opened.empty()) << "opening the window after the load sent:" << Describe(opened);
    }
}

// A setting file whose configuration bytes lie beyond what the controls offer: the load
// brings every byte to the nearest value its control offers, so the whole-setting send
// sends what the windows then show, and showing it changes and sends nothing.
TEST_F(DeviceConfigLoadingTest, ALoadedConfigurationIsBroughtIntoWhatTheControlsOfferBeforeItIsSent)
{
    // The numbers are the highest index of each group, one less than its item count: CORVA has 4,
    // 2 and 2 choices, hence 3, 1 and 1.
    const struct {
        const char* model;
        uint8_t control1, control2, modeSwitch; // the last choice of each group
    } cases[] = {{"ORVEL", 2, 2, 2}, {"KV22", 1, 1, 3}, {"PELTA", 2, 2, 2}, {"CORVA", 3, 1, 1}, {"KV20", 2, 2, 2}};
    // "crafted" writes the bad values into the file, and "expected" names what the load must make
    // of them, starting from the default configuration.
    const struct {
        const char* name;
        std::function<void(DeviceConfiguration&)> crafted;
        std::function<void(DeviceConfiguration&)> expected; // besides the three groups
    } contents[] = {
        {"every byte too high",
         [](DeviceConfiguration& c) {
             // The bytes go as high as 255, while the power-save time is a wider number and is
             // tried at the largest 32-bit value.
             c.SetPowerSave(9), c.SetImpedance(7), c.SetControl1(200), c.SetControl2(201), c.SetModeSwitch(202);
             c.SetRemoteControl(5), c.SetRemoteControlB(9), c.SetAuxGain(255), c.SetDetectionSensitivity(255);
             c.SetReleaseTime(255), c.SetRearAttenuation(255), c.SetDetectionMode(9), c.SetAuxMode(9);
             c.SetPowerSaveTime(2147483647);
         },
         [](DeviceConfiguration& c) {
             c.SetPowerSave(1), c.SetImpedance(1), c.SetRemoteControl(1), c.SetRemoteControlB(1), c.SetAuxGain(12);
             c.SetDetectionSensitivity(30), c.SetReleaseTime(10), c.SetRearAttenuation(30), c.SetDetectionMode(1);
             c.SetAuxMode(1), c.SetPowerSaveTime(300);
         }},
        {"times too low, the second remote byte apart from the first",
         [](DeviceConfiguration& c) {
             // The three groups are too high here as well, because the loop below expects the last
             // choice of each group for both contents.
             c.SetControl1(200), c.SetControl2(200), c.SetModeSwitch(200);
             // The second remote byte has to follow the first: 0 and 1 in the file become 0 and 0.
             c.SetReleaseTime(0), c.SetPowerSaveTime(-5), c.SetRemoteControl(0), c.SetRemoteControlB(1);
         },
         [](DeviceConfiguration& c) { c.SetReleaseTime(1), c.SetPowerSaveTime(30), c.SetRemoteControlB(0); }},
    };
    for (const auto& c : cases) {
        for (const auto& content : contents) {
            SCOPED_TRACE(std::string(c.model) + ", " + content.name);
            Open(c.model);
            Configuration().ResetDeviceConfiguration(Model().FirmwareFileName());
            program->ShowLoadedSetting();
            DeviceConfiguration expected = Configuration();
            // Saving puts the configuration back, so the defaults copied into "expected" are also
            // what the program holds right before the load.
            const std::filesystem::path path = SaveSettingWith(content.crafted);
            content.expected(expected);
            expected.SetControl1(c.control1);
            expected.SetControl2(c.control2);
            expected.SetModeSwitch(c.modeSwitch);
            TakeReceivedWrites();

            sm::MemorySlots memorySlots;
            memorySlots.SetSlotFile(0, path.string());
            ASSERT_TRUE(memorySlots.LoadMemorySlot(0, program->SettingTarget()).Loaded());
            // Checked before any window is shown, so the correction has to come from the load
            // itself and not from the controls.
            EXPECT_EQ(Configuration(), expected);
            Model().SendAllSettings();
            const auto whole = TakeReceivedWrites();
            // Made from the corrected values. If the whole send had used the raw bytes from the
            // file, these writes would not be found in it.
            const auto configurationWords =
                WritesOfSenders(Model(), expected, [](const Ctx& x, const DeviceConfiguration& config) {
                    sm::SendDeviceConfiguration(x, config);
                });
            // The whole send also carries the other settings, so the test looks each write up and
            // does not compare the lists. Neither order nor repetition is checked here.
            for (const ReceivedWrite& write : configurationWords)
                EXPECT_NE(std::find(whole.begin(), whole.end(), write), whole.end())
                    << "the whole send did not send " << write.ToString();

            // Both steps are needed: the first updates the windows after a load, the second opens
            // the one for this model. Together they must send nothing.
            program->ShowLoadedSetting();
            program->ShowDeviceConfiguration();
            const auto shown = TakeReceivedWrites();
            EXPECT_TRUE(shown.empty()) << "the windows changed what was sent:" << Describe(shown);
            EXPECT_EQ(Configuration(), expected) << "the windows show other values than were sent";
        }
    }
}

// "Quorl 30" with subwoofer channels 4 and 5 and channel 1 selected.
TEST_F(DeviceConfigLoadingTest, ASubwooferPresetSetsTheHighPassOfTheSubwooferChannelsOnly)
{
    Open("ORVEL");
    const int count = Model().LoopChannelCount();
    for (int channel = 0; channel < count; ++channel)
        Model().SetSubwooferChannel(channel, channel == 4 || channel == 5 ? 1 : 0);
    Model().SetSelectedChannel(1);
    // Links channels 0, 1 and 3. A preset that spread along the links of the selected channel
    // would change filters that the loop below expects to be untouched.
    Model().SetLinkMask(0b1011);
    std::vector<std::array<int32_t, 4>> before;
    // All four high-pass values of each channel are kept, since the preset sets all four on the
    // subwoofer channels.
    for (int channel = 0; channel < count; ++channel)
        before.push_back({Model().GetHighpassType(channel), Model().GetHighpassFrequency(channel),
                          Model().GetHighpassSlope(channel), Model().GetHighpassQ(channel)});

    Window().RadioGroup7->Button(3)->click();

    for (int channel = 0; channel < count; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const std::array<int32_t, 4> now = {Model().GetHighpassType(channel), Model().GetHighpassFrequency(channel),
                                            Model().GetHighpassSlope(channel), Model().GetHighpassQ(channel)};
        // Item 3 gives type 5, 46 Hz, slope -12 and a Q of 1.2, which is stored times ten as 12.
        if (channel == 4 || channel == 5)
            EXPECT_EQ(now, (std::array<int32_t, 4>{5, 46, -12, 12}));
        else
            EXPECT_EQ(now, before[size_t(channel)]);
    }
    EXPECT_EQ(Model().GetSelectedChannel(), 1);
    // Applying the preset ends with channel 1 selected again, and that selection leaves it alone
    // in the mask: 0b1011 becomes 0b0010.
    EXPECT_EQ(Model().GetLinkMask(), 1u << 1) << "channel 1 is not the only linked channel";
    // As the choice is not kept, the reopened window below can only show item 0, although the
    // filters still hold the preset.
    EXPECT_EQ(Configuration().GetConfigByte7(), 0) << "the choice was stored";

    // The high-pass writes went to channels 4 and 5, both got theirs, and besides them
    // only channel 1's unchanged high-pass went out again, re-sent by the main panel's
    // selection of channel 1 at the end.
    const auto sent = TakeReceivedWrites();
    std::map<int, int> writesOfChannel;
    for (const ReceivedWrite& write : sent) {
        // Finds out which channel a write belongs to by comparing its chip and start address with
        // those of the high-pass stages of each channel. It stays -1 if no stage matches.
        int owner = -1;
        for (int channel = 0; channel < count; ++channel)
            for (int stage = sm::kHighpassBiquad1; stage <= sm::kHighpassFirstOrder; ++stage) {
                // A stage without an address is skipped, as it cannot be the target of a write.
                const sm::DspAddress at = Model().GetFilterStageAddress(channel, stage);
                if (at.Exists() && at.block == write.chip && at.WordAddress() == write.address)
                    owner = channel;
            }
        if (owner == -1)
            continue; // the selections' low-pass and equaliser refreshes
        EXPECT_TRUE(owner == 4 || owner == 5 || owner == 1)
            << "a high-pass write to another channel: " << write.ToString();
        ++writesOfChannel[owner];
    }
    // operator[] yields 0 for a channel that was never counted, so a missing write fails here.
    // Channel 1 alone would satisfy the loop above.
    EXPECT_GT(writesOfChannel[4], 0);
    EXPECT_GT(writesOfChannel[5], 0);

    // Opened again: "No Preset" shows, and the filters stay.
    Window().Hide();
    Window().BringToFront();
    EXPECT_EQ(Window().RadioGroup7->ItemIndex(), 0);
    EXPECT_EQ(Model().GetHighpassType(4), 5);
    EXPECT_EQ(Model().GetHighpassFrequency(5), 46);
    const auto reopened = TakeReceivedWrites();
    EXPECT_TRUE(reopened.empty()) << "reopening sent:" << Describe(reopened);
}

// Each preset's high-pass on a subwoofer channel.
TEST_F(DeviceConfigLoadingTest, EachSubwooferPresetHasItsHighPass)
{
    // Items 1 and 2 share one filter. Item 0 comes last, so that it has a preset to take back: the
    // filter returns to type 0, 20 Hz, slope 0 and a Q of 1.5.
    const struct {
        int item;
        std::array<int32_t, 4> highpass; // type, frequency, slope, Q × 10
    } cases[] = {{1, {5, 48, -12, 15}}, {2, {5, 48, -12, 15}}, {3, {5, 46, -12, 12}},
                 {4, {5, 38, -12, 12}}, {0, {0, 20, 0, 15}}};
    Open("ORVEL");
    for (int channel = 0; channel < Model().LoopChannelCount(); ++channel)
        Model().SetSubwooferChannel(channel, channel == 4 ? 1 : 0);
    // The clicks follow one another in one open window, so each case starts from the filter the
    // previous one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(Window().RadioGroup7->Items().at(c.item).toStdString());
        Window().RadioGroup7->Button(c.item)->click();
        EXPECT_EQ((std::array<int32_t, 4>{Model().GetHighpassType(4), Model().GetHighpassFrequency(4),
                                          Model().GetHighpassSlope(4), Model().GetHighpassQ(4)}),
                  c.highpass);
        // Going from item 1 to item 2 changes no value, yet it has to send. Taking the writes also
        // empties the list for the next case.
        EXPECT_FALSE(TakeReceivedWrites().empty()) << "nothing was sent";
    }
}

} // namespace
