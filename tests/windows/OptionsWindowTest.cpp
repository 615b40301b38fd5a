// The options window of the plain devices: the master-volume source from the pair of
// exclusive boxes and the subwoofer-volume flag, each sent at once, against the
// simulator; showing the window only reads the model.
#include "WindowsTestFixture.h"

#include "settingmodel/DspWord.h"

namespace {

using windowstest::Describe;
using windowstest::ReceivedWrite;

// Word that a switch position holds when it is on; an off position holds 0. The master-volume and
// subwoofer expectations below both use it.
constexpr int32_t kOn = settingmodel::kFractionOne;

// The master-volume switch: three one-word writes, the position of the source on.
// Source 1 (the knob) is position 0, no source position 1, the tracked signal position 2.
std::vector<ReceivedWrite> MasterSwitchWrites(const settingmodel::DeviceDescription& description, int onPosition)
{
    const settingmodel::DspAddress at = description.GetMasterVolumeSwitchAddress();
    // The tests compare the whole vector, so order counts: the words go out by ascending address,
    // and the off positions are written too. For onPosition 1 the list is 0, kOn, 0 at the base
    // address, base + 1 and base + 2. The leading false marks a write to the DSP and not to the
    // EEPROM.
    std::vector<ReceivedWrite> writes;
    for (int k = 0; k < 3; ++k)
        writes.push_back({false, at.block, uint16_t(at.WordAddress() + k), {k == onPosition ? kOn : 0}});
    return writes;
}

class OptionsWindowTest : public windowstest::WindowsTest {
protected:
    panels::TForm8& Window() { return program->OptionsWindow(); }
};

TEST_F(OptionsWindowTest, ThePlainDeviceGetsTheOptionsWindowAndOpeningItSendsNothing)
{
    Connect("KV20");
    // Both values are set before the window is shown, so the checked boxes below can only come
    // from loading the model.
    Model().SetMasterVolumeSource(2);
    Model().SetSubwooferVolumeControl(1);
    program->ShowDeviceConfiguration();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(program->DeviceConfigWindow().isVisible());
    EXPECT_EQ(app->ActiveForm(), &Window());
    EXPECT_FALSE(Window().CheckBox1->Checked());
    EXPECT_TRUE(Window().CheckBox3->Checked()) << "the window did not load the tracked signal source";
    EXPECT_TRUE(Window().CheckBox2->Checked());
    // Nothing takes the writes earlier in this test, so the empty list covers the two setters as
    // well as the opening.
    const auto sent = TakeReceivedWrites();
    EXPECT_TRUE(sent.empty()) << "opening the options window sent:" << Describe(sent);
    EXPECT_EQ(Model().GetMasterVolumeSource(), 2);
}

TEST_F(OptionsWindowTest, EachMasterVolumeModeIsStoredAndSentOnce)
{
    enum Box { kMaster, kTrack };
    // onPosition is not sourceAfter: source 1 turns on position 0, source 0 position 1 and source
    // 2 position 2. Clicking a checked box clears it and leaves no source, while clicking the
    // other box of the pair moves the check.
    const struct {
        const char* name;
        uint8_t sourceBefore;
        Box clicked;
        bool masterAfter, trackAfter;
        uint8_t sourceAfter;
        int onPosition;
    } cases[] = {
        {"Master Volume from none", 0, kMaster, true, false, 1, 0},
        {"Master Volume over the tracked signal", 2, kMaster, true, false, 1, 0},
        {"Master Volume unchecked", 1, kMaster, false, false, 0, 1},
        {"tracked signal from none", 0, kTrack, false, true, 2, 2},
        {"tracked signal over Master Volume", 1, kTrack, false, true, 2, 2},
        {"tracked signal unchecked", 2, kTrack, false, false, 0, 1},
    };
    Connect("KV20");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model().SetMasterVolumeSource(c.sourceBefore);
        program->ShowDeviceConfiguration();
        // Taking the writes here also empties the list, so what is read after the click comes from
        // the click alone.
        ASSERT_TRUE(TakeReceivedWrites().empty());

        (c.clicked == kMaster ? Window().CheckBox1 : Window().CheckBox3)->click();

        EXPECT_EQ(Window().CheckBox1->Checked(), c.masterAfter) << "\"Master Volume\"";
        EXPECT_EQ(Window().CheckBox3->Checked(), c.trackAfter) << "\"Track Analog Signal for Volume Control\"";
        EXPECT_EQ(Model().GetMasterVolumeSource(), c.sourceAfter);
        // Exactly three writes may arrive. When a click on one box also clears the other, a second
        // send for the cleared box would make six and fail the comparison.
        const auto sent = TakeReceivedWrites();
        EXPECT_EQ(sent, MasterSwitchWrites(Model().Description(), c.onPosition))
            << "the processor received:" << Describe(sent);
        // Hidden again so that the next case opens the window anew and loads its own sourceBefore.
        Window().Hide();
    }
}

TEST_F(OptionsWindowTest, SubwooferVolumeSwitchesTheSubwooferChannelsOnly)
{
    Connect("KV20");
    // The last loop channel is made the only subwoofer; the loop sets the flag on every channel,
    // so the result does not depend on the model's initial assignment.
    const int subwoofer = Model().LoopChannelCount() - 1;
    for (int channel = 0; channel < Model().LoopChannelCount(); ++channel)
        Model().SetSubwooferChannel(channel, channel == subwoofer ? 1 : 0);
    // The order matters because each click toggles the box: the first pass needs the flag to be
    // off after connecting, and the second starts from the 1 that the first one stored.
    for (bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "checked" : "unchecked");
        program->ShowDeviceConfiguration();
        Window().CheckBox2->click();
        EXPECT_EQ(Model().GetSubwooferVolumeControl(), checked ? 1 : 0);

        std::vector<ReceivedWrite> expected;
        for (int channel = 0; channel < Model().LoopChannelCount(); ++channel) {
            const settingmodel::DspAddress at = Model().Description().GetSubwooferVolumeSwitchAddress(channel);
            // Every channel gets its pair of words on each click, changed or not. Only the
            // subwoofer with the box checked gets 0, kOn; all others, and the subwoofer once
            // unchecked, get kOn, 0.
            const bool remote = checked && channel == subwoofer;
            expected.push_back({false, at.block, at.WordAddress(), {remote ? 0 : kOn}});
            expected.push_back({false, at.block, uint16_t(at.WordAddress() + 1), {remote ? kOn : 0}});
        }
        const auto sent = TakeReceivedWrites();
        EXPECT_EQ(sent, expected) << "the processor received:" << Describe(sent);
        Window().Hide();
    }
}

TEST_F(OptionsWindowTest, TheTrackedSignalIsOfferedUnlessTheModelLetterIsF)
{
    const struct {
        const char* model;
        bool trackShown;
    } cases[] = {{"KV20", true}, {"LUMIK", false}, {"KV62", true}};
    // The model without the box stands between two that have it, so the last case also shows that
    // the box comes back after having been hidden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Connect(c.model);
        program->ShowDeviceConfiguration();
        EXPECT_EQ(Window().CheckBox3->Visible(), c.trackShown);
    }
}

// The configuration panel refreshes the boxes while the window is hidden; a source the
// window has no box for leaves the pair as it is.
TEST_F(OptionsWindowTest, ARefreshWhileHiddenFollowsTheModelWithoutSending)
{
    const struct {
        uint8_t source;
        bool master, track;
    } cases[] = {{1, true, false}, {2, false, true}, {7, false, true}, {0, false, false}};
    // The cases build on each other: source 7 has no box, so it must show the pair left by source
    // 2. Placed after source 1 it would have to expect the opposite pair.
    Connect("KV20");
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.source));
        Model().SetMasterVolumeSource(c.source);
        Window().RefreshOptionsForm();
        EXPECT_FALSE(Window().isVisible());
        EXPECT_EQ(Window().CheckBox1->Checked(), c.master);
        EXPECT_EQ(Window().CheckBox3->Checked(), c.track);
        // Changing the boxes from code must not act like a click, which would replace the 7 with a
        // source the boxes can express.
        EXPECT_EQ(Model().GetMasterVolumeSource(), c.source) << "the refresh stored a source";
    }
    // Read once after all cases, so a write from any setter or refresh in the loop would show up
    // here.
    const auto sent = TakeReceivedWrites();
    EXPECT_TRUE(sent.empty()) << "the refreshes sent:" << Describe(sent);
}

} // namespace
