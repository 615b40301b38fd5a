// Rows of the agreement table for where the volumes come from: the configuration
// panel's volume toggles, the remote-control knobs of the device configuration window
// and the options window's boxes are one choice, and the processor's volume switches
// follow it whichever way it was made; and what a load at the hand-over changes of a
// stored setting reaches the processor.
#include "AgreementBench.h"

#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/DeviceConfigurationSenders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using agreement::AgreementBench;
using agreement::PanelStep;

const std::vector<std::string> kModels = {"KV20", "ORVEL", "TARN", "LUMIK", "KV22", "KV62", "CORVA", "PELTA"};

PanelStep ClickToggle(bool subwoofer)
{
    return {std::string("click the ") + (subwoofer ? "subwoofer" : "master") + "-volume toggle",
            [subwoofer](AgreementBench& b) {
                if (b.HasConfigPanel())
                    b.ClickConfigButton(subwoofer ? b.Config().SubwooferVolumeToggle()
                                                  : b.Config().MasterVolumeToggle());
            }};
}

// The item of that caption in the device configuration window's Control1 or Control2
// group of the model's layout (nothing where the layout has no such item).
PanelStep ChooseKnob(int knob, const std::string& caption)
{
    return {"choose \"" + caption + "\" for Control" + std::to_string(knob) + " in the device configuration window",
            [knob, caption](AgreementBench& b) {
                if (!b.UsesDeviceConfigWindow())
                    return;
                b.Program().ShowDeviceConfiguration();
                b.Settle();
                panels::TOpto& w = b.Program().DeviceConfigWindow();
                // The groups of the model's layout (the optical layout's lie over the
                // family-2 ones).
                const int family = settingmodel::ConfigurationContextOf(b.Model()).Family();
                vcl::TRadioGroup* g = family == 1   ? (knob == 1 ? w.RadioGroup2 : w.RadioGroup3)
                                      : family == 2 ? (knob == 1 ? w.RadioGroup8 : w.RadioGroup9)
                                                    : (knob == 1 ? w.RadioGroup14 : w.RadioGroup13);
                for (int item = 0; item < g->Count(); ++item)
                    if (g->isVisible() && g->Items()[item].toStdString() == caption)
                        vcl::testing::ClickButton(*g->Button(item));
                w.Hide();
                b.Settle();
            }};
}

// The options window's box of that caption, where the model has that window.
PanelStep ClickOption(const std::string& caption)
{
    return {"click \"" + caption + "\" in the options window", [caption](AgreementBench& b) {
                if (b.UsesDeviceConfigWindow())
                    return;
                b.Program().ShowDeviceConfiguration();
                b.Settle();
                panels::TForm8& w = b.Program().OptionsWindow();
                for (vcl::TCheckBox* box : {w.CheckBox1, w.CheckBox2, w.CheckBox3})
                    if (box->isVisible() && box->Caption().toStdString() == caption)
                        vcl::testing::ClickButton(*box);
                w.Hide();
                b.Settle();
            }};
}

PanelStep Reset()
{
    return {"press Reset", [](AgreementBench& b) { b.PressReset(); }};
}

// A setting whose volume-source bytes contradict its knobs (as the older software saved
// it), chosen for slot 0.
PanelStep LoadContradictingVolumeBytes()
{
    return {"load a setting whose volume bytes contradict its knobs", [](AgreementBench& b) {
                settingmodel::SettingFields f = b.Model().Fields();
                const settingmodel::DeviceConfigurationContext context =
                    settingmodel::ConfigurationContextOf(b.Model());
                const settingmodel::DeviceConfiguration& config = b.Program().Configuration();
                f.masterVolumeSource = settingmodel::IsMasterVolumeRemote(context, config, 0) == 1 ? 0 : 1;
                f.subwooferVolumeFlag = settingmodel::IsSubwooferVolumeRemote(context, config, 0) != 0 ? 0 : 1;
                b.ChooseSlotFile(0, b.WriteSettingFile("contradicting", f, config));
            }};
}

// The older software's setting, read back at the next connect.
PanelStep OlderStoredSetting(const std::string& what,
                                          const std::function<void(settingmodel::SettingFields&)>& edit)
{
    return {"a stored setting " + what + ", read back at the next connect",
            [edit](AgreementBench& b) { b.ReconnectToAnOlderStoredSetting(edit); }};
}

class VolumeAgreementMends : public AgreementBench {};

// CORVA's subwoofer-volume toggle and "Subwoofer Volume" of the window's Control2 are
// one choice: the window's "Off" takes the subwoofer channels off the remote volume too.
TEST_F(VolumeAgreementMends, TheWindowsSubwooferKnobMovesTheSubwooferSwitches)
{
    Open("CORVA");
    EXPECT_TRUE(RunChecked({ClickToggle(true), ChooseKnob(2, "Off"), ChooseKnob(2, "Subwoofer Volume"),
                            ClickToggle(true)}));
}

// CORVA's master-volume toggle is "Master Volume" of the window's Control1: a click moves
// the knob with the master-volume switch, and the window's choice moves the switch.
TEST_F(VolumeAgreementMends, TheMasterVolumeToggleIsTheControl1Knob)
{
    Open("CORVA");
    EXPECT_TRUE(RunChecked({ClickToggle(false), ClickToggle(false), ChooseKnob(1, "Master Volume"),
                            ChooseKnob(1, "Opto Volume"), ChooseKnob(1, "Master Volume"), ClickToggle(false)}));
}

// On every model the toggles, the knobs and the options window move the processor's
// switches with what they show, and so do Reset and a load of a setting whose bytes
// contradict its knobs.
class VolumeAgreementEveryModel : public AgreementBench, public ::testing::WithParamInterface<std::string> {};

TEST_P(VolumeAgreementEveryModel, TheVolumeTogglesKnobsAndOptionsAreOneChoice)
{
    Open(GetParam());
    EXPECT_TRUE(RunChecked({{"nothing after the hand-over", [](AgreementBench&) {}},
                            ClickToggle(true),
                            ClickToggle(false),
                            ChooseKnob(2, "AUX Volume"),
                            ChooseKnob(1, "Master Volume"),
                            ChooseKnob(1, "AUX Volume"),
                            ChooseKnob(2, "Subwoofer Volume"),
                            ClickToggle(true),
                            ClickOption("Subwoofer Volume"),
                            ClickOption("Master Volume"),
                            ClickOption("Track Analog Signal for Volume Control"),
                            Reset(),
                            LoadContradictingVolumeBytes(),
                            ClickToggle(false)}))
        << GetParam();
}

INSTANTIATE_TEST_SUITE_P(EverySampleModel, VolumeAgreementEveryModel, ::testing::ValuesIn(kModels),
                         [](const auto& model) { return model.param; });

// A stored setting with routing sources past the inputs is folded when it is read back,
// and the folded routing is what the processor gets.
TEST_F(VolumeAgreementMends, RoutingFoldedAtTheHandOverIsSent)
{
    Open("CORVA");
    EXPECT_TRUE(RunChecked({OlderStoredSetting("routing sources 7 to 10", [](settingmodel::SettingFields& f) {
        for (int i = 0; i < 4; ++i)
            f.routing[size_t(4 * i)] = 7 + i;
    })}));
}

// A stored setting whose volume bytes contradict its knobs is read back with the bytes the
// knobs say, and the processor's volume switches follow.
TEST_F(VolumeAgreementMends, VolumeBytesThatContradictTheStoredKnobsAreSentAsTheKnobsSay)
{
    Open("ORVEL");
    EXPECT_TRUE(RunChecked({OlderStoredSetting("with no remote subwoofer volume",
                                                            [](settingmodel::SettingFields& f) {
                                                                f.subwooferVolumeFlag = 0;
                                                                f.masterVolumeSource = 1;
                                                            })}));
}

} // namespace
