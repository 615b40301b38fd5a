// Editing on the align panel against the simulated processor: the delay of every row in
// both delay modes (milliseconds, centimetres, inch), the ninth delay, the phase with its
// linked rows, the mutes, the keys, the refresh when the panel becomes active and the
// title-bar, menu and about-box buttons.
#include "AlignTestFixture.h"
#include "support/panels/NoOpHooks.h"

#include "panels/config/RoleNames.h"
#include "settingmodel/DspWord.h"
#include "settingmodel/OutputRoles.h"

namespace {

using namespace aligntest;
using panels::NoWidget;
using panels::TForm5;

// What the three readouts of a delay show in delay mode: centimetres, inch, milliseconds.
struct Readouts {
    // Kept as the displayed text, so that comparisons also cover rounding and the number of
    // decimals.
    std::string top, middle, bottom;
    friend bool operator==(const Readouts&, const Readouts&) = default;
    friend void PrintTo(const Readouts& r, std::ostream* os)
    {
        *os << r.top << " cm / " << r.middle << " inch / " << r.bottom << " ms";
    }
};

class AlignEdit : public AlignTest {
protected:
    // The row must have a delay slider and its readouts; the ninth delay row is read the same way
    // as the output rows.
    Readouts ReadoutsOf(int row)
    {
        const panels::AlignRowWidgets& r = Panel().Row(row);
        return {LabelText(r.readoutTop).toStdString(), LabelText(r.readoutMiddle).toStdString(),
                LabelText(r.readoutBottom).toStdString()};
    }
    // Showing alone is not enough: making the panel the active form is what runs its refresh from
    // the model, so tests that change the model directly rely on this second step.
    void ShowPanel()
    {
        Panel().Show();
        app->ActivateForm(Panel());
    }
};

TEST_F(AlignEdit, EveryRowsDelayIsSentAtOnceAndShownAsTimeAndDistance)
{
    for (const char* model : {"CORVA", "KV20"}) {
        SCOPED_TRACE(model);
        Connect(model);
        ShowPanel();
        ClickButton(Panel().Row(0).delay); // delay mode: each delay alone
        ASSERT_EQ(Model().GetDelayMode(), 0u);
        // Taking the writes also empties the record, so each later check sees only what was sent
        // since the previous one.
        ASSERT_TRUE(TakeReceivedWrites().empty()) << "choosing the mode in force sends nothing";
        for (int row = 0; row < Panel().RowCount(); ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            const int slider = Panel().Row(row).delaySlider;
            // Each row is dragged a different distance (20, 35, 50 and so on), so a value that
            // landed on the wrong row would not pass for the right one.
            DragSlider(slider, 20 + 15 * row);
            // The value is read back from the slider and not computed from the drag, because it
            // depends on the track's width and range. The assertion that follows rules out a drag
            // without effect, which would let the comparisons pass on an untouched zero.
            const int v = Panel().Kit.GetSliderValue(slider);
            ASSERT_GT(v, 0) << "the drag moved nothing";
            EXPECT_EQ(Model().GetDelay(row), v) << "the model did not take the delay";
            const auto sent = TakeReceivedWrites();
            const settingmodel::DspAddress at = Model().Description().GetDelayAddress(row);
            // Exactly one write is expected, to this row's own address. The word holds the delay
            // plus one: a delay of 0 samples is sent as 1, one of 48 as 49.
            const std::vector<ReceivedWrite> expected = {
                {false, at.block, at.WordAddress(), {int32_t(settingmodel::EncodeInteger(double(v + 1)))}}};
            EXPECT_EQ(sent, expected) << "the processor received:" << Describe(sent);
            // Samples become milliseconds at 48000 per second, and 34.0 centimetres count for each
            // millisecond: 48 samples show as "34.0", "13.9" and "1.00".
            const float ms = float(v) * 1000.0f / 48000.0f;
            EXPECT_EQ(ReadoutsOf(row), (Readouts{QString::asprintf("%.1f", double(ms * 34.0f)).toStdString(),
                                                 QString::asprintf("%.1f", double(ms * 34.0f) * 20.0 / 49.0).toStdString(),
                                                 QString::asprintf("%.2f", double(ms)).toStdString()}));
        }
    }
}

TEST_F(AlignEdit, DistanceModeSendsEveryDelayBelowTheLargestAndShowsIt)
{
    Connect("CORVA");
    ShowPanel();
    // The mode belongs to the whole panel and not to a row: the click on row 3 must light Distance
    // and clear Delay on every row, as the loop below checks.
    ClickButton(Panel().Row(3).distance);
    EXPECT_EQ(Model().GetDelayMode(), 1u);
    {
        // The processor gets every delay in the new mode's form.
        const auto sent = TakeReceivedWrites();
        // WritesOf supplies the reference by running the model's own send. Two empty lists would
        // compare equal, so it is first made sure that something was sent.
        EXPECT_FALSE(sent.empty());
        EXPECT_EQ(sent, WritesOf([](settingmodel::SettingModel& m) { m.SendAllDelays(); }))
            << "the processor received:" << Describe(sent);
    }
    for (int row = 0; row < Panel().RowCount(); ++row) {
        EXPECT_EQ(Panel().Kit.GetButtonState(Panel().Row(row).distance), 1) << "Distance of row " << row;
        EXPECT_EQ(Panel().Kit.GetButtonState(Panel().Row(row).delay), 0) << "Delay of row " << row;
    }
    // Delays of 0, 48 and 96 samples on rows 0 to 2, set on the main panel.
    for (int row = 0; row < Panel().RowCount(); ++row)
        Model().MutableFields().delay[std::size_t(row)] = row < 3 ? 48 * row : 0;
    // The delays were written straight into the fields, which the panel does not notice. Leaving
    // it for the main panel and activating it again makes it refresh.
    program->MainPanel().BringToFront();
    ShowPanel();
    // The largest delay is 96. Centimetres and inch show a row's own value, milliseconds how far
    // it lies below the largest: row 1 with 48 samples shows 34.0 cm and (96 - 48) / 48 = 1.00 ms,
    // row 2 shows 68.0 cm and 0.00 ms.
    EXPECT_EQ(ReadoutsOf(0), (Readouts{"0.0", "0.0", "2.00"}));
    EXPECT_EQ(ReadoutsOf(1), (Readouts{"34.0", "13.9", "1.00"}));
    EXPECT_EQ(ReadoutsOf(2), (Readouts{"68.0", "27.8", "0.00"}));
    EXPECT_EQ(ReadoutsOf(3), (Readouts{"0.0", "0.0", "2.00"}));

    // Row 1 to 120 samples: every row is sent relative to the new largest, and the
    // ninth delay as it is.
    const int slider = Panel().Row(1).delaySlider;
    // The slider is put one short of the target, and the arrow key then makes the last step
    // through the panel's own handling, which stores the value in the model and sends it.
    Panel().Kit.SetSliderValue(slider, 119);
    Panel().Kit.MoveKeyboardSelection(slider);
    KeyUp(Qt::Key_Right);
    ASSERT_EQ(Model().GetDelay(1), 120);
    const auto sent = TakeReceivedWrites();
    EXPECT_EQ(sent, WritesOf([](settingmodel::SettingModel& m) { m.SendAllDelays(); }))
        << "the processor received:" << Describe(sent);
    ASSERT_FALSE(sent.empty());
    const settingmodel::DspAddress row0 = Model().Description().GetDelayAddress(0);
    // The distance to the largest plus one: 120 - 0 + 1 = 121.
    EXPECT_EQ(sent.front(), (ReceivedWrite{false, row0.block, row0.WordAddress(),
                                           {int32_t(settingmodel::EncodeInteger(121.0))}}))
        << "row 0 is 120 samples below the largest";
    // Readouts of rows that were not touched move too, because the largest went from 96 to 120:
    // row 0 now shows 120 / 48 = 2.50 ms and row 2 shows (120 - 96) / 48 = 0.50 ms.
    EXPECT_EQ(ReadoutsOf(0).bottom, "2.50");
    EXPECT_EQ(ReadoutsOf(1), (Readouts{"85.0", "34.7", "0.00"}));
    EXPECT_EQ(ReadoutsOf(2).bottom, "0.50");

    // Back to delay mode: the readouts show each delay again, and the processor gets
    // each delay alone.
    ClickButton(Panel().Row(0).delay);
    // The mode changes only how delays are sent and shown; the stored values stay, so row 1 still
    // has its 120 samples and reads 2.50 ms again.
    EXPECT_EQ(Model().GetDelayMode(), 0u);
    EXPECT_EQ(ReadoutsOf(0).bottom, "0.00");
    EXPECT_EQ(ReadoutsOf(1).bottom, "2.50");
    const auto back = TakeReceivedWrites();
    EXPECT_EQ(back, WritesOf([](settingmodel::SettingModel& m) { m.SendAllDelays(); }))
        << "the processor received:" << Describe(back);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.front(), (ReceivedWrite{false, row0.block, row0.WordAddress(),
                                           {int32_t(settingmodel::EncodeInteger(1.0))}}))
        << "row 0 is sent as its own delay of 0 samples";
    // A click on the mode in force sends nothing.
    ClickButton(Panel().Row(2).delay);
    EXPECT_TRUE(TakeReceivedWrites().empty());
}

TEST_F(AlignEdit, TheNinthDelayIsSentAsItIsInBothModes)
{
    Connect("CORVA");
    ShowPanel();
    const int slider = Panel().Row(TForm5::kNinthDelayRow).delaySlider;
    ASSERT_NE(slider, NoWidget) << "CORVA has the ninth delay";
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode == 0 ? "delay mode" : "distance mode");
        Model().SetDelayMode(mode);
        // The drag is 60 in delay mode and 100 in distance mode, so the second round has to move
        // the slider to a new value instead of finding the first one still there.
        DragSlider(slider, 60 + 40 * int(mode));
        const int v = Panel().Kit.GetSliderValue(slider);
        ASSERT_GT(v, 0);
        EXPECT_EQ(Model().GetDelay(TForm5::kNinthDelayRow), v);
        const auto sent = TakeReceivedWrites();
        const settingmodel::DspAddress at = Model().Description().GetDelayAddress(TForm5::kNinthDelayRow);
        // The same single word, v + 1, is expected in both modes. In distance mode this also shows
        // that the ninth delay takes no part in finding the largest: moving it sends none of the
        // output rows again.
        const std::vector<ReceivedWrite> expected = {
            {false, at.block, at.WordAddress(), {int32_t(settingmodel::EncodeInteger(double(v + 1)))}}};
        EXPECT_EQ(sent, expected) << "the processor received:" << Describe(sent);
        EXPECT_EQ(ReadoutsOf(TForm5::kNinthDelayRow).bottom,
                  QString::asprintf("%.2f", double(float(v) * 1000.0f / 48000.0f)).toStdString());
    }
}

TEST_F(AlignEdit, EveryRowsPhaseIsSentAndShownInDegrees)
{
    for (const char* model : {"CORVA", "LUMIK"}) {
        SCOPED_TRACE(model);
        Connect(model);
        ShowPanel();
        for (int row = 0; row < Panel().RowCount(); ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            // Without links a step touches this row alone, so the values and writes of the rows
            // tested before and after it stay independent.
            Model().SetLinkMask(0);
            const panels::AlignRowWidgets& r = Panel().Row(row);
            // Decides the slider's whole scale: with it, 16 steps of 22.5 degrees; without it, a
            // single step between 0 and 180 degrees.
            const bool variable = Model().IsSubwooferChannel(row) && Model().Description().HasVariablePhase(row);
            // A press on the knob selects the slider; the arrow steps it.
            vcl::testing::Press(*Panel().Kit.Slider(r.phaseSlider).Knob, {2, 2});
            vcl::testing::Release(*Panel().Kit.Slider(r.phaseSlider).Knob, {2, 2});
            // Arrow keys act on the selected slider only, so the rest of the row's checks would be
            // meaningless if the press had not selected it.
            ASSERT_EQ(Panel().Kit.KeyboardSelectedSlider(), r.phaseSlider);
            KeyUp(Qt::Key_Right);
            EXPECT_EQ(Model().GetPhase(row), 1);
            EXPECT_EQ(LabelText(r.phaseReadout).toStdString(), variable ? "22.5" : "180.0");
            auto sent = TakeReceivedWrites();
            // The reference repeats the model call with the same value, which covers the full list
            // of words; the polarity check below is independent of that call and would notice if
            // the row's own address were missing from both.
            EXPECT_EQ(sent, WritesOf([row](settingmodel::SettingModel& m) { m.SetPhaseLinked(1, row); }))
                << "the processor received:" << Describe(sent);
            EXPECT_FALSE(sent.empty());
            const settingmodel::DspAddress polarity = Model().Description().GetPolarityAddress(row);
            const bool hasPolarityWord = std::any_of(sent.begin(), sent.end(), [&](const ReceivedWrite& w) {
                return w.chip == polarity.block && w.address == polarity.WordAddress();
            });
            EXPECT_TRUE(hasPolarityWord) << "no word at the row's polarity address";
            if (variable) {
                // Fifteen more steps after the first reach 16, and 16 × 22.5 gives the "360.0"
                // expected; one key beyond that must change nothing.
                for (int k = 0; k < 15; ++k)
                    KeyUp(Qt::Key_Right);
                EXPECT_EQ(LabelText(r.phaseReadout).toStdString(), "360.0");
                KeyUp(Qt::Key_Right);
                EXPECT_EQ(Model().GetPhase(row), 16) << "the slider ends at 16 steps";
            } else {
                KeyUp(Qt::Key_Right);
                EXPECT_EQ(Model().GetPhase(row), 1) << "the polarity ends at 1";
            }
            KeyUp(Qt::Key_Left);
            EXPECT_EQ(Model().GetPhase(row), variable ? 15 : 0);
            // Discards the words of the extra steps, so that the next row's comparison starts from
            // an empty record.
            TakeReceivedWrites();
        }
    }
}

TEST_F(AlignEdit, APhaseStepOnALinkedRowMovesTheLinkedRowsReadouts)
{
    Connect("KV20");
    ShowPanel();
    // One bit per channel: 0b0111 links rows 0, 1 and 2. The step is made on row 1, so the test
    // sees the link work towards both a lower and a higher row, while rows from 3 up must stay at
    // 0.
    Model().SetLinkMask(0b0111);
    const int slider = Panel().Row(1).phaseSlider;
    Panel().Kit.MoveKeyboardSelection(slider);
    KeyUp(Qt::Key_Right);
    for (int row = 0; row < Panel().RowCount(); ++row) {
        const bool linked = row < 3;
        EXPECT_EQ(Model().GetPhase(row), linked ? 1 : 0) << "row " << row;
        EXPECT_EQ(LabelText(Panel().Row(row).phaseReadout).toStdString(), linked ? "180.0" : "0.0") << "row " << row;
    }
    const auto sent = TakeReceivedWrites();
    // The whole group comes from one linked call on row 1; sending each row by a separate step
    // would not give this list.
    EXPECT_EQ(sent, WritesOf([](settingmodel::SettingModel& m) { m.SetPhaseLinked(1, 1); }))
        << "the processor received:" << Describe(sent);
}

TEST_F(AlignEdit, EveryRowsMuteIsSentForThatChannelAloneAndRefreshesTheMainPanel)
{
    Connect("CORVA");
    ShowPanel();
    int mainPanelRefreshes = 0;
    // The panel is attached again with a counting hook in place of the one that refreshes the main
    // panel, so the number of calls can be checked without looking at that panel.
    panels::AlignPanelHooks hooks;
    hooks.refreshMuteButtons = [&] { ++mainPanelRefreshes; };
    Panel().Attach(Model(), program->Session(), testsupport::WithNoOpHooks(hooks));
    Model().SetLinkMask(0xFF); // linked channels take no part
    for (int row = 0; row < Panel().RowCount(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        // Each row is muted and released before the next one, so every other channel must read 0
        // at all times, even with all eight link bits set.
        for (int state : {1, 0}) {
            ClickButton(Panel().Row(row).mute);
            for (int other = 0; other < Panel().RowCount(); ++other)
                EXPECT_EQ(Model().GetMute(other), other == row ? state : 0) << "mute of channel " << other;
            EXPECT_EQ(Panel().Kit.GetButtonState(Panel().Row(row).mute), state);
            const auto sent = TakeReceivedWrites();
            const settingmodel::DspAddress at = Model().Description().GetMuteAddress(row);
            // One word to the row's own mute address and nothing for the linked channels, both
            // when muting and when releasing.
            const std::vector<ReceivedWrite> expected = {
                {false, at.block, at.WordAddress(), {int32_t(settingmodel::MuteWord(state != 0))}}};
            EXPECT_EQ(sent, expected) << "the processor received:" << Describe(sent);
        }
    }
    // Two clicks per row, one for each state: CORVA's 8 rows give 16 calls.
    EXPECT_EQ(mainPanelRefreshes, 2 * Panel().RowCount()) << "the main panel's mute refresh after every mute";
}

// The mutes show on both panels at once, whichever panel changed them.
TEST_F(AlignEdit, MutesFollowOnTheOtherPanelAtOnce)
{
    Connect("CORVA");
    ShowPanel();
    panels::TForm2& main = program->MainPanel();
    const int selected = Model().GetSelectedChannel();
    // On the align panel: the main panel's mute button shows the selected channel's mute.
    ClickButton(Panel().Row(selected).mute);
    EXPECT_EQ(main.Kit.GetButtonState(main.MuteButton), 1) << "the main panel's mute button";
    ClickButton(Panel().Row(selected).mute);
    EXPECT_EQ(main.Kit.GetButtonState(main.MuteButton), 0);
    // On the main panel: its mute refresh refreshes the align panel's buttons, also
    // while the align panel stays active.
    Model().MutableFields().mute[std::size_t(selected)] = 1;
    // A second channel besides the selected one: the main panel's button shows only the selected
    // channel, so this one tells whether the align panel re-reads all its rows.
    Model().MutableFields().mute[3] = 1;
    main.RefreshMuteButtons();
    for (int row = 0; row < Panel().RowCount(); ++row)
        EXPECT_EQ(Panel().Kit.GetButtonState(Panel().Row(row).mute), row == selected || row == 3 ? 1 : 0)
            << "row " << row;
    // Drops what the two clicks above sent, as this test compares only the buttons.
    TakeReceivedWrites();
}

TEST_F(AlignEdit, ActivationShowsWhatChangedElsewhere)
{
    Connect("CORVA");
    ShowPanel();
    program->MainPanel().BringToFront();
    // Changed on the main panel meanwhile.
    Model().SetDelayMode(0);
    // Written into the fields directly, past the setters, so neither panel is told and nothing is
    // sent.
    Model().MutableFields().delay[2] = 96;
    Model().MutableFields().phase[0] = 1;
    Model().MutableFields().mute[5] = 1;
    // Proves that the values shown below come from the activation: until then the slider still has
    // its old position although the model already holds 96.
    EXPECT_EQ(Panel().Kit.GetSliderValue(Panel().Row(2).delaySlider), 0) << "refreshed before the activation";
    app->ActivateForm(Panel());
    EXPECT_EQ(Panel().Kit.GetSliderValue(Panel().Row(2).delaySlider), 96);
    // 96 samples are 2 ms, and 2 × 34.0 gives the 68.0 cm.
    EXPECT_EQ(ReadoutsOf(2), (Readouts{"68.0", "27.8", "2.00"}));
    EXPECT_EQ(LabelText(Panel().Row(0).phaseReadout).toStdString(), "180.0");
    EXPECT_EQ(Panel().Kit.GetSliderValue(Panel().Row(0).phaseSlider), 1);
    EXPECT_EQ(Panel().Kit.GetButtonState(Panel().Row(5).mute), 1);
    EXPECT_EQ(Panel().Kit.GetButtonState(Panel().Row(0).delay), 1);
    EXPECT_EQ(Panel().Kit.GetButtonState(Panel().Row(0).distance), 0);
    EXPECT_TRUE(TakeReceivedWrites().empty()) << "a refresh sends nothing";
}

// A setting file or the stored image can hold any 32-bit delay and phase: the panel
// shows them without failing, keeps every knob on its track and sends nothing.
TEST_F(AlignEdit, LoadedValuesOutsideTheRangesAreShownAndTheKnobsStayOnTheirTracks)
{
    // The large texts follow from float arithmetic: 2^31 × 1000 / 48000 is about 44739242.67, and
    // floats of that size lie 4 apart, so 44739244 is the nearest. In distance mode the other rows
    // are at 0, which is then the largest: INT32_MIN lies 2^31 below it, more than an int32_t can
    // hold, so the difference needs a wider type. For -48 it is 48 samples, or 1.00 ms.
    const struct {
        const char* name;
        int32_t delay;
        int32_t phase;
        uint32_t mode;
        const char* bottom; // milliseconds readout of row 0
    } cases[] = {
        {"largest delay, delay mode", INT32_MAX, INT32_MAX, 0, "44739244.00"},
        {"smallest delay, delay mode", INT32_MIN, INT32_MIN, 0, "-44739244.00"},
        {"smallest delay, distance mode", INT32_MIN, -1, 1, "44739244.00"},
        {"negative delay, distance mode", -48, 5, 1, "1.00"},
    };
    Connect("CORVA");
    ShowPanel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel must stop being the active form first, otherwise the activation further down
        // would not refresh it for the second and later cases.
        program->MainPanel().BringToFront();
        Model().SetDelayMode(c.mode);
        Model().MutableFields().delay[0] = c.delay;
        Model().MutableFields().phase[0] = c.phase;
        // Index 8 is the ninth delay's place in the fields, so its slider meets the same extreme
        // value as row 0.
        Model().MutableFields().delay[8] = c.delay;
        app->ActivateForm(Panel());
        EXPECT_EQ(ReadoutsOf(0).bottom, c.bottom);
        for (int row : {0, TForm5::kNinthDelayRow}) {
            const panels::stSliderDef& delay = Panel().Kit.Slider(Panel().Row(row).delaySlider);
            // Both ends are checked, the knob's left edge against the track's start and its right
            // edge against the track's end, because a value outside the range could push it out on
            // either side.
            EXPECT_GE(delay.Knob->x(), delay.TrackLeft) << "row " << row;
            EXPECT_LE(delay.Knob->x() + delay.KnobWidth, delay.TrackLeft + delay.TrackWidth) << "row " << row;
        }
        const panels::stSliderDef& phase = Panel().Kit.Slider(Panel().Row(0).phaseSlider);
        EXPECT_GE(phase.Knob->x(), phase.TrackLeft);
        EXPECT_LE(phase.Knob->x() + phase.KnobWidth, phase.TrackLeft + phase.TrackWidth);
        EXPECT_TRUE(TakeReceivedWrites().empty()) << "showing a loaded setting sends nothing";
    }
}

TEST_F(AlignEdit, ArrowsStepTheSelectedSliderOnlyAlongItsAxis)
{
    Connect("KV20");
    ShowPanel();
    Model().SetDelayMode(0);
    const int slider = Panel().Row(2).delaySlider;
    // Nothing is selected yet, so the key has no slider to move and must be ignored.
    KeyUp(Qt::Key_Right);
    EXPECT_TRUE(TakeReceivedWrites().empty()) << "an arrow without a selected slider";
    vcl::testing::Press(*Panel().Kit.Slider(slider).Knob, {2, 2});
    vcl::testing::Release(*Panel().Kit.Slider(slider).Knob, {2, 2});
    EXPECT_EQ(Panel().Kit.KeyboardSelectedSlider(), slider);
    // Key by key, starting at 0: two steps right give 1 and 2, Up and Down are ignored on this
    // horizontal slider, and two steps left return to 0. A further Left at the end of the track
    // keeps 0 but still sends, while a key that is no arrow sends nothing.
    const struct {
        Qt::Key key;
        int value;
        bool sends;
    } steps[] = {{Qt::Key_Right, 1, true}, {Qt::Key_Right, 2, true}, {Qt::Key_Up, 2, false},
                 {Qt::Key_Down, 2, false}, {Qt::Key_Left, 1, true},  {Qt::Key_Left, 0, true},
                 {Qt::Key_Left, 0, true},  {Qt::Key_A, 0, false}};
    for (const auto& s : steps) {
        KeyUp(s.key);
        EXPECT_EQ(Panel().Kit.GetSliderValue(slider), s.value) << "after key " << s.key;
        EXPECT_EQ(Model().GetDelay(2), s.value);
        EXPECT_EQ(!TakeReceivedWrites().empty(), s.sends) << "key " << s.key;
    }
    // '+' and '-' as on every panel.
    vcl::testing::KeyPress(Panel(), Qt::Key_Plus, QStringLiteral("+"));
    // From 0 to 1 by the typed character, which arrives as a key press and not through the key-up
    // path of the arrows.
    EXPECT_EQ(Model().GetDelay(2), 1);
}

TEST_F(AlignEdit, TitleMenuAndAboutButtons)
{
    Connect("KV20");
    ShowPanel();
    // The brand's logo opens the about box, a click on it closes it.
    ClickButton(Panel().BrandLogoButton(0));
    EXPECT_TRUE(Panel().Kit.Button(Panel().AboutBoxButton()).Image->isVisibleTo(&Panel()));
    EXPECT_TRUE(Panel().Kit.PanelLabel(Panel().VersionLabel()).Label->isVisibleTo(&Panel()));
    // The label is compared with the model layer's version function and not with a literal, so a
    // new version needs no change here.
    EXPECT_EQ(LabelText(Panel().VersionLabel()).toStdString(), settingmodel::GetVersionText());
    ClickButton(Panel().AboutBoxButton());
    EXPECT_FALSE(Panel().Kit.Button(Panel().AboutBoxButton()).Image->isVisibleTo(&Panel()));
    EXPECT_FALSE(Panel().Kit.PanelLabel(Panel().VersionLabel()).Label->isVisibleTo(&Panel()));

    // The first title-bar button minimizes the program's shown windows.
    ClickButton(0);
    EXPECT_TRUE(Panel().isMinimized());
    // Restores the window, as the clicks that follow are meant for a shown panel.
    Panel().showNormal();

    // DSP MENU brings the main panel to the front; Close only hides the align panel.
    ClickButton(3);
    EXPECT_TRUE(program->MainPanel().isVisible());
    EXPECT_EQ(app->ActiveForm(), &program->MainPanel());
    ShowPanel();
    // The title-bar buttons are addressed by their plain kit numbers (0 minimizes, 2 closes, 3 is
    // the menu), so these clicks depend on the order in which the panel makes its buttons.
    ClickButton(2);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(program->Session().Ended()) << "closing the align panel ends nothing";
    // The widgets survive the hiding, so the panel can be shown again without another hand-over.
    EXPECT_TRUE(Panel().Built());
}

// A press on the face drags the window, before the build (the design-time picture) and
// after it (the placed picture); a press on a slider does not.
TEST_F(AlignEdit, ThePanelIsDraggedByItsFaceBeforeAndAfterTheBuild)
{
    // Start, unlike Connect, leaves the panel unbuilt, which the first press needs.
    Start("KV20");
    const struct {
        const char* when;
        QPoint at;
        bool follows;
    } presses[] = {{"before the build", {512, 600}, true},
                   {"after the build", {512, 600}, true},
                   {"on a delay track after the build", {100, 154}, false}};
    for (const auto& c : presses) {
        SCOPED_TRACE(c.when);
        // Connects once, before the second case; the third finds the panel built already. The
        // order of the table therefore matters: the case before the build has to come first.
        if (std::string(c.when) != "before the build" && !Panel().Built())
            ConnectAndHandOver();
        Panel().Show();
        // Each case starts from the origin, so the position after the move is the distance
        // dragged: (30, 20) if the window followed, (0, 0) if not.
        Panel().move(0, 0);
        QWidget& target = vcl::testing::PressAt(Panel(), c.at);
        // PressAt returns the widget that really took the press; the later mouse events need the
        // point in that widget's own coordinates.
        const QPoint inTarget = target.mapFrom(&Panel(), c.at);
        vcl::testing::Move(target, inTarget + QPoint(30, 20), Qt::LeftButton);
        EXPECT_EQ(Panel().pos(), c.follows ? QPoint(30, 20) : QPoint(0, 0)) << target.objectName().toStdString();
        // Ends the press, so that no drag is still under way when the next case begins.
        vcl::testing::Release(target, inTarget + QPoint(30, 20));
    }
}

// The window system's close hides the panel as its Close button does.
TEST_F(AlignEdit, ClosingTheWindowOnlyHidesIt)
{
    Connect("KV20");
    ShowPanel();
    Panel().close();
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(program->Session().Ended());
    // The panel must come back after the close, so closing may neither destroy the window nor end
    // the session.
    ShowPanel();
    EXPECT_TRUE(Panel().isVisible());
}

// A role chosen on the configuration panel names the align panel's row (blanks kept).
TEST_F(AlignEdit, OutputRoleNamesFromTheConfigurationPanelReachTheRows)
{
    for (const char* model : {"CORVA", "ORVEL", "PELTA"}) {
        SCOPED_TRACE(model);
        Connect(model);
        for (int row = 0; row < Panel().RowCount(); ++row)
            Model().SetOutputType(row, row % 2 == 0 ? 0 : 3);
        // Setting the output types changes only the model; this call carries the resulting names
        // over to the align panel's captions.
        program->ConfigPanel().PushChannelNames();
        // The suffix depends on the model's role layout as well as on the row, so it is taken from
        // the model instead of being written out for each of the three models.
        const int layout = settingmodel::OutputRoleLayout(Model());
        for (int row = 0; row < Panel().RowCount(); ++row)
            EXPECT_EQ(LabelText(Panel().CaptionLabel(row)),
                      panels::OutputRoleName(row % 2 == 0 ? 0 : 3) + panels::ChannelLetterSuffix(layout, row))
                << "row " << row;
    }
}

TEST_F(AlignEdit, ChannelNamesReachOnlyRowsWithACaption)
{
    Connect("KV20");
    // Names are given to every possible output row although KV20 has captions for 6 only; the
    // surplus ones must be dropped without touching another label.
    for (int row = 0; row < TForm5::kOutputRows; ++row)
        Panel().SetAlignChannelName(row, QStringLiteral("  Center %1").arg(row));
    for (int row = 0; row < Panel().RowCount(); ++row)
        EXPECT_EQ(LabelText(Panel().CaptionLabel(row)), QStringLiteral("  Center %1").arg(row)) << "blanks kept";
    EXPECT_EQ(Panel().CaptionLabel(Panel().RowCount()), NoWidget);
    // The expected text is "0" and not "0.0", because this panel was never shown and its readouts
    // have not been refreshed since the build.
    EXPECT_EQ(LabelText(Panel().Row(0).phaseReadout).toStdString(), "0") << "a name past the captions changed a readout";
}

} // namespace
