// The device configuration window against the simulator: every option of each layout
// stored and sent with the words of its sender, the cross-locks of the knob and mode
// switch groups, and the layouts of the families and models.
#include "DeviceConfigTestSupport.h"
#include "settingmodel/VolumeKnobs.h"

#include "panels/windows/DeviceConfigWindow.h"

#include <map>

namespace {

using settingmodel::DeviceConfiguration;
using windowstest::ConfigurationSends;
using windowstest::Describe;
using windowstest::WritesOfSenders;
namespace sm = settingmodel;
using Ctx = sm::DeviceConfigurationContext;

// Drives the device configuration window through tables of user actions and compares the stored
// bytes, the received writes and the controls with what each row states. Run opens the window anew
// for a row, copies the configuration, applies the row's "stored" change to the copy and its
// "userChange" to the window, and expects both to end up equal. Expected writes are not spelled
// out as numbers: the row's senders run on the expected configuration into a recording sink. The
// last tests check which controls each model shows and which window it gets.
struct OptionCase {
    const char* name;
    // Acts on the controls alone; the change has to reach the configuration through the window's
    // own handlers.
    std::function<void(panels::TOpto&)> userChange;
    // Has to name the bytes that a lock moves along as well, since all bytes are compared.
    std::function<void(DeviceConfiguration&)> stored; // the configuration after the change
    ConfigurationSends sends;                          // what the processor must receive, in order
    // May be null if the stored bytes and the writes say enough.
    std::function<void(const panels::TOpto&)> shown;   // what the window shows afterwards
};

void Click(vcl::TRadioGroup* group, int item)
{
    // Goes through the button, as a user would, so that the locks between the groups run. Loading
    // a value into a group skips them.
    group->Button(item)->click();
}

class DeviceConfigWindowTest : public windowstest::WindowsTest {
protected:
    panels::TOpto& Window() { return program->DeviceConfigWindow(); }

    // Opens the window on a fresh program for the model, from this configuration.
    void OpenWith(const std::string& model, const std::function<void(DeviceConfiguration&)>& setUp)
    {
        // Connecting comes first, because setUp works on the configuration of the connected model.
        // The changes are in place before the window opens, so its activation loads them like
        // stored values.
        Connect(model);
        // An empty setUp leaves the configuration as connecting made it.
        if (setUp) {
            setUp(Configuration());
            // The volume sources follow the knobs, as after every change of the configuration.
            settingmodel::FollowVolumeKnobsAndSend(Model(), Configuration());
        }
        program->ShowDeviceConfiguration();
        ASSERT_TRUE(Window().isVisible()) << model << " did not get the device configuration window";
        // Connecting, following the knobs and opening may all send; only the writes of the user's
        // change are to be compared.
        TakeReceivedWrites();
    }

    void Run(const std::string& model, const std::vector<OptionCase>& cases,
             const std::function<void(DeviceConfiguration&)>& setUp = {})
    {
        // Each row opens the window again, so rows do not build on one another and each can be
        // read from the start state alone.
        for (const OptionCase& c : cases) {
            SCOPED_TRACE(model + ": " + c.name);
            OpenWith(model, setUp);
            // Copied before the click, so that bytes the row does not name must keep the values
            // they had when the window opened.
            DeviceConfiguration expected = Configuration();
            c.stored(expected);
            c.userChange(Window());
            EXPECT_EQ(Configuration().Bytes(), expected.Bytes()) << "stored bytes";
            // Compared by its getter as well: the time goes up to 300 and does not fit into one
            // byte.
            EXPECT_EQ(Configuration().GetPowerSaveTime(), expected.GetPowerSaveTime());
            const auto sent = TakeReceivedWrites();
            // Runs on the expected configuration and not on the window's, so a wrongly stored byte
            // cannot hide itself in the comparison.
            const auto expectedWrites = WritesOfSenders(Model(), expected, c.sends);
            // Without senders the expected list is empty, and the row demands that nothing goes
            // out. With senders an empty list is refused, because a window that sends nothing
            // would then pass.
            if (c.sends) {
                EXPECT_FALSE(expectedWrites.empty()) << "the case sends nothing on this model";
            }
            // Equal lists mean the same writes in the same order, with none left over.
            EXPECT_EQ(sent, expectedWrites) << "the processor received:" << Describe(sent);
            if (c.shown)
                c.shown(Window());
        }
    }
};

// Options that the three layouts tried below have in common. The first box is worded the other way
// round from its byte: checking "Deactivate" stores 0. The sensitivity field shows the position
// less 60, so position 0 reads "-60".
const std::vector<OptionCase> kCommonOptions = {
    {"Deactivate Power Save Mode", [](panels::TOpto& w) { w.CheckBox1->click(); },
     [](DeviceConfiguration& c) { c.SetPowerSave(0); }, [](const Ctx& x, const DeviceConfiguration& c) { sm::SendPowerSave(x, c); },
     nullptr},
    {"power-save time 120 s", [](panels::TOpto& w) { w.ScrollBar1->SetPosition(120); },
     [](DeviceConfiguration& c) { c.SetPowerSaveTime(120); },
     [](const Ctx& x, const DeviceConfiguration& c) { sm::SendPowerSave(x, c); },
     [](const panels::TOpto& w) { EXPECT_EQ(w.Edit1->Text(), "120"); }},
    {"Activate Remote Control", [](panels::TOpto& w) { w.CheckBox2->click(); },
     [](DeviceConfiguration& c) {
         // One check box stores two bytes, and each byte has its own sender.
         c.SetRemoteControl(1);
         c.SetRemoteControlB(1);
     },
     [](const Ctx& x, const DeviceConfiguration& c) {
         sm::SendRemoteControl(x, c);
         sm::SendRemoteControl2(x, c);
     },
     nullptr},
    {"sensitivity 0", [](panels::TOpto& w) { w.ScrollBar3->SetPosition(0); },
     [](DeviceConfiguration& c) { c.SetDetectionSensitivity(0); },
     [](const Ctx& x, const DeviceConfiguration& c) { sm::SendDetectionSensitivity(x, c); },
     [](const panels::TOpto& w) { EXPECT_EQ(w.Edit3->Text(), "-60"); }},
    {"release time 10 s", [](panels::TOpto& w) { w.ScrollBar4->SetPosition(10); },
     [](DeviceConfiguration& c) { c.SetReleaseTime(10); },
     [](const Ctx& x, const DeviceConfiguration& c) { sm::SendReleaseTime(x, c); },
     [](const panels::TOpto& w) { EXPECT_EQ(w.Edit4->Text(), "10"); }},
};

// Options of the layouts with an AUX input. CORVA hides these controls and is left out. The texts
// are offsets again: gain position 12 reads "6", and rear attenuation position 0 reads "-30".
const std::vector<OptionCase> kAuxOptions = {
    {"AUX gain +6 dB", [](panels::TOpto& w) { w.ScrollBar2->SetPosition(12); },
     [](DeviceConfiguration& c) { c.SetAuxGain(12); },
     [](const Ctx& x, const DeviceConfiguration& c) { sm::SendAuxGain(x, c); },
     [](const panels::TOpto& w) { EXPECT_EQ(w.Edit2->Text(), "6"); }},
    {"rear attenuation -30 dB", [](panels::TOpto& w) { w.ScrollBar5->SetPosition(0); },
     [](DeviceConfiguration& c) { c.SetRearAttenuation(0); },
     [](const Ctx& x, const DeviceConfiguration& c) { sm::SendRearAttenuation(x, c); },
     [](const panels::TOpto& w) { EXPECT_EQ(w.Edit5->Text(), "-30"); }},
    {"Navigation Mode", [](panels::TOpto& w) { Click(w.RadioGroup6, 1); },
     [](DeviceConfiguration& c) { c.SetAuxMode(1); },
     [](const Ctx& x, const DeviceConfiguration& c) { sm::SendAuxMode(x, c); }, nullptr},
};

// Builds the sends of one knob click: both knobs go out, the one named by "first" ahead of the
// other. n1 and n2 are the item counts of the two groups on the model, 3 and 3 for ORVEL, 2 and 2
// for KV22.
auto SendKnobs(int first, int n1, int n2)
{
    // Captures by value, because the returned function runs long after this call has ended.
    return [=](const Ctx& x, const DeviceConfiguration& c) {
        if (first == 1) {
            sm::SendControl1(x, c, n1);
            sm::SendControl2(x, c, n2);
        } else {
            sm::SendControl2(x, c, n2);
            sm::SendControl1(x, c, n1);
        }
    };
}

// Both volume sources moved with the knobs: the master volume, then the subwoofer volume.
void SendVolumeSwitches(const Ctx& x, const DeviceConfiguration& c)
{
    windowstest::SendMasterVolumeSwitchOfKnobs(x, c);
    windowstest::SendSubwooferVolumeSwitchesOfKnobs(x, c);
}

// n3 is the item count of the mode switch group: 3 on ORVEL, 4 on KV22, 2 on CORVA.
auto SendModeSwitch(int n3)
{
    return [=](const Ctx& x, const DeviceConfiguration& c) { sm::SendModeSwitch(x, c, n3); };
}

TEST_F(DeviceConfigWindowTest, EveryCommonOptionOfEachLayoutIsStoredAndSent)
{
    // One model for each of the three layouts.
    for (const char* model : {"ORVEL", "KV22", "CORVA"})
        Run(model, kCommonOptions);
    for (const char* model : {"ORVEL", "KV22"})
        Run(model, kAuxOptions);
}

TEST_F(DeviceConfigWindowTest, FamilyOneKnobsModeSwitchAndImpedance)
{
    // Starts from the configuration that connecting gives: Control 1 on "AUX Volume", Control 2 on
    // "Subwoofer Volume", detection on automatic. The rows describe what one click changes from
    // there.
    Run("ORVEL",
        {
            {"2 Ohm", [](panels::TOpto& w) { Click(w.RadioGroup1, 1); }, [](DeviceConfiguration& c) { c.SetImpedance(1); },
             [](const Ctx& x, const DeviceConfiguration& c) { sm::SendImpedance(x, c); }, nullptr},
            {"Control 1 Master Volume", [](panels::TOpto& w) { Click(w.RadioGroup2, 1); },
             [](DeviceConfiguration& c) { c.SetControl1(1); }, SendKnobs(1, 3, 3), nullptr},
            // Control 2 leaves "Subwoofer Volume": the subwoofer channels leave the remote.
            {"Control 2 Fun Control", [](panels::TOpto& w) { Click(w.RadioGroup3, 2); },
             [](DeviceConfiguration& c) { c.SetControl2(2); },
             [](const Ctx& x, const DeviceConfiguration& c) {
                 // The clicked knob is Control 2, so it goes out first, then Control 1, and the
                 // volume switches close the sequence.
                 SendKnobs(2, 3, 3)(x, c);
                 windowstest::SendSubwooferVolumeSwitchesOfKnobs(x, c);
             },
             nullptr},
            {"mode switch Setup Switch", [](panels::TOpto& w) { Click(w.RadioGroup4, 2); },
             [](DeviceConfiguration& c) { c.SetModeSwitch(2); }, SendModeSwitch(3),
             [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup5->ItemIndex(), 0); }},
            // The group moved by the lock stores and sends first, then the clicked one.
            {"Control 2 AUX Volume while Control 1 is AUX Volume",
             [](panels::TOpto& w) { Click(w.RadioGroup3, 1); },
             [](DeviceConfiguration& c) {
                 // Both knobs cannot be on "AUX Volume". The click puts Control 2 there, and the
                 // lock moves Control 1 from 0 to 1, "Master Volume".
                 c.SetControl2(1);
                 c.SetControl1(1);
             },
             [](const Ctx& x, const DeviceConfiguration& c) {
                 // Two rounds of two sends: Control 1, Control 2 for the group that was moved,
                 // then Control 2, Control 1 for the clicked one. Both rounds are built from the
                 // final configuration, so the new value of Control 2 must already be in the first
                 // round. The volume switches follow once, after both rounds.
                 SendKnobs(1, 3, 3)(x, c);
                 SendKnobs(2, 3, 3)(x, c);
                 SendVolumeSwitches(x, c);
             },
             [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup2->ItemIndex(), 1) << "Control 1 not on Master Volume"; }},
            {"mode switch AUX Mode", [](panels::TOpto& w) { Click(w.RadioGroup4, 1); },
             [](DeviceConfiguration& c) {
                 // "AUX Mode" takes the detection to manual with it. Both bytes change, but the
                 // row expects only the mode switch send and no separate one for the detection.
                 c.SetModeSwitch(1);
                 c.SetDetectionMode(1);
             },
             SendModeSwitch(3),
             [](const panels::TOpto& w) {
                 EXPECT_EQ(w.RadioGroup5->ItemIndex(), 1) << "detection not on Manual Mode via Remote Control";
             }},
            {"Manual Mode via Remote Control", [](panels::TOpto& w) { Click(w.RadioGroup5, 1); },
             [](DeviceConfiguration& c) {
                 // The same lock from the other side: choosing the manual detection moves the mode
                 // switch. The end state and the writes equal those of the row before.
                 c.SetDetectionMode(1);
                 c.SetModeSwitch(1);
             },
             SendModeSwitch(3),
             [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup4->ItemIndex(), 1) << "mode switch not on AUX Mode"; }},
        });
    // From Control 2 on "Fun Control" and the mode switch on "AUX Mode".
    Run("ORVEL",
        {
            {"Control 1 Fun Control while Control 2 is Fun Control", [](panels::TOpto& w) { Click(w.RadioGroup2, 2); },
             [](DeviceConfiguration& c) {
                 // Here Control 1 is clicked and Control 2 has to give way. It goes back to 0,
                 // "Subwoofer Volume", which is why the subwoofer switches are sent too.
                 c.SetControl1(2);
                 c.SetControl2(0);
             },
             [](const Ctx& x, const DeviceConfiguration& c) {
                 // The rounds are swapped compared with the clash above: the moved Control 2
                 // stores and sends first, then the clicked Control 1.
                 SendKnobs(2, 3, 3)(x, c);
                 SendKnobs(1, 3, 3)(x, c);
                 windowstest::SendSubwooferVolumeSwitchesOfKnobs(x, c);
             },
             [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup3->ItemIndex(), 0) << "Control 2 not on Subwoofer Volume"; }},
            {"mode switch Bypass EQ after AUX Mode", [](panels::TOpto& w) { Click(w.RadioGroup4, 0); },
             [](DeviceConfiguration& c) {
                 // Leaving "AUX Mode" returns the detection to automatic, so both bytes drop from
                 // 1 to 0.
                 c.SetModeSwitch(0);
                 c.SetDetectionMode(0);
             },
             SendModeSwitch(3),
             [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup5->ItemIndex(), 0) << "detection not on Automatic Mode"; }},
        },
        [](DeviceConfiguration& c) {
            // The state both rows start from. The detection is set along with "AUX Mode", as the
            // lock would have left it, so the window opens on a pair that belongs together.
            c.SetControl2(2);
            c.SetModeSwitch(1);
            c.SetDetectionMode(1);
        });
}

TEST_F(DeviceConfigWindowTest, FamilyTwoKnobsAndModeSwitch)
{
    // This family uses its own three groups, 8, 9 and 10, with 2, 2 and 4 choices. The item counts
    // given to the senders change accordingly, while the bytes are the same as on ORVEL.
    Run("KV22", {
                    {"Control1 Master Volume", [](panels::TOpto& w) { Click(w.RadioGroup8, 1); },
                     [](DeviceConfiguration& c) { c.SetControl1(1); },
                     [](const Ctx& x, const DeviceConfiguration& c) {
                         // Control1 takes over the master volume, so the switch for its source
                         // follows the two knobs.
                         SendKnobs(1, 2, 2)(x, c);
                         windowstest::SendMasterVolumeSwitchOfKnobs(x, c);
                     },
                     nullptr},
                    {"Control2 AUX Volume while Control1 is AUX Volume",
                     [](panels::TOpto& w) { Click(w.RadioGroup9, 1); },
                     [](DeviceConfiguration& c) {
                         // The same clash as on ORVEL: Control2 takes "AUX Volume" and Control1
                         // moves to "Master Volume".
                         c.SetControl2(1);
                         c.SetControl1(1);
                     },
                     [](const Ctx& x, const DeviceConfiguration& c) {
                         // The moved Control1 has its round first, the clicked Control2 its round
                         // second, then both volume switches.
                         SendKnobs(1, 2, 2)(x, c);
                         SendKnobs(2, 2, 2)(x, c);
                         SendVolumeSwitches(x, c);
                     },
                     [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup8->ItemIndex(), 1); }},
                    {"Opto Mode leaves the detection", [](panels::TOpto& w) { Click(w.RadioGroup10, 3); },
                     [](DeviceConfiguration& c) { c.SetModeSwitch(3); }, SendModeSwitch(4),
                     [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup5->ItemIndex(), 0); }},
                    {"AUX Mode", [](panels::TOpto& w) { Click(w.RadioGroup10, 1); },
                     [](DeviceConfiguration& c) {
                         // Only choice 1 pulls the detection along; the row before picks choice 3
                         // and expects the detection to stay at 0.
                         c.SetModeSwitch(1);
                         c.SetDetectionMode(1);
                     },
                     SendModeSwitch(4), [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup5->ItemIndex(), 1); }},
                });
}

TEST_F(DeviceConfigWindowTest, OpticalLayoutKnobsModeSwitchDetectionAndRouting)
{
    // The knobs have no lock on this layout, so each of these clicks stores a single byte. "Sum
    // Mono Mode" uses the AUX mode byte but goes out through the sender for the optical routing.
    Run("CORVA",
        {
            {"Control1 Master Volume", [](panels::TOpto& w) { Click(w.RadioGroup14, 0); },
             [](DeviceConfiguration& c) { c.SetControl1(0); },
             [](const Ctx& x, const DeviceConfiguration& c) {
                 // Only the clicked knob is sent here, unlike on ORVEL and KV22, where each click
                 // sends both.
                 sm::SendControl1(x, c, 4);
                 windowstest::SendMasterVolumeSwitchOfKnobs(x, c);
             },
             nullptr},
            {"Control2 Subwoofer Volume", [](panels::TOpto& w) { Click(w.RadioGroup13, 1); },
             [](DeviceConfiguration& c) { c.SetControl2(1); },
             [](const Ctx& x, const DeviceConfiguration& c) {
                 // Control2 has 2 choices, against 4 for Control1, so the two counts must not be
                 // swapped.
                 sm::SendControl2(x, c, 2);
                 windowstest::SendSubwooferVolumeSwitchesOfKnobs(x, c);
             },
             nullptr},
            {"Setup Switch", [](panels::TOpto& w) { Click(w.RadioGroup15, 1); },
             [](DeviceConfiguration& c) { c.SetModeSwitch(1); }, SendModeSwitch(2), nullptr},
            {"Manual Mode", [](panels::TOpto& w) { Click(w.RadioGroup11, 1); },
             [](DeviceConfiguration& c) { c.SetDetectionMode(1); },
             [](const Ctx& x, const DeviceConfiguration& c) { sm::SendDetectionMode(x, c); }, nullptr},
            {"Sum Mono Mode", [](panels::TOpto& w) { Click(w.RadioGroup12, 1); },
             [](DeviceConfiguration& c) { c.SetAuxMode(1); },
             [](const Ctx& x, const DeviceConfiguration& c) { sm::SendOptoRouting(x, c); }, nullptr},
        },
        [](DeviceConfiguration& c) { c.ResetDeviceConfiguration(sm::kCorvaFirmware); });
    // "Opto Mode" switches the detection to "Manual Mode" and sends it.
    Run("CORVA",
        {{"Opto Mode", [](panels::TOpto& w) { Click(w.RadioGroup15, 0); },
          [](DeviceConfiguration& c) {
              // The row starts from mode switch 1, as its setUp says, because a click on item 0
              // has to be a real change.
              c.SetModeSwitch(0);
              c.SetDetectionMode(1);
          },
          [](const Ctx& x, const DeviceConfiguration& c) {
              // The clicked group is sent first and the detection it moved second, the reverse of
              // the knob locks, where the moved group goes first.
              sm::SendModeSwitch(x, c, 2);
              sm::SendDetectionMode(x, c);
          },
          [](const panels::TOpto& w) { EXPECT_EQ(w.RadioGroup11->ItemIndex(), 1); }}},
        [](DeviceConfiguration& c) { c.SetModeSwitch(1); });
}

// On "PELTA.VQ1" the impedance byte is the channel mode of "Channel E/F"; elsewhere that
// group is hidden and does nothing.
TEST_F(DeviceConfigWindowTest, TheChannelSwitchServesOnlyThePeltaModel)
{
    // Both groups stand for the same byte, and only the one this model shows may write it. A
    // button's click() works on a hidden control as well, so the second row reaches the handler,
    // which has to ignore it: no byte stored, nothing sent.
    Run("PELTA", {{"6 Channel Mode", [](panels::TOpto& w) { Click(w.RadioGroup16, 1); },
                   [](DeviceConfiguration& c) { c.SetImpedance(1); },
                   [](const Ctx& x, const DeviceConfiguration& c) { sm::SendImpedance(x, c); }, nullptr},
                  {"the hidden impedance group", [](panels::TOpto& w) { Click(w.RadioGroup1, 1); },
                   [](DeviceConfiguration&) {}, nullptr, nullptr}});
    Run("ORVEL", {{"the hidden channel switch", [](panels::TOpto& w) { Click(w.RadioGroup16, 1); },
                   [](DeviceConfiguration&) {}, nullptr, nullptr}});

    // The byte is set before the window opens, so the group can show it only by loading it at
    // activation, not through a click.
    OpenWith("PELTA", [](DeviceConfiguration& c) { c.SetImpedance(1); });
    EXPECT_TRUE(Window().GroupBox8->isVisible());
    EXPECT_FALSE(Window().RadioGroup1->isVisible());
    EXPECT_EQ(Window().RadioGroup16->ItemIndex(), 1) << "the stored byte is not shown at activation";
}

TEST_F(DeviceConfigWindowTest, EachLayoutShowsItsGroupsAndSetsItsItemCounts)
{
    // The counts are the same numbers the tests above hand to the knob and mode switch senders.
    // They must match the groups a layout shows, since the window passes them on when it sends.
    const struct {
        const char* model;
        sm::ConfigurationItemCounts counts;
        QString auxCaption;
    } cases[] = {
        {"ORVEL", {3, 3, 3}, "AUX Input"},
        {"PELTA", {3, 3, 3}, "AUX Input"},
        {"KV22", {2, 2, 4}, "AUX Input"},
        {"CORVA", {4, 2, 2}, "Opto Input"},
    };
    // Control names with the visibility expected on each model. The lists are selections of what
    // tells the layouts apart, not complete inventories. A model added to the cases needs an entry
    // here as well, because at() throws for a missing key.
    const std::map<std::string, std::vector<std::pair<const char*, bool>>> visibility = {
        {"ORVEL", {{"RadioGroup1", true}, {"RadioGroup2", true}, {"RadioGroup8", false}, {"RadioGroup14", false},
                   {"RadioGroup5", true}, {"RadioGroup11", false}, {"GroupBox7", true}, {"GroupBox8", false},
                   {"ScrollBar5", true}, {"GroupBox6", true}}},
        {"PELTA", {{"RadioGroup1", false}, {"RadioGroup2", true}, {"RadioGroup6", false}, {"GroupBox7", false},
                   {"GroupBox8", true}, {"ScrollBar5", false}, {"Edit5", false}, {"Label9", false}}},
        {"KV22", {{"RadioGroup1", false}, {"RadioGroup2", false}, {"RadioGroup8", true}, {"RadioGroup10", true},
                  {"RadioGroup14", false}, {"RadioGroup5", true}, {"GroupBox7", true}, {"GroupBox8", false}}},
        {"CORVA", {{"RadioGroup1", false}, {"RadioGroup2", false}, {"RadioGroup5", false}, {"RadioGroup6", false},
                   {"RadioGroup11", true}, {"RadioGroup12", true}, {"RadioGroup14", true}, {"RadioGroup15", true},
                   {"GroupBox6", false}, {"GroupBox7", false}, {"ScrollBar2", false}, {"ScrollBar5", false},
                   {"ScrollBar3", true}, {"ScrollBar4", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // The window has to be open for this check: Qt reports a child of a hidden window as not
        // visible, whatever the layout did to it.
        OpenWith(c.model, {});
        EXPECT_EQ(Window().GetControl1ItemCount(), c.counts.control1);
        EXPECT_EQ(Window().GetControl2ItemCount(), c.counts.control2);
        EXPECT_EQ(Window().GetModeSwitchItemCount(), c.counts.modeSwitch);
        EXPECT_EQ(Window().GroupBox4->Caption(), c.auxCaption);
        for (const auto& [name, visible] : visibility.at(c.model)) {
            // Looks the control up by its object name. A name that does not exist gives null, and
            // the assertion below stops before it is used.
            auto* control = Window().findChild<QWidget*>(QString::fromUtf8(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->isVisible(), visible) << name;
        }
    }
    // Opened again so that these texts do not depend on which model the loop ended with.
    OpenWith("CORVA", {});
    EXPECT_EQ(Window().GroupBox5->Caption(), "Opto Signal Management");
    EXPECT_EQ(Window().Label8->text(), "Releasetime Opto Signaldetection");
    EXPECT_EQ(Window().Label6->text(), "");
}

// The plain devices get the options window; every other one this window.
TEST_F(DeviceConfigWindowTest, ShowDeviceConfigurationChoosesTheWindowByFamilyAndModel)
{
    // Three models belong to the options window, the other five to this one.
    const struct {
        const char* model;
        bool deviceConfigWindow;
    } cases[] = {{"KV20", false}, {"LUMIK", false}, {"KV62", false}, {"ORVEL", true},
                 {"TARN", true},  {"KV22", true},   {"CORVA", true},  {"PELTA", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // Connects directly instead of using OpenWith, which insists on the device configuration
        // window and would fail for the first three models.
        Connect(c.model);
        program->ShowDeviceConfiguration();
        // Both windows are checked, so showing the right one together with the wrong one also
        // fails.
        EXPECT_EQ(Window().isVisible(), c.deviceConfigWindow);
        EXPECT_EQ(program->OptionsWindow().isVisible(), !c.deviceConfigWindow);
    }
}

} // namespace
