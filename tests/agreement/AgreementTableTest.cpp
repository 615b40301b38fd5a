// The agreement of processor, panels and saved setting after every step of a table of
// sequences that users take: edits with links on, role steps, Reset, slot loads, crafted
// files, the subwoofer preset, the hidden sweep and Store with the next connect. The
// general sequences run on every sample model (AgreementTable); each disagreement that
// was seen on the running program is a row of its own (AgreementTableMends).
#include "AgreementBench.h"

#include "panels/config/RoleStepping.h"
#include "settingmodel/CrossoverTables.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/SettingFileLoad.h"
#include "support/tonedesk/SettingSendTraces.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using agreement::AgreementBench;
using agreement::PanelStep;

const std::vector<std::string> kModels = {"KV20", "ORVEL", "TARN", "LUMIK", "KV22", "KV62", "CORVA", "PELTA"};

// ---- steps of the rows

PanelStep Select(int channel)
{
    return {"select channel " + std::to_string(channel), [channel](AgreementBench& b) {
                if (channel < b.ChannelButtons())
                    b.SelectChannel(channel);
            }};
}

PanelStep Link(int channel)
{
    return {"click the link button of channel " + std::to_string(channel), [channel](AgreementBench& b) {
                if (channel < b.ChannelButtons())
                    b.ClickLink(channel);
            }};
}

PanelStep Drag(const std::string& slider, int value)
{
    return {"drag the " + slider + " slider to " + std::to_string(value),
            [slider, value](AgreementBench& b) { b.DragMainSlider(b.MainSlider(slider), value); }};
}

PanelStep KeyStep(const std::string& slider, int delta)
{
    return {"press " + std::string(delta > 0 ? "+" : "-") + " " + std::to_string(std::abs(delta)) + " times on the " +
                slider + " slider",
            [slider, delta](AgreementBench& b) { b.StepMainSlider(b.MainSlider(slider), delta); }};
}

PanelStep Button(const std::string& name)
{
    return {"click " + name, [name](AgreementBench& b) {
                for (const auto& w : b.MainButtons())
                    if (w.name == name)
                        b.ClickMainButton(w.index);
            }};
}

PanelStep Reset()
{
    return {"press Reset", [](AgreementBench& b) { b.PressReset(); }};
}

PanelStep Save(const std::string& name)
{
    return {"save as " + name, [name](AgreementBench& b) { b.SaveAs(name); }};
}

PanelStep ChooseSlot(int slot, const std::string& name)
{
    return {"choose " + name + " for slot " + std::to_string(slot),
            [slot, name](AgreementBench& b) { b.ChooseSlotFile(slot, b.Folder() / (name + ".vqp")); }};
}

PanelStep SelectSlot(int slot)
{
    return {"click slot " + std::to_string(slot), [slot](AgreementBench& b) { b.SelectSlot(slot); }};
}

// A right click steps an output role back, a left click forward.
PanelStep OutputRoleStep(int output, bool next)
{
    return {std::string(next ? "next" : "previous") + " role of output " + std::to_string(output),
            [output, next](AgreementBench& b) {
                if (b.HasConfigPanel() && output < b.Config().OutputButtonCount())
                    b.ClickConfigButton(b.Config().OutputButton(output), next ? Qt::LeftButton : Qt::RightButton);
            }};
}

PanelStep InputRoleStep(int input, bool next)
{
    return {std::string(next ? "next" : "previous") + " role of input " + std::to_string(input),
            [input, next](AgreementBench& b) {
                if (b.HasConfigPanel() && input < b.Config().InputButtonCount())
                    b.ClickConfigButton(b.Config().InputButton(input), next ? Qt::LeftButton : Qt::RightButton);
            }};
}

// A routing cell steps back on a left click and forward on a right click.
PanelStep RoutingStep(int cell, bool next)
{
    return {std::string(next ? "next" : "previous") + " source of routing cell " + std::to_string(cell),
            [cell, next](AgreementBench& b) {
                if (b.HasConfigPanel() && cell < b.Config().RoutingCellCount())
                    b.ClickConfigButton(b.Config().RoutingCell(cell), next ? Qt::RightButton : Qt::LeftButton);
            }};
}

// The channel's output button stepped until the channel has this role.
PanelStep OutputRoleUntil(int channel, int32_t role, bool next = true)
{
    return {"step channel " + std::to_string(channel) + "'s output role " + (next ? "forward" : "back") +
                " to role " + std::to_string(role),
            [channel, role, next](AgreementBench& b) {
                ASSERT_TRUE(b.HasConfigPanel());
                int output = 0;
                while (output < b.Config().OutputButtonCount() &&
                       panels::OutputButtonChannel(b.Config().Layout(), output) != channel)
                    ++output;
                ASSERT_LT(output, b.Config().OutputButtonCount()) << "channel " << channel << " has no role button";
                // Some channels offer only some roles, in a cycle of their own: the other
                // way round when this way does not come to it.
                for (const bool forward : {next, !next})
                    for (int click = 0; click < 30 && b.Model().GetOutputType(channel) != role; ++click)
                        b.ClickConfigButton(b.Config().OutputButton(output), forward ? Qt::LeftButton : Qt::RightButton);
                ASSERT_EQ(b.Model().GetOutputType(channel), role) << "the role buttons never offer it";
            }};
}

PanelStep Sweep(int ticks)
{
    return {"type the sweep keys, let the sweep run " + std::to_string(ticks) + " ticks",
            [ticks](AgreementBench& b) {
                b.TypeSweepKeys();
                b.AdvanceSweep(ticks);
            }};
}

PanelStep StoreThenReconnect()
{
    return {"Store, then start the DSP tool again and connect", [](AgreementBench& b) { b.StoreAndReconnect(); }};
}

PanelStep VolumeToggles()
{
    return {"click both volume toggles of the configuration panel", [](AgreementBench& b) {
                if (!b.HasConfigPanel())
                    return;
                b.ClickConfigButton(b.Config().MasterVolumeToggle());
                b.ClickConfigButton(b.Config().SubwooferVolumeToggle());
            }};
}

// The first subwoofer preset of the device configuration window, or the options
// window's boxes where the model has that window instead.
// The device configuration window's subwoofer preset "Quorl 40" (self-defined high pass).
PanelStep QuorlFortyPreset()
{
    return {"choose the subwoofer preset \"Quorl 40\"", [](AgreementBench& b) {
                b.Program().ShowDeviceConfiguration();
                b.Settle();
                panels::TOpto& window = b.Program().DeviceConfigWindow();
                vcl::testing::ClickButton(*window.RadioGroup7->Button(4));
                window.Hide();
                b.Settle();
            }};
}

PanelStep PresetOrOptions()
{
    return {"choose the first subwoofer preset (or tick the options)", [](AgreementBench& b) {
                if (b.UsesDeviceConfigWindow()) {
                    b.Program().ShowDeviceConfiguration();
                    b.Settle();
                    panels::TOpto& window = b.Program().DeviceConfigWindow();
                    if (!window.RadioGroup7->isHidden() && window.RadioGroup7->Count() > 0)
                        vcl::testing::ClickButton(*window.RadioGroup7->Button(0));
                    window.Hide();
                } else {
                    b.Program().ShowDeviceConfiguration();
                    b.Settle();
                    panels::TForm8& window = b.Program().OptionsWindow();
                    vcl::testing::ClickButton(*window.CheckBox2);
                    if (window.CheckBox1->isVisible())
                        vcl::testing::ClickButton(*window.CheckBox1);
                    window.Hide();
                }
                b.Settle();
            }};
}

// A device configuration whose every byte is beyond what its control offers.
settingmodel::DeviceConfiguration CraftedConfiguration()
{
    settingmodel::DeviceConfiguration config;
    config.SetImpedance(7);
    config.SetControl1(200);
    config.SetControl2(200);
    config.SetModeSwitch(200);
    config.SetAuxGain(255);
    config.SetDetectionSensitivity(255);
    config.SetReleaseTime(255);
    config.SetRearAttenuation(255);
    config.SetAuxMode(9);
    config.SetDetectionMode(9);
    config.SetPowerSaveTime(INT_MAX);
    return config;
}

// The setting with that configuration, chosen for slot 0 of the main panel or of the
// configuration panel.
PanelStep CraftedConfigurationFile(bool configPanel = false)
{
    return {std::string("load the setting with a crafted device configuration through the ") +
                (configPanel ? "configuration" : "main") + " panel's slot",
            [configPanel](AgreementBench& b) {
                const fs::path file =
                    b.WriteSettingFile("crafted-configuration", b.Model().Fields(), CraftedConfiguration());
                if (configPanel)
                    b.ChooseConfigSlotFile(0, file);
                else
                    b.ChooseSlotFile(0, file);
            }};
}

// A setting file that holds values no control offers, loaded through slot 0.
PanelStep CraftedFile(settingmodel::SettingFileForm form)
{
    const bool older = form == settingmodel::SettingFileForm::Older;
    return {std::string("load a crafted ") + (older ? "older-form " : "") + "file with values beyond every control",
            [form, older](AgreementBench& b) {
                settingmodel::SettingFields f = b.Model().Fields();
                for (int c = 0; c < settingmodel::kModelChannels; ++c) {
                    f.gain[size_t(c)] = 40 - 17 * c;
                    f.delay[size_t(c)] = 100000 * (c % 2);
                    f.phase[size_t(c)] = 3 + 7 * c;
                    f.highpass.frequency[size_t(c)] = 5000 + c;
                    f.highpass.type[size_t(c)] = 9;
                    f.highpass.slope[size_t(c)] = -9;
                    f.lowpass.frequency[size_t(c)] = -5;
                    f.lowpass.q[size_t(c)] = 900;
                    f.parametric.gain[size_t(c)] = 70;
                    f.parametric.q[size_t(c)] = 255;
                    f.outputRoles[size_t(c)] = 20 + 5 * c;
                    f.mute[size_t(c)] = 7;
                }
                for (size_t e = 0; e < f.routing.size(); ++e)
                    f.routing[e] = int32_t(e % 13);
                for (size_t e = 0; e < f.eqGain.size(); ++e)
                    f.eqGain[e] = int32_t(e % 41) - 20;
                f.eqQ.fill(250);
                f.eqFrequencyIndex.fill(250);
                f.masterVolumeSource = 7;
                b.ChooseSlotFile(0,
                                 b.WriteSettingFile(older ? "crafted-older" : "crafted", f, CraftedConfiguration(), form));
            }};
}

// ---- the fine equaliser's frequency and Q: an edit of either keeps every gain

PanelStep ChooseBand(int band)
{
    return {"choose band " + std::to_string(band) + "'s slider with the keyboard",
            [band](AgreementBench& b) { b.FollowBand(band); }};
}

PanelStep FineEditKeepingGains(const std::string& slider, int value)
{
    return {"drag the " + slider + " slider to " + std::to_string(value) + ", keeping every gain",
            [slider, value](AgreementBench& b) { b.DragFineSliderKeepingGains(b.MainSlider(slider), value); }};
}

PanelStep ResetEqFrequenciesKeepingGains()
{
    return {"click the fine equaliser's button and answer Yes, keeping every gain", [](AgreementBench& b) {
                b.ExpectBox("All frequency bands will be set to their default value! Are you sure?", "Info",
                            vcl::MB_YESNO, vcl::IDYES);
                b.EditKeepingGains("the band frequencies put back to their defaults",
                                   [&b] { b.ClickMainButton(b.Main().Equaliser.FineEqButton); });
            }};
}

// ---- the general sequences, on every sample model

struct Sequence {
    const char* name;
    std::vector<PanelStep> steps;
};

std::vector<Sequence> GeneralSequences()
{
    return {
        {"EditsWithLinksOn",
         {Select(1), Link(0), Link(2), Drag("high-pass frequency", 150), KeyStep("high-pass slope", 1),
          Drag("low-pass type", 3), Drag("low-pass frequency", 60), Drag("band 3", 2), Drag("band 12", 10),
          Drag("delay", 120), Drag("phase", 1), KeyStep("volume", 4), Button("mute"), Button("distance mode"),
          Drag("delay", 30), Select(0), Drag("high-pass type", 5), Drag("high-pass Q", 20), Link(3),
          Drag("fine gain", 3)}},
        {"RoleSteps",
         {OutputRoleStep(0, true), OutputRoleStep(1, false), OutputRoleStep(2, true), OutputRoleStep(3, true),
          OutputRoleStep(4, true), OutputRoleStep(4, true), OutputRoleStep(5, false), InputRoleStep(0, true),
          InputRoleStep(1, false), RoutingStep(0, true), RoutingStep(5, false), RoutingStep(9, true), Select(4),
          Drag("phase", 3), OutputRoleStep(4, false), VolumeToggles()}},
        {"ResetAfterEdits",
         {Select(3), Link(1), Drag("band 5", 0), KeyStep("volume", 3), Reset(), KeyStep("volume", 2), Select(0),
          Drag("low-pass frequency", 100), Reset()}},
        {"SlotLoads",
         {Select(2), Drag("band 7", 1), Drag("delay", 77), Save("first"), Reset(), Select(1), ChooseSlot(0, "first"),
          Drag("phase", 1), Select(3), Link(0), Save("second"), ChooseSlot(1, "second"), SelectSlot(0),
          KeyStep("volume", 2), SelectSlot(1)}},
        {"CraftedFiles",
         {CraftedConfigurationFile(), Select(1), CraftedFile(settingmodel::SettingFileForm::Current), KeyStep("volume", 1),
          CraftedFile(settingmodel::SettingFileForm::Older), Drag("band 2", 5)}},
        {"PresetAndOptions", {Select(2), PresetOrOptions(), Drag("high-pass frequency", 40), PresetOrOptions()}},
        {"SweepStartAndStop", {Drag("band 0", 3), Sweep(4), Sweep(1), Select(1), Drag("band 0", 8), Sweep(2), Sweep(0)}},
        {"StoreThenReconnect",
         {Select(2), Drag("band 4", 2), Drag("delay", 50), OutputRoleStep(1, true), StoreThenReconnect(),
          KeyStep("volume", 1), StoreThenReconnect()}},
    };
}

class AgreementTable : public AgreementBench, public ::testing::WithParamInterface<std::string> {};

TEST_P(AgreementTable, EveryGeneralSequence)
{
    for (const Sequence& sequence : GeneralSequences()) {
        SCOPED_TRACE(sequence.name);
        Open(GetParam());
        EXPECT_TRUE(Agrees()) << "after the hand-over";
        EXPECT_TRUE(RunChecked(sequence.steps)) << sequence.name << " on " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(EverySampleModel, AgreementTable, ::testing::ValuesIn(kModels),
                         [](const auto& model) { return model.param; });

// ---- one row per disagreement seen on the running program

class AgreementTableMends : public AgreementBench {
protected:
    // The channel that has this output role by default.
    int ChannelWithRole(int32_t role)
    {
        for (int c = 0; c < Model().LoopChannelCount(); ++c)
            if (Model().GetOutputType(c) == role)
                return c;
        ADD_FAILURE() << "no channel has role " << role;
        return 0;
    }
};

// Reset keeps the selected channel: the link mask, the lit link buttons and the
// selection agree, so the volume changes exactly the channels whose buttons are lit.
TEST_F(AgreementTableMends, TheLinkMaskFollowsTheSelectionAfterReset)
{
    Open("KV20");
    EXPECT_TRUE(RunChecked({Select(2), Reset(), KeyStep("volume", 5)}));
}

TEST_F(AgreementTableMends, TheLinkMaskFollowsTheSelectionAfterASlotLoad)
{
    Open("KV20");
    EXPECT_TRUE(RunChecked({Save("slot"), Select(3), ChooseSlot(0, "slot"), KeyStep("volume", 3)}));
}

// The device configuration of a setting file is brought into what its controls offer.
TEST_F(AgreementTableMends, TheDeviceConfigurationOfALoadedFileIsWhatTheWindowShows)
{
    Open("ORVEL");
    EXPECT_TRUE(RunChecked({CraftedConfigurationFile(true), CraftedConfigurationFile(false)}));
}

// A role change sends every band whose address or value changes.
TEST_F(AgreementTableMends, TheEqualiserFollowsAnOutputRoleChange)
{
    Open("KV22");
    EXPECT_TRUE(RunChecked({OutputRoleUntil(4, settingmodel::kOutSubRole), Select(4), Drag("band 3", 0),
                            OutputRoleUntil(4, settingmodel::kOutFullRole, false)}));
}

// Routing shown, kept and sent are one value.
TEST_F(AgreementTableMends, TheDefaultRoutingIsWhatTheCellsShow)
{
    Open("CORVA");
    EXPECT_TRUE(Agrees());
}

TEST_F(AgreementTableMends, RoutingBeyondTheSourcesIsFoldedOnceWhenItIsLoaded)
{
    Open("ORVEL");
    const std::vector<PanelStep> steps = {
        {"load a file routing sources 5 to 9",
         [](AgreementBench& b) {
             settingmodel::SettingFields f = b.Model().Fields();
             for (int i = 0; i < 5; ++i)
                 f.routing[size_t(i)] = 5 + i;
             b.ChooseSlotFile(0, b.WriteSettingFile("routing", f, b.Program().Configuration()));
         }},
        StoreThenReconnect()};
    EXPECT_TRUE(RunChecked(steps));
}

// A role change brings the phase into the new role's range and sends it.
TEST_F(AgreementTableMends, ThePhaseFollowsAnOutputRoleChange)
{
    Open("CORVA");
    const int subwoofer = ChannelWithRole(settingmodel::kSubwoofer1Role);
    EXPECT_TRUE(RunChecked({Select(subwoofer), Drag("phase", 8),
                            OutputRoleUntil(subwoofer, settingmodel::kRearFillRole, false)}));
}

// A linked edit gives each linked channel the nearest value its own control offers.
TEST_F(AgreementTableMends, ALinkedEditAcrossFrequencyScalesKeepsEachChannelInItsScale)
{
    Open("CORVA");
    const int subwoofer = ChannelWithRole(settingmodel::kSubwoofer2Role);
    EXPECT_TRUE(RunChecked({Select(0), Link(subwoofer), Drag("high-pass frequency", 200)}));
}

// A model without output roles keeps the subwoofer flags its setting was made with.
TEST_F(AgreementTableMends, AKv20SubwooferSettingLoadsBack)
{
    Open("KV20");
    EXPECT_TRUE(RunChecked({Reset(), Select(4), Drag("high-pass frequency", 80), Drag("high-pass slope", 2),
                            Drag("phase", 4)}));
}

// The configuration panel's subwoofer-volume toggle and the window's Control2 agree.
TEST_F(AgreementTableMends, TheSubwooferVolumeToggleSaysWhatTheWindowSays)
{
    Open("CORVA");
    EXPECT_TRUE(Agrees()) << "after the hand-over";
    EXPECT_TRUE(RunChecked({{"click the subwoofer-volume toggle",
                             [](AgreementBench& b) { b.ClickConfigButton(b.Config().SubwooferVolumeToggle()); }},
                            {"click the subwoofer-volume toggle again",
                             [](AgreementBench& b) { b.ClickConfigButton(b.Config().SubwooferVolumeToggle()); }}}));
}

// On a family-0 processor the Control 2 knob reaches channels 6 and 7 only while they
// carry a subwoofer: a role step of either sends their knob switches again.
TEST_F(AgreementTableMends, ARoleStepOfTheLastOutputsSendsTheirKnobSwitches)
{
    Open("CORVA");
    EXPECT_TRUE(RunChecked({{"click the subwoofer-volume toggle",
                             [](AgreementBench& b) { b.ClickConfigButton(b.Config().SubwooferVolumeToggle()); }},
                            OutputRoleStep(7, true), OutputRoleStep(6, true), OutputRoleStep(7, false)}));
}

// Stopping the sweep sends band 0 of the first four channels again from the model.
TEST_F(AgreementTableMends, StoppingTheSweepLeavesBandZeroAsTheModelHasIt)
{
    Open("KV20");
    EXPECT_TRUE(RunChecked({Sweep(3), Sweep(0)}));
}

// A file from before the equaliser Qs were saved: its subwoofer's parametric filter is
// on the hertz scale as its crossovers are.
TEST_F(AgreementTableMends, AFileWithoutEqualiserQsPutsTheSubwooferParametricOnTheHertzScale)
{
    Open("CORVA");
    const std::vector<PanelStep> steps = {
        {"load a file whose equaliser Qs are 0",
         [](AgreementBench& b) {
             settingmodel::SettingFields f = b.Model().Fields();
             f.eqQ.fill(0);
             b.ChooseSlotFile(0, b.WriteSettingFile("no-q", f, b.Program().Configuration()));
         }},
        Select(4)};
    EXPECT_TRUE(RunChecked(steps));
}

// A fine frequency past the audio band falls back to the band's last index inside it, and
// the processor gets the band at that index, as the model holds it.
TEST_F(AgreementTableMends, AFineFrequencyPastTheAudioBandSendsTheIndexItFallsBackTo)
{
    Open("CORVA");
    EXPECT_TRUE(RunChecked({Drag("fine frequency", 249)}));
}

// The fine gain of a band the selected channel does not have moves neither the band nor
// its slider: both show the gain the model keeps.
TEST_F(AgreementTableMends, TheFineGainOfABandThatIsOffShowsTheModelsGain)
{
    Open("KV22");
    EXPECT_TRUE(RunChecked({KeyStep("band 29", 3), Select(7), Drag("fine gain", 2)}));
}

// A slot file that can no longer be loaded is told on the configuration panel as on the
// main panel, and nothing is sent.
TEST_F(AgreementTableMends, AnUnloadableSlotFileIsToldOnTheConfigurationPanel)
{
    Open("CORVA");
    const fs::path file = SaveAs("cut");
    ChooseConfigSlotFile(0, file);
    ASSERT_TRUE(Agrees());
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes(file);
    bytes.resize(100);
    testsupport::WriteFileBytes(file, bytes);
    const settingmodel::CheckedSettingFile checked = settingmodel::ReadSettingFile(file.string());
    ASSERT_FALSE(checked.outcome.Loaded());
    Processor().ClearFrameLog();
    dialogs.ExpectBox("This file can not be loaded:\n" + QString::fromStdString(checked.outcome.problem), "Info",
                      vcl::MB_OK, vcl::IDOK);
    ClickConfigButton(Config().SlotButton(0));
    const bool told = dialogs.AllAnswered();
    dialogs.Clear();
    EXPECT_TRUE(told) << "the configuration panel does not say that the file can not be loaded";
    // No word of the setting is sent (the slot would lower every gain first).
    std::set<std::pair<uint8_t, uint16_t>> settingWords;
    for (const auto& write : testsupport::WholeSettingTrace(Model(), program->Configuration()))
        for (size_t word = 0; 4 * word < write.bytes.size(); ++word)
            settingWords.insert({write.chip, uint16_t(write.address + word)});
    for (const testsupport::ReceivedWrite& write : TakeReceivedWrites())
        for (size_t word = 0; word < write.words.size(); ++word)
            EXPECT_FALSE(settingWords.contains({write.chip, uint16_t(write.address + word)}))
                << "a word of the setting was sent: " << write.ToString();
    EXPECT_TRUE(Agrees());
}

// The delay and distance buttons send the delays in the new mode's form: a distance is
// sent relative to the largest delay.
TEST_F(AgreementTableMends, TheDelayModeButtonsSendTheDelaysInTheirForm)
{
    Open("TARN");
    const PanelStep alignDelayMode = {"click the delay button of align row 3", [](AgreementBench& b) {
                                          b.OnTheAlignPanel([&b](panels::TForm5& align) {
                                              b.ClickAlignButton(align.Row(3).delay);
                                          });
                                      }};
    EXPECT_TRUE(RunChecked({Select(0), Drag("delay", 200), Button("delay mode"), Button("distance mode"),
                            Select(2), Drag("delay", 40), alignDelayMode}));
}

// A slope edit reaches a linked channel of another type as the nearest slope its own
// slider offers: the self-defined subwoofer of a preset stays within its two steps.
TEST_F(AgreementTableMends, ALinkedSlopeEditFitsEachLinkedChannelsType)
{
    Open("TARN");
    EXPECT_TRUE(RunChecked({QuorlFortyPreset(), Link(4), Drag("high-pass slope", 4)}));
}

// A type change brings every linked channel's slope and slope step into what the new
// type offers, as a load does, and sends it.
TEST_F(AgreementTableMends, ALinkedTypeChangeFitsEveryLinkedChannelsSlope)
{
    for (const char* model : {"KV20", "PELTA"}) {
        SCOPED_TRACE(model);
        Open(model);
        EXPECT_TRUE(RunChecked({Select(0), Link(1), Drag("high-pass type", 5), Drag("low-pass slope", 5),
                                Drag("low-pass type", 4)}));
    }
}

// A linked channel whose frequency lies above what the new type offers at its slope
// is lowered into it, as a load does.
TEST_F(AgreementTableMends, ALinkedTypeChangeFitsEveryLinkedChannelsFrequency)
{
    Open("KV20");
    EXPECT_TRUE(RunChecked({Select(0), Drag("high-pass frequency", 200), Select(1), Link(0), Drag("high-pass slope", 5),
                            Drag("high-pass type", 3)}));
}

// A role's defaults bring the slope step into what the role's types offer.
TEST_F(AgreementTableMends, AnOutputRoleStepFitsTheSlopeToTheRolesTypes)
{
    Open("LUMIK");
    EXPECT_TRUE(RunChecked({Select(0), Drag("high-pass type", 4), Drag("low-pass type", 5), OutputRoleStep(0, true),
                            Select(1), Drag("low-pass type", 4), OutputRoleStep(1, false)}));
}

// A subwoofer preset's setting, saved, loads back as it was chosen.
TEST_F(AgreementTableMends, ASubwooferPresetLoadsBackAsItWasChosen)
{
    const PanelStep quorl40 = QuorlFortyPreset();
    for (const char* model : {"ORVEL", "TARN", "KV22"}) {
        SCOPED_TRACE(model);
        Open(model);
        ASSERT_TRUE(UsesDeviceConfigWindow());
        EXPECT_TRUE(RunChecked({Select(1), quorl40}));
    }
}

// A fine frequency edit on a channel without the band leaves the linked channel's gain:
// Front L's band 13 stays at +4 dB while channel 7 (one equaliser block) is selected.
TEST_F(AgreementTableMends, AFineFrequencyEditKeepsTheGainOfALinkedChannelWithTheBand)
{
    Open("ORVEL");
    EXPECT_TRUE(RunChecked({Select(0), Drag("band 13", 2), ChooseBand(13), Select(7), Link(0),
                            FineEditKeepingGains("fine frequency", 3)}));
}

// The same with the fine Q, from a subwoofer channel: Front L's band 15 stays at +4 dB.
TEST_F(AgreementTableMends, AFineQEditFromASubwooferKeepsTheGainOfALinkedChannel)
{
    Open("CORVA");
    const int subwoofer = ChannelWithRole(settingmodel::kSubwoofer1Role);
    EXPECT_TRUE(RunChecked({Select(0), Drag("band 15", 2), ChooseBand(15), Select(subwoofer), Link(0),
                            FineEditKeepingGains("fine Q", 30)}));
}

// A band both channels have: a frequency edit leaves each its own gain (+4 and -6 dB).
TEST_F(AgreementTableMends, AFineFrequencyEditKeepsEachLinkedChannelsOwnGain)
{
    Open("ORVEL");
    EXPECT_TRUE(RunChecked({Select(0), Drag("band 4", 2), Select(1), Drag("band 4", 12), ChooseBand(4), Link(0),
                            FineEditKeepingGains("fine frequency", 4), FineEditKeepingGains("fine Q", 25)}));
}

// The band frequencies put back to their defaults keep every gain too.
TEST_F(AgreementTableMends, ResettingTheBandFrequenciesKeepsEveryGain)
{
    Open("ORVEL");
    EXPECT_TRUE(RunChecked({Select(0), Drag("band 13", 2), Drag("band 4", 2), Select(7), Drag("band 4", 12), Link(0),
                            ResetEqFrequenciesKeepingGains()}));
}

// ---- a subwoofer preset's file: its self-defined slope of -12 loads back as it is

// The setting saved through the Save button, as bytes.
std::vector<uint8_t> SavedBytes(AgreementBench& b, const std::string& name)
{
    return testsupport::ReadFileBytes(b.SaveAs(name));
}

// Where a setting file holds channel c's high-pass slope.
constexpr size_t kHighpassSlopeOffset = 1336;

int32_t StoredHighpassSlope(const std::vector<uint8_t>& file, int channel)
{
    const size_t at = kHighpassSlopeOffset + 4 * size_t(channel);
    return int32_t(uint32_t(file.at(at)) | uint32_t(file.at(at + 1)) << 8 | uint32_t(file.at(at + 2)) << 16 |
                   uint32_t(file.at(at + 3)) << 24);
}

// Preset chosen, saved, loaded, saved again: the same bytes, with the table's slope -12;
// selecting the subwoofer and going back leaves them so too.
TEST_F(AgreementTableMends, AFileMadeWithAPresetLoadsAndSavesBackByteForByte)
{
    for (const char* model : {"ORVEL", "TARN", "KV22"}) {
        SCOPED_TRACE(model);
        Open(model);
        ASSERT_TRUE(RunChecked({Select(1), QuorlFortyPreset()}));
        int subwoofer = 0;
        while (subwoofer < Model().LoopChannelCount() && !Model().IsSubwooferChannel(subwoofer))
            ++subwoofer;
        ASSERT_LT(subwoofer, Model().LoopChannelCount()) << "no subwoofer channel";
        const std::vector<uint8_t> chosen = SavedBytes(*this, "preset");
        EXPECT_EQ(StoredHighpassSlope(chosen, subwoofer), -12) << "the preset table's slope";
        ChooseSlotFile(0, Folder() / "preset.vqp");
        EXPECT_EQ(SavedBytes(*this, "preset-loaded"), chosen) << "saved, loaded and saved again";
        ASSERT_TRUE(RunChecked({Select(subwoofer), Select(1)}));
        EXPECT_EQ(SavedBytes(*this, "preset-selected"), chosen) << "after the subwoofer was selected";
        EXPECT_TRUE(Agrees());
    }
}

// A file of an older program, whose presets stored -12 as well, loads back unchanged.
TEST_F(AgreementTableMends, AnOlderPresetFileWithSlopeMinusTwelveLoadsBackUnchanged)
{
    Open("ORVEL");
    settingmodel::SettingFields f = Model().Fields();
    for (int c = 0; c < Model().LoopChannelCount(); ++c)
        if (Model().IsSubwooferChannel(c)) {
            f.highpass.type[size_t(c)] = settingmodel::kSelfDefine;
            f.highpass.frequency[size_t(c)] = 46;
            f.highpass.slope[size_t(c)] = -12;
            f.highpass.q[size_t(c)] = 12;
            f.highpass.extra[size_t(c)] = 0;
        }
    const fs::path older = WriteSettingFile("older-preset", f, Program().Configuration());
    const std::vector<uint8_t> written = testsupport::ReadFileBytes(older);
    ChooseSlotFile(0, older);
    EXPECT_TRUE(Agrees());
    EXPECT_EQ(SavedBytes(*this, "older-preset-again"), written) << "loaded and saved again";
}

} // namespace
