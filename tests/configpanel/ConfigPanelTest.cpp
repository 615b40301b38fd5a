// The configuration panel in the whole DSP tool against the simulated processor: the
// three layouts, the roles and routing edited with the mouse and the words that reach
// the processor, the crossover defaults of the output roles, the channel names pushed
// to the other panels, the repeated commands, the slots and the volume toggles.
#include "ConfigPanelBench.h"

#include "panels/config/RoleNames.h"
#include "panels/config/RoleStepping.h"
#include "panels/main/MainPanel.h"
#include "panels/windows/DeviceConfigWindow.h"
#include "panels/pictures/PictureCatalog.h"
#include "settingmodel/DeviceConfigurationHooks.h"
#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/DspWord.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/SettingFileLoad.h"
#include "simulator/ProgramBanks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using configtest::ConfigPanelBench;
using panels::InputRoleName;
using panels::OutputRoleName;
using settingmodel::SettingModel;

class ConfigPanel : public ConfigPanelBench {};

// The one-hot selector word of a routing source: 1.0 at the source's code, 0 elsewhere.
std::vector<uint32_t> OneHot(const SettingModel& model, int32_t source)
{
    // The vector has one word for each code of the selector, all zero at first; at() throws for a
    // code beyond the selector's size, so a wrong code fails the test instead of writing past the
    // end.
    std::vector<uint32_t> words(size_t(model.Description().GetRoutingSelectorSize()), 0);
    words.at(size_t(model.Description().GetRoutingCode(source))) = settingmodel::kFractionOne;
    return words;
}

// What one model's panel must show. The button counts also fix the number of routing cells, and
// the booleans say which optional form pictures have to be there. Captions are compared with their
// blanks, because the padding is part of the text.
struct LayoutCase {
    const char* model;
    int layout;
    int inputButtons, outputButtons;
    bool inputRowsMask, outputRowsMask, fifthInputRow, fifthOutputRow, optical;
    const char* firstOutputCaption;
    const char* firstInputCaption;
};

// Opens the models one after another in the same fixture, so a panel built for one layout must be
// replaced completely by the next: a picture or button left over from the model before shows up as
// a wrong count or width.
TEST_F(ConfigPanel, HasTheLayoutOfItsFamilyAndModel)
{
    // Layout 0 puts the channel letter before the role name, layouts 1 and 2 put it behind the
    // output names and give the inputs no letter. CORVA has the optical picture but still four
    // input buttons, as its two optical inputs have no role button.
    const LayoutCase cases[] = {
        {"LUMIK", 0, 6, 8, false, false, true, true, false, "A    Front L Full   ", "A    Front L Full   "},
        {"CORVA", 0, 4, 8, false, false, false, true, true, "A    Front L Full   ", "A    Front L Full   "},
        {"PELTA", 0, 4, 6, false, false, false, true, false, "A    Front L Full   ", "A    Front L Full   "},
        {"ORVEL", 1, 4, 3, false, true, false, false, false, "    LineOut Sub A ", "    Front L Full   "},
        {"TARN", 1, 6, 3, false, true, true, false, false, "    LineOut Sub A ", "    Front L Full   "},
        {"KV22", 2, 4, 4, false, false, false, false, false, "      Out Sub E ", "    Front L Full   "},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.model);
        Open(c.model);
        panels::TForm7& panel = Panel();
        ASSERT_TRUE(panel.IsBuilt());
        EXPECT_EQ(panel.Layout(), c.layout);
        EXPECT_EQ(panel.InputButtonCount(), c.inputButtons);
        EXPECT_EQ(panel.OutputButtonCount(), c.outputButtons);
        // Four cells belong to one output button: 8 outputs give 32 cells, ORVEL's 3 give 12.
        EXPECT_EQ(panel.RoutingCellCount(), 4 * c.outputButtons);
        EXPECT_EQ(panel.FormPicture("Del2").width() != 0, c.inputRowsMask);
        EXPECT_EQ(panel.FormPicture("Del1").width() != 0, c.outputRowsMask);
        EXPECT_EQ(panel.FormPicture("InputSel5").width() != 0, c.fifthInputRow);
        // For this picture a width of one pixel also counts as absent, so the limit is 1 here and
        // not 0 as in the checks around it.
        EXPECT_EQ(panel.FormPicture("OutputSel5").width() > 1, c.fifthOutputRow);
        EXPECT_EQ(panel.FormPicture("OpticalL").width() != 0, c.optical);
        EXPECT_EQ(Caption(panel.OutputButton(0)), c.firstOutputCaption);
        EXPECT_EQ(Caption(panel.InputButton(0)), c.firstInputCaption);
        // The row pictures of rows that are there lie under the row's buttons.
        const QRect lastOutput = panel.Kit.Button(panel.OutputButton(c.outputButtons - 1)).Image->geometry();
        // The array holds the top of the output rows from first to last. The index is the output
        // count less one, so ORVEL with 3 outputs must end at y 330 and LUMIK with 8 at y 658; the
        // x of 851 is the same for all.
        EXPECT_EQ(lastOutput.topLeft(), QPoint(851, std::array{198, 265, 330, 397, 462, 527, 593, 658}
                                                        [size_t(c.outputButtons - 1)]));
    }
}

// With three mixer channels the mask over rows 2 and 3 leaves row 2 (whose cells and
// role button are there) on its plate and covers row 3 alone, seamlessly.
TEST_F(ConfigPanel, ThreeOutputsKeepTheirThirdRowPlate)
{
    // ORVEL is a model with three output buttons, the case in which the lower two rows are only
    // half needed.
    Open("ORVEL");
    panels::TForm7& panel = Panel();
    ASSERT_EQ(panel.OutputButtonCount(), 3);
    const vcl::TImage& mask = panel.FormPicture("Del1");
    // Cell 8 is the first cell of row 2 (4 * 2 + 0). United with the row's role button it spans
    // the whole width of the row that must stay visible.
    const QRect row2 = panel.Kit.Button(panel.OutputButton(2)).Image->geometry().united(
        panel.Kit.Button(panel.RoutingCell(8)).Image->geometry());
    // The rectangle grows by 4 pixels on three sides and by 24 at the top, so the test covers the
    // plate around the buttons and not just the buttons themselves.
    EXPECT_FALSE(mask.geometry().intersects(row2.adjusted(-4, -24, 4, 4)))
        << "the mask lies over row 2's plate";
    // The full picture starts at y 305 and is 140 high. QRect::bottom() is the last row inside the
    // rectangle, hence the -1: the mask must end at 444.
    EXPECT_EQ(mask.geometry().bottom(), 305 + 140 - 1) << "row 3 stays covered";
    // The picture the mask shows is the part of Del1 that lies at its place.
    const QImage whole = panels::pictures::Picture(panels::pictures::Form::Config, "Del1");
    // The copy starts as far down in the picture as the mask has moved down on the form: a mask at
    // y 375 would have to show the picture from its row 70. Showing the top part there instead
    // would leave a visible seam.
    EXPECT_EQ(mask.Picture().Image(), whole.copy(0, mask.y() - 305, mask.width(), mask.height()));
}

// Refreshing the panel and resetting the routing must do nothing when there is no panel. The hooks
// are replaced after Open, so a name found in the record can only come from the two calls made
// here.
TEST_F(ConfigPanel, IsNotBuiltForADescriptionWithoutTheConfigurationFlag)
{
    Open("KV20");
    RecordHooks();
    EXPECT_FALSE(Panel().IsBuilt());
    EXPECT_EQ(Panel().Kit.ButtonCount(), 0);
    Panel().RefreshConfigPanel();
    Panel().ResetRouting();
    EXPECT_TRUE(mainPanelNames.empty()) << "names pushed without the configuration panel";
}

TEST_F(ConfigPanel, TheOpticalInputsTakeTheirFixedRolesAndAreSources)
{
    Open("CORVA");
    // Inputs are counted from 0 and sources from 1, with source 0 for no source. Inputs 4 and 5
    // are therefore the sources 5 and 6 that the routing cells offer.
    EXPECT_EQ(Model().GetInputRole(4), 15);
    EXPECT_EQ(Model().GetInputRole(5), 18);
    // Output 4 routes the optical left channel by default.
    EXPECT_EQ(Caption(Panel().RoutingCell(16)), "      Optical L    ");
    // Four inputs with a role button and the two optical ones; source 0, Not_used, is not counted.
    EXPECT_EQ(Panel().SourceList().count, 6);
}

// A role change on an input reaches three places: its own button, the cells that route the input,
// and the routing words. The test follows one step forward on input 2, then takes the role from
// input 0 and looks at a cell that uses it and at one that would step to it.
TEST_F(ConfigPanel, InputRolesEditedOnThePanelRenameTheSourcesAndResendTheRouting)
{
    Open("CORVA");
    panels::TForm7& panel = Panel();
    // With the routing words spoiled first, the later comparison holds only if the click itself
    // sends the routing again; words left from Open would have matched anyway.
    Spoil([](SettingModel& m) { m.SendAllRouting(); });
    ClickButton(panel.InputButton(2)); // Rear L Full (9) to the next role
    EXPECT_EQ(Model().GetInputRole(2), 10);
    EXPECT_EQ(Caption(panel.InputButton(2)), "C" + InputRoleName(10));
    EXPECT_EQ(Caption(panel.RoutingCell(8)), InputRoleName(10)) << "output 2 routes input 3";
    ExpectProcessorHolds([](SettingModel& m) { m.SendAllRouting(); }, "routing after the input role");

    // Input 1 without a role: the cell that routes it keeps its routing and shows Not_used.
    ClickButton(panel.InputButton(0), Qt::RightButton);
    // The right button steps an input role back, here from 1 to 0, while the left button above
    // went from 9 to 10.
    EXPECT_EQ(Model().GetInputRole(0), 0);
    EXPECT_EQ(Caption(panel.InputButton(0)), "A" + InputRoleName(0));
    // The cell's source number survives; only its name changes. Removing a role therefore does not
    // silently rewrite the routing, and the selector below still points at source 1.
    EXPECT_EQ(Model().GetRoutingSource(0), 1);
    EXPECT_EQ(Caption(panel.RoutingCell(0)), InputRoleName(0));
    EXPECT_EQ(SelectorWords(0, 0), OneHot(Model(), 1));
    // ... and is no longer offered: back from input 2 goes to no source.
    ClickButton(panel.RoutingCell(4)); // output 1, slot 0: input 2
    // The left button steps a cell back from source 2. Source 1 has role 0 now and is skipped, so
    // the step ends at 0.
    EXPECT_EQ(Model().GetRoutingSource(4), 0);
    EXPECT_EQ(SelectorWords(1, 0), OneHot(Model(), 0));
}

// One click on a routing cell and the state it must leave: the source in the model and the caption
// on the cell.
struct CellStep {
    Qt::MouseButton button;
    int32_t source;
    const char* caption;
};

// Walks one cell forward past the last source and back again, so the wrap-around is crossed in
// both directions. After a click the caption, the model and the selector in the processor must
// name the same source.
TEST_F(ConfigPanel, RoutingCellsStepThroughTheSourcesAndSendTheSelector)
{
    Open("CORVA");
    // Element 12 is 4 * 3 + 0, and the same index serves for the panel's cell and for the model's
    // routing source.
    const int cell = Panel().RoutingCell(12); // output 3, slot 0: input 4
    ASSERT_EQ(Model().GetRoutingSource(12), 4);
    // On cells the right button goes forward and the left one back, the reverse of the role
    // buttons. The path is 4, 5, 6, then around to 0, and from 0 backwards to 6, 5, 4. The steps
    // depend on each other, so their order matters.
    const CellStep steps[] = {
        {Qt::RightButton, 5, "      Optical L    "}, {Qt::RightButton, 6, "      Optical R    "},
        {Qt::RightButton, 0, "      Not_used     "}, {Qt::LeftButton, 6, "      Optical R    "},
        {Qt::LeftButton, 5, "      Optical L    "},  {Qt::LeftButton, 4, "    Rear R Full    "},
    };
    for (const CellStep& step : steps) {
        SCOPED_TRACE(std::string("to source ") + std::to_string(step.source));
        ClickButton(cell, step.button);
        EXPECT_EQ(Model().GetRoutingSource(12), step.source);
        EXPECT_EQ(Caption(cell), step.caption);
        EXPECT_EQ(SelectorWords(3, 0), OneHot(Model(), step.source));
        // A source step concerns the mixer gain of the same output too, so its words must agree
        // with the model after the click.
        ExpectProcessorHolds([](SettingModel& m) { m.SendMixerGain(3); }, "mixer gain of output 3");
    }
}

// A start role, one click, and the role with its crossover values that must follow. The subwoofer
// flag also stands for the scale: 1 in the Hz fields when it is set, 0 otherwise.
struct RoleCase {
    const char* what;
    int channel;
    int32_t from;
    Qt::MouseButton button;
    int32_t role;
    int32_t lowpassFrequency, lowpassSlope, highpassFrequency, highpassSlope;
    bool subwoofer;
};

// A single click on an output button has to update the model's role and crossovers, the button's
// caption, the names on both other panels and the processor. The cases are chosen at the ends of
// the role list, where the next role depends on whether the channel can be a subwoofer.
TEST_F(ConfigPanel, OutputRolesBringTheirCrossoverDefaultsToTheProcessor)
{
    // Role 20 is the last one for channel 0, so a step forward wraps to 0 and a step back from 0
    // returns to 20. Channel 5 goes on from 20 to 21 instead.
    const RoleCase cases[] = {
        {"past Rear Fill on a channel without subwoofer: Not_used", 0, 20, Qt::LeftButton, 0, 80, 0, 80, 0, false},
        {"back from Not_used: Rear Fill", 0, 0, Qt::RightButton, 20, 80, 0, 80, -2, false},
        {"past Rear Fill on a subwoofer channel: Subwoofer 1 in Hz", 5, 20, Qt::LeftButton, 21, 80, -4, 80, 0, true},
        {"Front L Full to Front L Tweeter", 1, 1, Qt::LeftButton, 2, 80, 0, 176, -2, false},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open("CORVA");
        RecordHooks();
        // Only the role is set here, not its crossover defaults, so the defaults expected below
        // have to come from the click.
        Model().SetOutputType(c.channel, c.from);
        // Spoiled after the start role is in place, because the list of words is made from the
        // model's values at this moment.
        Spoil([](SettingModel& m) { m.SendAllCrossovers(); });
        ClickButton(Panel().OutputButton(c.channel), c.button);
        EXPECT_EQ(Model().GetOutputType(c.channel), c.role);
        // The button adds the channel's letter, F for channel 5, while the two other panels get
        // the bare role name.
        EXPECT_EQ(Caption(Panel().OutputButton(c.channel)), QString(QChar('A' + c.channel)) + OutputRoleName(c.role));
        EXPECT_EQ(mainPanelNames[c.channel], OutputRoleName(c.role));
        EXPECT_EQ(alignPanelNames[c.channel], OutputRoleName(c.role));
        EXPECT_EQ(Model().GetLowpassFrequency(c.channel), c.lowpassFrequency);
        EXPECT_EQ(Model().GetLowpassSlope(c.channel), c.lowpassSlope);
        EXPECT_EQ(Model().GetHighpassFrequency(c.channel), c.highpassFrequency);
        EXPECT_EQ(Model().GetHighpassSlope(c.channel), c.highpassSlope);
        EXPECT_EQ(Model().GetLowpassHz(c.channel), c.subwoofer ? 1 : 0);
        EXPECT_EQ(Model().GetParametricHz(c.channel), c.subwoofer ? 1 : 0) << "the parametric filter's scale";
        EXPECT_EQ(Model().IsSubwooferChannel(c.channel), c.subwoofer);
        // One step refreshes the main panel exactly once; a second call would mean that the change
        // is handled twice.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "UpdateMainPanel"), 1);
        ExpectProcessorHolds([](SettingModel& m) { m.SendAllCrossovers(); }, "crossovers after the role");
        ExpectProcessorHolds([](SettingModel& m) { m.SendSubwooferVolumeRouting(); }, "subwoofer volume routing");
    }
}

// A role step puts the parametric filter on the scale of the role's crossovers (Hz on a
// subwoofer, the crossover scale otherwise), its frequency kept where that scale's slider
// reaches; the main panel shows it, the processor holds it and a saved setting loads back
// the same.
TEST_F(ConfigPanel, ARoleStepPutsTheParametricFilterOnTheRolesScale)
{
    // The starting frequency and scale, and what one step leaves of them. A frequency of 20 or 150
    // is kept, while 220 lies beyond the end of the Hz scale and is brought down to 200.
    const struct {
        const char* what;
        int32_t from;
        Qt::MouseButton button;
        int32_t frequencyBefore, hzBefore;
        int32_t frequencyAfter, hzAfter;
    } cases[] = {
        {"Rear Fill to Subwoofer 1, index 20", 20, Qt::LeftButton, 20, 0, 20, 1},
        {"Rear Fill to Subwoofer 1, index 220 beyond 200 Hz", 20, Qt::LeftButton, 220, 0, 200, 1},
        {"Subwoofer 1 to Rear Fill, 150 Hz", 21, Qt::RightButton, 150, 1, 150, 0},
    };
    const int channel = 5; // subwoofer-capable on this model
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("CORVA");
        panels::TForm2& main = program->MainPanel();
        // The channel is selected before the click, so the slider checked below must follow the
        // role change by itself, without a new selection.
        main.SelectChannel(main.FirstChannelButton + channel);
        Model().SetOutputType(channel, c.from);
        // The defaults go in before the case's own scale and frequency; in the other order they
        // could replace the values the case starts from.
        settingmodel::ApplyOutputRoleDefaults(Model(), channel, c.from);
        Model().SetParametricHz(channel, c.hzBefore);
        // Written straight into the fields, so the value stands as the table gives it, whatever
        // scale the channel is on.
        Model().MutableFields().parametric.frequency[channel] = c.frequencyBefore;
        ClickButton(Panel().OutputButton(channel), c.button);
        // Makes sure that the click moved the role at all; otherwise a case whose frequency is
        // kept would pass for nothing.
        ASSERT_NE(Model().GetOutputType(channel), c.from);
        EXPECT_EQ(Model().GetParametricHz(channel), c.hzAfter);
        EXPECT_EQ(Model().GetParametricFrequency(channel), c.frequencyAfter);
        // The parametric filter and the high-pass must share one scale, whichever way the role
        // went.
        EXPECT_EQ(Model().GetParametricHz(channel), Model().GetHighpassHz(channel));
        // The fine section is the parametric filter's on a generation-0 model.
        if (Model().Description().GetDeviceGeneration() == 0) {
            const panels::stSliderDef& slider = main.Kit.Slider(main.Equaliser.FineFreqSlider);
            EXPECT_EQ(slider.Value, c.frequencyAfter) << "the frequency slider";
            // The value must also lie within the slider's range, which differs between the two
            // scales: 220 has to become 200 on the slider as well as in the model.
            EXPECT_GE(slider.Value, slider.Min);
            EXPECT_LE(slider.Value, slider.Max);
        }
        ExpectProcessorHolds([](SettingModel& m) { m.SendAllCrossovers(); }, "crossovers after the role");

        // The setting is encoded, loaded and encoded again, and both results must be the same
        // bytes. A scale that the file cannot tell apart would come back changed and show up here.
        const std::vector<uint8_t> saved = settingmodel::EncodeSetting(program->SettingTarget());
        // A copy and not a reference, since the load below rewrites the model's fields.
        const settingmodel::SettingFields before = Model().Fields();
        ASSERT_TRUE(settingmodel::LoadSettingFileBytes(program->SettingTarget(), saved.data(), saved.size()).Loaded());
        EXPECT_EQ(settingmodel::EncodeSetting(program->SettingTarget()), saved);
        EXPECT_EQ(Model().GetParametricHz(channel), c.hzAfter) << "the reloaded setting reads another scale";
        EXPECT_EQ(Model().Fields().parametric.hz, before.parametric.hz);
        EXPECT_EQ(Model().Fields().subwoofer, before.subwoofer);
    }
}

// The first output button stands for channel 5 here, so a click must change that channel and not
// channel 0. The input buttons exist in this layout but their roles are fixed: clicks in either
// direction must leave the model and the processor as they were.
TEST_F(ConfigPanel, TheLineOutLayoutStepsItsChannelsFromFiveAndLeavesTheInputsAlone)
{
    Open("ORVEL");
    RecordHooks();
    const int first = Panel().OutputButton(0); // channel 5, LineOut Sub
    ClickButton(first);
    EXPECT_EQ(Model().GetOutputType(5), settingmodel::kLineOutRole);
    // Channel 5 gets the letter A, as the letters of this layout start at its first output button.
    // The name pushed to the main panel carries the letter as well.
    EXPECT_EQ(Caption(first), "      LineOut A ");
    EXPECT_EQ(mainPanelNames[5], "      LineOut A ");
    ClickButton(first, Qt::RightButton);
    EXPECT_EQ(Model().GetOutputType(5), settingmodel::kLineOutSubRole);
    EXPECT_EQ(alignPanelNames[5], "    LineOut Sub A ");

    Spoil([](SettingModel& m) { m.SendAllRouting(); });
    // One click forward and one back, on two inputs, so neither direction can change a role; the
    // roles 1 and 5 are the ones they had before.
    ClickButton(Panel().InputButton(0));
    ClickButton(Panel().InputButton(1), Qt::RightButton);
    EXPECT_EQ(Model().GetInputRole(0), 1);
    EXPECT_EQ(Model().GetInputRole(1), 5);
    ExpectProcessorStillSpoiled([](SettingModel& m) { m.SendAllRouting(); },
                                "the input buttons of the line-out layout sent the routing");
}

// The crossovers read back from the processor's stored setting stay; the roles' defaults
// come only when the setting was not read back.
TEST_F(ConfigPanel, TheStoredSettingKeepsItsCrossoversWhenTheRolesAreApplied)
{
    // Start is used instead of Open, because Open resets the model after the hand-over and would
    // wipe the setting that this test wants read back.
    Start("CORVA");
    Model().ResetSettingModel();
    Model().SetOutputType(0, settingmodel::kFrontLeftMidRole);
    // Values that differ from the role's own defaults (176 and -2, checked at the end), so it is
    // clear which of the two the model holds.
    Model().SetLowpassFrequency(0, 99);
    Model().SetLowpassSlope(0, -3);
    // The processor must have the stored setting before the connection is made, as it is read
    // during the hand-over.
    sim::WriteSettingImage(Processor().Memories(), settingmodel::EncodeSetting(program->SettingTarget()));
    // After this reset the model no longer has the values, so they can only return from the
    // processor.
    Model().ResetSettingModel();
    program->ConnectWindow().CheckBox1->SetChecked(true);
    ConnectAndHandOver();
    ASSERT_TRUE(Panel().IsBuilt());
    // Without this the checks below could not tell a setting that was kept from one that was never
    // read.
    ASSERT_TRUE(program->Session().IsStoredSettingLoaded());
    EXPECT_EQ(Model().GetOutputType(0), settingmodel::kFrontLeftMidRole);
    EXPECT_EQ(Model().GetLowpassFrequency(0), 99) << "the stored crossover was replaced by the role's";
    EXPECT_EQ(Model().GetLowpassSlope(0), -3);

    // With the flag cleared the same call takes the other way: the low-pass goes from 99 to 176
    // and its slope from -3 to -2, and the high-pass to 112.
    program->Session().ClearStoredSettingLoaded();
    Panel().ApplyOutputRoles();
    EXPECT_EQ(Model().GetLowpassFrequency(0), 44 * 4);
    EXPECT_EQ(Model().GetLowpassSlope(0), -2);
    EXPECT_EQ(Model().GetHighpassFrequency(0), 28 * 4);
}

// An older setting file can hold a role the layout does not offer: it becomes Not_used,
// on the panel and on the other panels.
TEST_F(ConfigPanel, ARoleOutsideTheLayoutBecomesNotUsedWhenTheRolesAreApplied)
{
    Open("ORVEL");
    RecordHooks();
    // One role that exists but belongs to another layout, and one below the range of roles. Both
    // must be caught, the second before it is used to look up a name.
    Model().SetOutputType(5, settingmodel::kOutSubRole);
    Model().SetOutputType(6, -7);
    Panel().ApplyOutputRoles();
    EXPECT_EQ(Model().GetOutputType(5), settingmodel::kNotUsedRole);
    EXPECT_EQ(Model().GetOutputType(6), settingmodel::kNotUsedRole);
    // The letter stays behind the name although the role is gone: A for channel 5 and B for
    // channel 6.
    EXPECT_EQ(Caption(Panel().OutputButton(0)), OutputRoleName(0) + "A ");
    EXPECT_EQ(mainPanelNames[5], OutputRoleName(0) + "A ");
    EXPECT_EQ(alignPanelNames[6], OutputRoleName(0) + "B ");
}

// A model's channel and the exact name, blanks and letter included, that the other panels must be
// given for it.
struct NameCase {
    const char* model;
    int channel;
    const char* name;
};

// The names must arrive by two ways: from a refresh of the panel and from a reset of the model.
// The record is emptied between the two, so the second cannot pass on the names of the first.
TEST_F(ConfigPanel, PushesTheRoleNamesToTheMainAndAlignPanels)
{
    // The letters differ by layout: KV22 uses the channel's own letter, E for channel 4, while
    // ORVEL counts from its first output button, so channel 7 is C. ORVEL's channel 0 has no
    // button and no letter.
    const NameCase cases[] = {
        {"CORVA", 0, "    Front L Full   "}, {"CORVA", 6, "     Subwoofer 1   "},
        {"ORVEL", 0, "    Front L Full   "}, {"ORVEL", 5, "    LineOut Sub A "},
        {"ORVEL", 7, "   Center Tweeter  C "}, {"KV22", 4, "      Out Sub E "},
        {"KV22", 7, "      Out Sub H "},    {"PELTA", 5, "     Subwoofer 2   "},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " channel " + std::to_string(c.channel));
        Open(c.model);
        RecordHooks();
        Panel().RefreshConfigPanel();
        // A refresh names all channels the model loops over, including those without an output
        // button; the map has one entry for a channel however often it is named.
        EXPECT_EQ(int(mainPanelNames.size()), Model().LoopChannelCount());
        EXPECT_EQ(mainPanelNames[c.channel], c.name);
        EXPECT_EQ(alignPanelNames[c.channel], c.name);
        // The setting model's reset names them too (the default roles).
        mainPanelNames.clear();
        Model().ResetSettingModel();
        EXPECT_EQ(mainPanelNames[c.channel], c.name);
    }
}

// Clicks go to points on the form instead of button numbers, so the test also proves that the
// buttons lie where a user finds them. The whole list of calls is compared: a button that triggers
// its command twice, or a second command with it, fails.
TEST_F(ConfigPanel, RepeatsTheMainPanelsCommandsThroughItsHooks)
{
    Open("CORVA");
    RecordHooks();
    // The point 100, 40 saves the setting with the left button and exports the SD-card file with
    // the right one. The analyzer and the device configuration answer to both buttons alike.
    const struct {
        QPoint at;
        Qt::MouseButton button;
        const char* call;
    } cases[] = {
        {{30, 40}, Qt::LeftButton, "ResetSetting"},
        {{100, 40}, Qt::LeftButton, "SaveSettingAs"},
        {{100, 40}, Qt::RightButton, "ExportSdCardFile"},
        {{170, 40}, Qt::LeftButton, "StoreSettingToDevice"},
        {{60, 90}, Qt::LeftButton, "ShowMainPanel"},
        {{620, 40}, Qt::LeftButton, "LaunchAnalyzer"},
        {{620, 40}, Qt::RightButton, "LaunchAnalyzer"},
        {{780, 40}, Qt::LeftButton, "ShowDeviceConfiguration"},
        {{780, 40}, Qt::RightButton, "ShowDeviceConfiguration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        calls.clear();
        // PressAt returns the widget that took the press. The release must go to the same widget,
        // with the point converted to its own coordinates, or it would not complete the click.
        QWidget& pressed = vcl::testing::PressAt(Panel(), c.at, c.button);
        vcl::testing::Release(pressed, pressed.mapFrom(&Panel(), c.at), c.button);
        // The kit performs a click 100 ms after it, so the list is still empty until the time has
        // been moved on.
        Advance(100);
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
    }
    EXPECT_TRUE(Panel().isVisible()) << "the SD-card export brings the panel back";
}

// The about box and its version label appear and vanish together with one button, which lies
// hidden on the panel. Closing only hides the panel, so it can be shown again without being built
// anew.
TEST_F(ConfigPanel, TheCloseButtonHidesThePanelAndTheLogoShowsTheAboutBox)
{
    Open("CORVA");
    panels::TForm7& panel = Panel();
    const int about = panel.AboutButton();
    EXPECT_FALSE(panel.Kit.Button(about).Image->isVisible());
    EXPECT_FALSE(panel.Kit.PanelLabel(panel.VersionLabel()).Label->isVisible());
    QWidget& logo = vcl::testing::PressAt(panel, {950, 50});
    vcl::testing::Release(logo, logo.mapFrom(&panel, QPoint(950, 50)));
    Advance(100);
    EXPECT_TRUE(panel.Kit.Button(about).Image->isVisible());
    EXPECT_TRUE(panel.Kit.PanelLabel(panel.VersionLabel()).Label->isVisible());
    EXPECT_EQ(panel.Kit.PanelLabel(panel.VersionLabel()).Label->Caption().toStdString(),
              settingmodel::GetVersionText());
    // The about box is itself a kit button, and a click on it takes it away again.
    ClickButton(about);
    EXPECT_FALSE(panel.Kit.Button(about).Image->isVisible());

    QWidget& close = vcl::testing::PressAt(panel, {1010, 14});
    vcl::testing::Release(close, close.mapFrom(&panel, QPoint(1010, 14)));
    Advance(100);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(panel.IsBuilt());
}

// The left button loads a slot's file and the right button chooses one and loads it at once. The
// test goes through an empty slot, a cancelled choice and a real file, and at the end changes the
// selection from outside as the main panel would.
TEST_F(ConfigPanel, SlotButtonsLoadTheirFilesAndSendTheWholeSetting)
{
    Open("CORVA");
    RecordHooks();
    panels::TForm7& panel = Panel();

    ClickButton(panel.SlotButton(0)); // "No File"
    // A slot without a file clears the selection instead of keeping an earlier one, and calls no
    // other hook.
    EXPECT_EQ(calls, std::vector<std::string>{"SetSelectedSlot -1"});
    EXPECT_EQ(panel.Kit.GetButtonState(panel.SlotButton(0)), 0);

    const std::filesystem::path file = dir.Path() / "mine.vqp";
    Model().SetOutputType(2, settingmodel::kCenterWooferRole);
    ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), file).saved);
    // The model gets another role again after the save, so finding the Center Woofer role later
    // proves that the file was loaded.
    Model().SetOutputType(2, settingmodel::kRearLeftFullRole);

    // An answer without a value is a cancelled dialog.
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, "Tunedeck config (*.vqp)|*.vqp", std::nullopt);
    ClickButton(panel.SlotButton(1), Qt::RightButton);
    EXPECT_EQ(program->MemorySlots().GetSlotFile(1), "No File") << "a cancelled choice changes nothing";

    calls.clear();
    // Open has sent the gains already; spoiling them shows whether loading the slot sends them
    // again.
    Spoil([](SettingModel& m) { m.SendAllGains(); });
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, "Tunedeck config (*.vqp)|*.vqp",
                             QString::fromStdString(file.string()));
    ClickButton(panel.SlotButton(1), Qt::RightButton);
    EXPECT_EQ(program->MemorySlots().GetSlotFile(1), file.string());
    EXPECT_EQ(Caption(panel.SlotButton(1)), "mine.vqp");
    // Slot buttons behave as a group: the chosen one is lit and the other is not.
    EXPECT_EQ(panel.Kit.GetButtonState(panel.SlotButton(1)), 1);
    EXPECT_EQ(panel.Kit.GetButtonState(panel.SlotButton(0)), 0);
    EXPECT_EQ(selectedSlot, 1);
    EXPECT_EQ(Model().GetOutputType(2), settingmodel::kCenterWooferRole);
    EXPECT_EQ(mainPanelNames[2], OutputRoleName(settingmodel::kCenterWooferRole));
    // Looked up one by one and not compared as a list, so the order of these hooks and further
    // calls among them are left open.
    for (const char* call : {"UpdateMainPanel", "ApplyLowPassType", "ApplyHighPassType", "ShowSlotFileNames"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call << " not called";
    ExpectProcessorHolds([](SettingModel& m) { m.SendAllGains(); }, "gains of the slot's setting");
    ExpectProcessorHolds([](SettingModel& m) { m.SendAllCrossovers(); }, "crossovers of the slot's setting");

    // The main panel's selection and file names reach the buttons at the next refresh.
    selectedSlot = 0;
    // The caption is the file's name alone, so the folder "other" must not appear in it.
    program->MemorySlots().SetSlotFile(0, (dir.Path() / "other" / "garage.vqp").string());
    // The selection is read back through the getSelectedSlot hook, which returns the value
    // assigned above; the file names need the second call.
    Panel().RefreshConfigCaptions();
    Panel().ShowConfigSlotNames();
    EXPECT_EQ(panel.Kit.GetButtonState(panel.SlotButton(0)), 1);
    EXPECT_EQ(panel.Kit.GetButtonState(panel.SlotButton(1)), 0);
    EXPECT_EQ(Caption(panel.SlotButton(0)), "garage.vqp");
    EXPECT_EQ(Caption(panel.SlotButton(1)), "mine.vqp");
}

// A slot whose file is there but can not be loaded (no setting file, or cut short after it
// was chosen) is told on either panel with the same message; nothing is selected, changed
// or sent. A slot whose file is gone goes unsaid.
TEST_F(ConfigPanel, ASlotWhoseFileCanNotBeLoadedIsToldOnBothPanelsSelectsNothingAndSendsNothing)
{
    // The ways in which a slot's file is unusable: not a setting at all, a setting that ends too
    // early, and no file.
    enum class Content { Text, CutTo100Bytes, Missing };
    const struct {
        const char* name;
        Content content;
        bool mainPanel;
    } cases[] = {
        {"a text file, configuration panel", Content::Text, false},
        {"a setting cut to 100 bytes, configuration panel", Content::CutTo100Bytes, false},
        {"a setting cut to 100 bytes, main panel", Content::CutTo100Bytes, true},
        {"a file that is gone, configuration panel", Content::Missing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("CORVA");
        RecordHooks();
        const std::filesystem::path file = dir.Path() / "notes.vqp";
        // A valid file is saved and put into the slot first and damaged afterwards, so the slot is
        // filled as usual and only the load can notice.
        ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), file).saved);
        program->MemorySlots().SetSlotFile(0, file.string());
        // Opening the stream empties the file, and the unnamed stream closes at the end of the
        // statement, so the text is on disk before the file is read.
        if (c.content == Content::Text)
            std::ofstream(file) << "shopping list";
        if (c.content == Content::CutTo100Bytes)
            std::filesystem::resize_file(file, 100);
        // The else belongs to this condition alone: a text file and a cut file both expect the
        // message box, and a missing file expects none. The box's text is built from the reason
        // that reading the file gives, so it is worked out after the damage is done.
        if (c.content == Content::Missing)
            std::filesystem::remove(file);
        else
            dialogs.ExpectBox("This file can not be loaded:\n" +
                                  QString::fromStdString(settingmodel::ReadSettingFile(file).outcome.problem),
                              "Info", vcl::MB_OK, vcl::IDOK);
        const int32_t role = Model().GetOutputType(2);
        // One sender for both the spoiling and the final check, so they cover the same words:
        // gains, routing and crossovers.
        auto sendsOfASlot = [](SettingModel& m) {
            m.SendAllGains();
            m.SendAllRouting();
            m.SendAllCrossovers();
        };
        Spoil(sendsOfASlot);
        if (c.mainPanel) {
            panels::TForm2& main = program->MainPanel();
            main.BringToFront();
            ClickKitButton(main, main.Kit, main.MemorySlotButtons[0]);
            // On the main panel the selection is read from the panel itself; on the configuration
            // panel it is seen through the recorded hook.
            EXPECT_EQ(main.GetSelectedSlot(), -1);
            EXPECT_EQ(main.Kit.GetButtonState(main.MemorySlotButtons[0]), 0);
        } else {
            ClickButton(Panel().SlotButton(0));
            EXPECT_EQ(calls, std::vector<std::string>{"SetSelectedSlot -1"});
            EXPECT_EQ(Panel().Kit.GetButtonState(Panel().SlotButton(0)), 0);
        }
        EXPECT_TRUE(dialogs.AllAnswered()) << "the panel did not say that the file can not be loaded";
        // Catches the opposite failure, a box where none was expected, which is what the missing
        // file would show if it were reported.
        EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a message that was not expected";
        dialogs.Clear(); // a message that did not come must not wait for the next case
        EXPECT_EQ(Model().GetOutputType(2), role);
        // A transfer that has only been announced would not have changed a word yet, so it is
        // checked apart from the processor's memory.
        EXPECT_FALSE(program->Session().Transfer().TransferPending());
        ExpectProcessorStillSpoiled(sendsOfASlot, "a slot that could not be loaded sent the setting");
    }
}

// The two toggles and the options window's check boxes show the same two model values. A change
// made on either side must appear on the other, and the toggle must also send its value.
TEST_F(ConfigPanel, VolumeTogglesSetTheSourcesAndFollowTheOptionsWindow)
{
    Open("LUMIK");
    panels::TForm7& panel = Panel();
    Spoil([](SettingModel& m) { m.SendMasterVolumeSource(); });
    ClickButton(panel.MasterVolumeToggle());
    EXPECT_EQ(Model().GetMasterVolumeSource(), 1);
    EXPECT_EQ(panel.Kit.GetButtonState(panel.MasterVolumeToggle()), 1);
    EXPECT_TRUE(program->OptionsWindow().CheckBox1->Checked()) << "the options window was not refreshed";
    ExpectProcessorHolds([](SettingModel& m) { m.SendMasterVolumeSource(); }, "master volume source");

    ClickButton(panel.SubwooferVolumeToggle());
    EXPECT_EQ(Model().GetSubwooferVolumeControl(), 1);
    EXPECT_TRUE(program->OptionsWindow().CheckBox2->Checked());
    ExpectProcessorHolds([](SettingModel& m) { m.SendSubwooferVolumeRouting(); }, "subwoofer volume routing");

    // The options window's check boxes move the toggles.
    program->OptionsWindow().CheckBox1->SetChecked(false);
    // The toggle follows the check box without a refresh being asked for here.
    EXPECT_EQ(panel.Kit.GetButtonState(panel.MasterVolumeToggle()), 0);
    // Two clicks take the value from 0 to 1 and back to 0, so the toggle continues from the state
    // the options window set.
    ClickButton(panel.MasterVolumeToggle());
    ClickButton(panel.MasterVolumeToggle());
    EXPECT_EQ(Model().GetMasterVolumeSource(), 0);
}

// Each time round, the main panel comes to the front first, so bringing up the configuration panel
// is a real activation.
TEST_F(ConfigPanel, EveryActivationRefreshesAndKeepsOnePairOfDeviceNameLabels)
{
    Open("CORVA");
    panels::TForm7& panel = Panel();
    for (int activation = 0; activation < 3; ++activation) {
        program->MainPanel().BringToFront();
        // The role changes behind the panel's back, to 7, 8 and then 9, so the caption is right
        // only if the activation itself refreshed it.
        Model().SetInputRole(1, 7 + activation);
        panel.BringToFront();
        app->ProcessMessages();
        EXPECT_EQ(Caption(panel.InputButton(1)), "B" + InputRoleName(7 + activation));
    }
    // Labels created anew on each activation would raise the count above three.
    EXPECT_EQ(panel.Kit.LabelCount(), 3) << "the version label and one pair of device-name labels";
    EXPECT_EQ(panel.Kit.PanelLabel(panel.DeviceNameLabel()).Label->Caption().toStdString(),
              program->Session().GetDeviceName());
    EXPECT_EQ(panel.Kit.PanelLabel(panel.DeviceNameLabel()).Label->pos(), QPoint(686, 86));
    EXPECT_EQ(panel.Kit.PanelLabel(panel.DeviceNameTailLabel()).Label->pos(), QPoint(894, 86));
}

// The output button of a channel in the panel's layout.
int OutputButtonOf(panels::TForm7& panel, int channel)
{
    // The first button's channel is taken off: channel 5 on ORVEL gives button 0, and so does
    // channel 4 on KV22, while on CORVA channel 6 stays button 6.
    return panel.OutputButton(channel - panels::OutputButtonChannel(panel.Layout(), 0));
}

// Puts a channel into a role as the role's button leaves it, with the processor holding
// the whole setting of the model.
void TakeRole(SettingModel& model, int channel, int32_t role)
{
    // The role goes into the model before its defaults are applied, and the whole setting is sent
    // last so that the processor gets the finished state.
    model.SetOutputType(channel, role);
    settingmodel::ApplyOutputRoleDefaults(model, channel, role);
    model.SendAllSettings();
}

// Where a channel's equaliser bands lie depends on its subwoofer flag: a channel with one
// equaliser block carries all of its first 15 bands as a subwoofer, and only the even
// bands (16-28 in the places of the odd ones) otherwise. The role change moves them.
TEST_F(ConfigPanel, ARoleChangeSendsTheChannelsBandsToTheirNewPlaces)
{
    // Each pair of roles is tested in both directions, because entering and leaving the subwoofer
    // state move the bands differently.
    const struct {
        const char* what;
        const char* model;
        int channel;
        int32_t from, to;
    } cases[] = {
        {"KV22 Out Sub to Out Full", "KV22", 4, settingmodel::kOutSubRole, settingmodel::kOutFullRole},
        {"KV22 Out Full to Out Sub", "KV22", 4, settingmodel::kOutFullRole, settingmodel::kOutSubRole},
        {"ORVEL LineOut Sub to LineOut", "ORVEL", 5, settingmodel::kLineOutSubRole, settingmodel::kLineOutRole},
        {"ORVEL LineOut to LineOut Sub", "ORVEL", 5, settingmodel::kLineOutRole, settingmodel::kLineOutSubRole},
    };
    // Odd and even bands are mixed on purpose: 3 and 13 have a place only as a subwoofer, while
    // 16, 18 and 28 take such places otherwise. The gains all differ, so a band in the wrong place
    // is noticed.
    const struct {
        int band;
        int32_t gain;
    } bands[] = {{3, 6}, {13, -3}, {16, -4}, {18, 2}, {28, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.model);
        // The places are shared only on a channel with one equaliser block; with a second block
        // the test would show nothing.
        ASSERT_EQ(Model().Description().HasSecondEqBlock(c.channel), 0);
        TakeRole(Model(), c.channel, c.from);
        for (const auto& b : bands)
            Model().SetEqBandGain(b.band, c.channel, b.gain);
        // The old role's bands must have arrived before the click, so that they are what lies in
        // the shared places if the role change sends nothing.
        WaitUntilTheRingIsEmpty();
        ClickButton(OutputButtonOf(Panel(), c.channel));
        ASSERT_EQ(Model().GetOutputType(c.channel), c.to);
        // The gains in the model stay with their band numbers; only their places in the processor
        // change.
        for (const auto& b : bands)
            EXPECT_EQ(Model().GetEqBandGain(b.band, c.channel), b.gain) << "band " << b.band;
        ExpectProcessorHolds([](SettingModel& m) { m.SendAllEq(); }, "equaliser after the role change");
    }
}

// A subwoofer channel with variable phase steps the phase through 16 all-pass steps; the
// other roles have the polarity alone. The role change brings the phase into the new
// role's range: the readout, the slider, the processor's words and the file agree.
TEST_F(ConfigPanel, ARoleChangeBringsThePhaseIntoTheNewRolesRange)
{
    // Sixteen steps make 360 degrees, so one step is 22.5 and step 8 is 180. Without variable
    // phase 1 means inverted, shown as 180.0: the steps 8 and 16 both become 1, and 0 stays 0. The
    // other way the number 1 is kept and then reads 22.5, and between two subwoofer roles step 4
    // remains 90.0.
    const struct {
        const char* what;
        int32_t from;
        int32_t phase;
        Qt::MouseButton button;
        int32_t to;
        int32_t phaseAfter;
        const char* readout;
        int sliderMaximum;
    } cases[] = {
        {"Subwoofer 1 at 180 degrees to Rear Fill", settingmodel::kSubwoofer1Role, 8, Qt::RightButton,
         settingmodel::kRearFillRole, 1, "180.0", 1},
        {"Subwoofer 1 at 360 degrees to Rear Fill", settingmodel::kSubwoofer1Role, 16, Qt::RightButton,
         settingmodel::kRearFillRole, 1, "180.0", 1},
        {"Subwoofer 1 at 0 degrees to Rear Fill", settingmodel::kSubwoofer1Role, 0, Qt::RightButton,
         settingmodel::kRearFillRole, 0, "0.0", 1},
        {"Rear Fill inverted to Subwoofer 1", settingmodel::kRearFillRole, 1, Qt::LeftButton,
         settingmodel::kSubwoofer1Role, 1, "22.5", 16},
        {"Subwoofer 1 at 90 degrees to Subwoofer 2", settingmodel::kSubwoofer1Role, 4, Qt::LeftButton,
         settingmodel::kSubwoofer2Role, 4, "90.0", 16},
    };
    constexpr int kChannel = 6; // variable phase, subwoofer-capable
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open("CORVA");
        ASSERT_NE(Model().Description().HasVariablePhase(kChannel), 0);
        TakeRole(Model(), kChannel, c.from);
        Model().SetPhaseLinked(c.phase, kChannel);
        // Confirms that the model took the phase under the start role; a value limited already
        // here would make the case meaningless.
        ASSERT_EQ(Model().GetPhase(kChannel), c.phase);
        ClickButton(OutputButtonOf(Panel(), kChannel), c.button);
        ASSERT_EQ(Model().GetOutputType(kChannel), c.to);
        EXPECT_EQ(Model().GetPhase(kChannel), c.phaseAfter);
        ExpectProcessorHolds([](SettingModel& m) { m.SendAllPhases(); }, "phases after the role change");

        panels::TForm2& main = program->MainPanel();
        // Selecting the channel after the role change makes the main panel show it, with the
        // slider's range taken from the new role: up to 16 with steps, up to 1 without.
        main.SelectChannel(main.FirstChannelButton + kChannel);
        EXPECT_EQ(main.Kit.PanelLabel(main.Delay.PhaseReadout).Label->Caption(), c.readout);
        EXPECT_EQ(main.Kit.GetSliderValue(main.Delay.PhaseSlider), c.phaseAfter);
        EXPECT_EQ(main.Kit.GetSliderMax(main.Delay.PhaseSlider), c.sliderMaximum);

        // Loading the encoded setting must give the same phase, so the value written has to be
        // valid for the role saved with it.
        const std::vector<uint8_t> file = settingmodel::EncodeSetting(program->SettingTarget());
        ASSERT_TRUE(settingmodel::LoadSettingFileBytes(program->SettingTarget(), file.data(), file.size()).Loaded());
        EXPECT_EQ(Model().GetPhase(kChannel), c.phaseAfter) << "the saved phase loads back otherwise";
    }
}

// One routing value for the screen, the model, the file and the processor: a source past
// the device's inputs (the default routing of a device with fewer inputs than outputs, a
// file of another device) is folded into the inputs where it enters the model, and the
// processor gets the source the cell shows.
TEST_F(ConfigPanel, TheRoutingShownIsTheRoutingTheProcessorGets)
{
    // Compares, for one routing element at a time, the field as stored, the source the model
    // reports and the selector in the processor. The stored field is compared too, since a source
    // folded only when it is read would leave another number in the saved file.
    const auto expectOneRouting = [this](const char* when) {
        SCOPED_TRACE(when);
        const settingmodel::DeviceDescription& d = Model().Description();
        for (int channel = 0; channel < Model().LoopChannelCount(); ++channel)
            for (int slot = 0; slot < settingmodel::kRoutingSlots; ++slot) {
                // Outputs or slots without a selector address have no words in the processor to
                // compare.
                if (!d.GetRoutingSelectorAddress(channel, slot).Exists())
                    continue;
                const int e = settingmodel::kRoutingSlots * channel + slot;
                const int32_t shown = Model().GetRoutingSource(e);
                EXPECT_EQ(Model().Fields().routing[size_t(e)], shown) << "element " << e << " holds another value";
                EXPECT_EQ(SelectorWords(channel, slot), OneHot(Model(), shown))
                    << "output " << channel << ", slot " << slot << " routes another source than " << shown;
            }
    };
    for (const char* model : {"CORVA", "ORVEL", "KV22", "TARN", "PELTA", "LUMIK"}) {
        SCOPED_TRACE(model);
        Open(model);
        if (!Panel().IsBuilt())
            continue;
        expectOneRouting("after Reset");

        // A file whose routing names a source on every output as a device with more
        // inputs has it, loaded through a slot.
        const std::filesystem::path file = dir.Path() / "wide.vqp";
        // The fields are written directly, past the setters, to get sources into the file that the
        // device lacks: output 7 asks for source 8, while CORVA has 6.
        for (int output = 0; output < settingmodel::kModelChannels; ++output)
            Model().MutableFields().routing[size_t(settingmodel::kRoutingSlots * output)] = output + 1;
        // Element 1 is slot 1 of output 0, so a source out of range is tried in a second slot as
        // well.
        Model().MutableFields().routing[1] = 10;
        ASSERT_TRUE(settingmodel::SaveSettingFile(program->SettingTarget(), file).saved);
        // The reset removes the wide routing from the model, so what is checked afterwards has
        // come in through the file.
        Model().ResetSettingModel();
        program->MemorySlots().SetSlotFile(0, file.string());
        ClickButton(Panel().SlotButton(0));
        // Shows that the file was accepted; a refused file would leave the routing of the reset,
        // which passes the check below anyway.
        ASSERT_EQ(program->MainPanel().GetSelectedSlot(), 0);
        expectOneRouting("after a slot's file");
    }
}

// On the optical layout the subwoofer-volume toggle shows the Control 2 knob: ticked for
// "Subwoofer Volume", unticked for "Off". A click moves the knob, sends it and the device
// configuration window follows; the window's choice moves the toggle.
TEST_F(ConfigPanel, TheSubwooferVolumeToggleIsTheOpticalLayoutsControl2Knob)
{
    Open("CORVA");
    panels::TForm7& panel = Panel();
    panels::TOpto& window = program->DeviceConfigWindow();
    // The window is laid out and filled for this model before its radio group is used, so its
    // first state matches the configuration.
    window.LayoutDeviceConfig();
    window.UpdateDeviceConfigControls();
    const int toggle = panel.SubwooferVolumeToggle();
    // Given to the comparison in the form it expects, a function of the model, although the knob's
    // value comes from the program's configuration.
    const auto sendControl2 = [this](SettingModel& m) {
        settingmodel::SendControl2(settingmodel::ConfigurationContextOf(m), program->Configuration(), 2);
    };
    ASSERT_EQ(program->Configuration().GetControl2(), 0) << "the default knob is \"Off\"";
    EXPECT_EQ(panel.Kit.GetButtonState(toggle), 0);

    // The steps alternate between 1 and 0 and between the toggle and the window. As no step
    // repeats the value before it, one that changes or sends nothing leaves the old value behind
    // and fails. The last step goes back to the toggle after the window has moved it.
    const struct {
        const char* what;
        std::function<void()> act;
        int control2;
    } steps[] = {
        {"toggle ticked", [&] { ClickButton(toggle); }, 1},
        {"toggle unticked", [&] { ClickButton(toggle); }, 0},
        {"window: Subwoofer Volume", [&] { window.RadioGroup13->SetItemIndex(1); }, 1},
        {"window: Off", [&] { window.RadioGroup13->SetItemIndex(0); }, 0},
        {"toggle ticked again", [&] { ClickButton(toggle); }, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(program->Configuration().GetControl2(), step.control2);
        EXPECT_EQ(panel.Kit.GetButtonState(toggle), step.control2) << "the toggle shows another knob";
        EXPECT_EQ(window.RadioGroup13->ItemIndex(), step.control2) << "the window shows another knob";
        ExpectProcessorHolds(sendControl2, "Control 2");
    }
}

} // namespace
