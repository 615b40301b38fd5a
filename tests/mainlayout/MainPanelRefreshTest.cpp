// The main panel's refreshes: what each control shows of the setting model after a
// channel selection or a whole-setting change, the limits the crossover types put on
// their rows, the bands a channel has, and values from a setting file outside the
// sliders' ranges, which are shown at the range's end without anything being sent.
#include "MainPanelTestFixture.h"

#include "settingmodel/SettingFileLoad.h"

#include <fstream>

namespace {

using mainpaneltest::MainPanelTest;

// These tests put values into the setting model, either straight into its fields or through its
// setters, and then check what the main panel shows for them. A test connects to a simulated
// processor, changes the model, and triggers a channel selection, a refresh or one of the panel's
// own actions. It then compares captions, slider values and button states with the model. Values
// written through MutableFields do not reach the panel by themselves, so a refresh or selection
// has to follow. Where sending matters, TakeReceivedWrites is called first to discard earlier
// words, so that a later call returns just what the step under test sent.
class MainPanelRefreshTest : public MainPanelTest {
public:
    // Returns the caption exactly as the label holds it, so a trailing blank or a missing decimal
    // counts as a difference.
    QString Readout(int label) { return Kit().PanelLabel(label).Label->Caption(); }
    int Value(int slider) { return Kit().GetSliderValue(slider); }
    // SelectChannel takes a button index, not a channel number; channel buttons are numbered
    // consecutively, so the zero-based channel is an offset from the first.
    void Select(int channel) { Panel().SelectChannel(Panel().FirstChannelButton + channel); }
};

// Starts with two linked channels, because with a single link the test could not tell dropping the
// others from never having had any.
TEST_F(MainPanelRefreshTest, SelectingAChannelDropsEveryOtherLinkAndShowsThatChannel)
{
    Connect("ORVEL");
    Select(0);
    // The state is put on the button before its action runs, and both calls name the same button.
    Kit().SetButtonState(Panel().FirstLinkButton + 1, 1);
    Panel().LinkButtonAction(Panel().FirstLinkButton + 1);
    // Bit c of the mask stands for channel c: the selected channel 0 gives 1 and the linked
    // channel 1 gives 2, together 3. The test stops here if the link was not made.
    ASSERT_EQ(Model().GetLinkMask(), 3u);
    // Channel 3 is changed while channel 0 is shown, so these values can reach the panel through
    // the selection alone.
    Model().MutableFields().gain[3] = -7;
    Model().MutableFields().delay[3] = 96;

    Select(3);
    // 8 is 1 << 3, the bit of the new channel by itself.
    EXPECT_EQ(Model().GetLinkMask(), 8u);
    EXPECT_EQ(Model().GetSelectedChannel(), 3);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        EXPECT_EQ(Kit().GetButtonState(Panel().FirstChannelButton + c), c == 3 ? 1 : 0);
        EXPECT_EQ(Kit().GetButtonState(Panel().FirstLinkButton + c), c == 3 ? 1 : 0);
    }
    EXPECT_EQ(Readout(Panel().Volume.VolumeReadout), "-7");
    EXPECT_EQ(Value(Panel().Delay.DelaySlider), 96);
    // 48 delay steps make a millisecond, so 96 / 48 reads 2.00.
    EXPECT_EQ(Readout(Panel().Delay.MillisecondReadout), "2.00");
}

// Checks the slider position and the readout separately, since they part company below the track's
// end: the position stops at 30 while the readout goes on telling the stored gain.
TEST_F(MainPanelRefreshTest, TheVolumeKnobFollowsTheStepTableAndStaysOnItsTrack)
{
    Connect("KV20");
    // In the upper part the position is 5 minus the gain: 5 dB is at 0, -9 dB at 14, -11 dB at 16.
    // Further down the steps are coarser, so -29 dB is at 25 and not at 34. Gains of 5 and 0 are
    // expected with a trailing blank in the readout.
    const struct {
        int gainDb;
        int position;
        const char* readout;
    } cases[] = {
        {5, 0, "5 "},    {0, 5, "0 "},     {-9, 14, "-9"},   {-10, 15, "-10"}, {-11, 16, "-11"},
        {-29, 25, "-29"}, {-60, 30, "-60"}, {-66, 30, "-66"}, // beyond the track's end: at its bottom
        {-78, 30, "-78"}, {-80, 30, "-80"},                  // below every entry: never at the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gainDb);
        // The refresh shows the selected channel, so the gain has to go into that channel's entry.
        Model().MutableFields().gain[std::size_t(Model().GetSelectedChannel())] = c.gainDb;
        Panel().RefreshMainPanel();
        EXPECT_EQ(Value(Panel().Volume.VolumeSlider), c.position);
        EXPECT_EQ(Readout(Panel().Volume.VolumeReadout), c.readout);
    }
    // The conversion itself is not limited to the track: -66 dB gives 31 and -80 dB gives 33,
    // although the slider above stands at 30 for both. Code that uses this result as a position
    // must allow for values past the end.
    EXPECT_EQ(Panel().VolumeDbToSlider(-66), 31);
    EXPECT_EQ(Panel().VolumeDbToSlider(-80), 33) << "a gain below the table goes to its lowest entry";
    EXPECT_EQ(Panel().Volume.VolumeTable[20], -20);
}

// The tested channel and a linked one get the same gains, so a band zeroed on the wrong channel
// shows up as a change from -3 to 0.
TEST_F(MainPanelRefreshTest, TheBandsAChannelHasAreEnabledAndTheOthersZeroedOnThatChannelOnly)
{
    const struct {
        const char* model;
        int channel;
        bool subwoofer;
        const char* expect; // 30 characters, '+' enabled, '-' off
    } cases[] = {
        {"KV20", 5, false, "+++++++++++++++---------------"},  // family 0, one block
        {"ORVEL", 6, false, "+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-"}, // family 1, one block: even bands
        {"ORVEL", 0, false, "++++++++++++++++++++++++++++++"}, // a second block: all 30
        {"ORVEL", 0, true, "++++++++++++------------------"},  // subwoofer: bands 0 to 11
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " channel " + std::to_string(c.channel));
        Connect(c.model);
        // A channel different from the tested one: 1 when channel 0 is tested, otherwise 0.
        const int other = c.channel == 0 ? 1 : 0;
        for (int b = 0; b < 30; ++b) {
            // The equaliser arrays hold nine entries per band, one per channel slot, so band 2 of
            // channel 5 is at 2 * 9 + 5 = 23.
            Model().MutableFields().eqGain[std::size_t(b * 9 + c.channel)] = -3;
            Model().MutableFields().eqGain[std::size_t(b * 9 + other)] = -3;
        }
        // The subwoofer flag decides which bands the channel has, so it is set before the
        // selection refreshes the panel.
        Model().SetSubwooferChannel(c.channel, c.subwoofer ? 1 : 0);
        Select(c.channel);
        // The selection dropped the other links, so the link is made after it. The refresh that
        // follows then runs with both channels linked, the state in which zeroing through the
        // links would also hit the other channel.
        Kit().SetButtonState(Panel().FirstLinkButton + other, 1);
        Panel().LinkButtonAction(Panel().FirstLinkButton + other);
        Panel().RefreshMainPanel();
        std::string shown;
        for (int b = 0; b < 30; ++b) {
            const bool on = Kit().Slider(Panel().Equaliser.FirstBandSlider + b).Disabled == 0;
            shown += on ? '+' : '-';
            // A band slider stands at 6 minus the gain, so the kept -3 dB is at 9 and a zeroed
            // band at 6.
            EXPECT_EQ(Value(Panel().Equaliser.FirstBandSlider + b), on ? 9 : 6) << "band " << b;
            EXPECT_EQ(Model().GetEqBandGain(b, c.channel), on ? -3 : 0) << "band " << b;
            EXPECT_EQ(Model().GetEqBandGain(b, other), -3) << "the linked channel's band " << b << " changed";
        }
        // Compared as one string after the loop, so that a failure prints the whole pattern of
        // enabled bands.
        EXPECT_EQ(shown, c.expect);
    }
}

TEST_F(MainPanelRefreshTest, TschebycheffLimitsTheHighPassFrequencyAndLowersAndSendsAStoredOneAbove)
{
    Connect("TARN"); // crossover resolution 2
    // The limit of 106 expected below belongs to this resolution; with another one the numbers
    // would not apply.
    ASSERT_EQ(Description().GetCrossoverResolution(), 2);
    const int ch = Model().GetSelectedChannel();
    Model().SetHighpassHz(ch, 0);
    Model().SetHighpassType(ch, 3);
    Model().SetHighpassSlope(ch, -3);
    // 110 lies above the limit for this type and slope, so the readouts have something to lower.
    Model().SetHighpassFrequency(ch, 110);
    // Drops whatever the setters sent, so that the words found at the end come from
    // ShowHighPassReadouts.
    TakeReceivedWrites();
    Panel().ShowHighPassReadouts();
    EXPECT_EQ(Kit().GetSliderMax(Panel().Crossovers.HighPassFreqSlider), 106);
    // Showing the readouts also writes to the model: the stored frequency is lowered together with
    // the slider, not merely displayed lower.
    EXPECT_EQ(Model().GetHighpassFrequency(ch), 106);
    EXPECT_EQ(Value(Panel().Crossovers.HighPassFreqSlider), 106);
    EXPECT_FALSE(TakeReceivedWrites().empty()) << "the lowered frequency was not sent";
}

TEST_F(MainPanelRefreshTest, LinkwitzLowersAStoredSlopeBeyondItsRangeBeforeTheTypeIsSent)
{
    // The slope is the one expected after lowering. From -5, ORVEL ends at -3, which reads -36,
    // and KV20 at -2, which reads -24.
    const struct {
        const char* model;
        int slope;
    } cases[] = {{"ORVEL", -3}, {"KV20", -2}}; // with and without a third stage
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Connect(c.model);
        const int ch = Model().GetSelectedChannel();
        // -5 is beyond the range of both models, so ApplyHighPassType has to change it in either
        // case.
        Model().SetHighpassSlope(ch, -5);
        Model().SetHighpassType(ch, 4);
        Panel().ApplyHighPassType();
        EXPECT_EQ(Model().GetHighpassSlope(ch), c.slope);
        EXPECT_EQ(Model().GetHighpassExtra(ch), 12);
        // The slope is stored as a negative number but the slider counts upwards, hence the
        // changed sign.
        EXPECT_EQ(Value(Panel().Crossovers.HighPassSlopeSlider), -c.slope);
        EXPECT_EQ(Readout(Panel().Crossovers.HighPassSlopeReadout), QString::number(c.slope * 12));
        EXPECT_EQ(Readout(Panel().Crossovers.HighPassTypeReadout), "Linkwitz");
    }
}

// The milliseconds shown are the gap to the largest delay, while the centimetres follow the
// channel's own value. With 96 as the largest, channel 1 with 48 shows (96 - 48) / 48 = 1.00 ms
// and 34.0 cm; channel 2, the largest, shows 0.00 ms and 68.0 cm.
TEST_F(MainPanelRefreshTest, DistanceModeShowsWhatTheProcessorDelaysEachChannel)
{
    Connect("KV62"); // four channels
    const int delays[] = {0, 48, 96, 0};
    for (int c = 0; c < 4; ++c)
        Model().MutableFields().delay[std::size_t(c)] = delays[c];
    Model().SetDelayMode(1);
    const struct {
        int channel;
        const char* ms;
        const char* cm;
        const char* inch;
    } cases[] = {{0, "2.00", "0.0", "0.0"}, {1, "1.00", "34.0", "13.9"}, {2, "0.00", "68.0", "27.8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        Select(c.channel);
        EXPECT_EQ(Readout(Panel().Delay.MillisecondReadout), c.ms);
        EXPECT_EQ(Readout(Panel().Delay.CentimetreReadout), c.cm);
        EXPECT_EQ(Readout(Panel().Delay.SecondDistanceReadout), c.inch);
        // Both buttons are checked, because the two modes exclude each other on the panel.
        EXPECT_EQ(Kit().GetButtonState(Panel().Delay.DistanceButton), 1);
        EXPECT_EQ(Kit().GetButtonState(Panel().Delay.DelayButton), 0);
    }
}

TEST_F(MainPanelRefreshTest, ASubwooferWithVariablePhaseStepsItsPhaseIn22AndAHalfDegrees)
{
    Connect("ORVEL");
    // Stays -1 if no channel qualifies. The loop ends at the first match, and the assertion keeps
    // a negative index out of the field access below.
    int channel = -1;
    for (int c = 0; c < Model().LoopChannelCount() && channel < 0; ++c)
        if (Description().HasVariablePhase(c))
            channel = c;
    ASSERT_GE(channel, 0) << "the sample has no channel with a variable phase";
    Model().SetSubwooferChannel(channel, 1);
    Model().MutableFields().phase[std::size_t(channel)] = 3;
    Select(channel);
    EXPECT_EQ(Kit().GetSliderMax(Panel().Delay.PhaseSlider), 16);
    EXPECT_EQ(Value(Panel().Delay.PhaseSlider), 3);
    // Step 3 times 22.5 degrees is 67.5; the top step, 16, would be 360.
    EXPECT_EQ(Readout(Panel().Delay.PhaseReadout), "67.5");
    // Moving to another channel must take the range back to the two positions of an ordinary
    // phase.
    Select(channel == 0 ? 1 : 0);
    EXPECT_EQ(Kit().GetSliderMax(Panel().Delay.PhaseSlider), 1);
}

// The fine section follows the keyboard selection on a timer, so the test looks both before and
// after the time has passed.
TEST_F(MainPanelRefreshTest, TheFineSectionFollowsTheKeyboardSelectedBandWithin100Ms)
{
    Connect("TARN");
    const int ch = Model().GetSelectedChannel();
    // Band 7 gets values that can be recognised in the fine section: -4 dB puts the gain slider at
    // 6 + 4 = 10, and a stored Q of 25 reads 2.5 because Q is kept in tenths.
    Model().MutableFields().eqGain[std::size_t(7 * 9 + ch)] = -4;
    Model().MutableFields().eqQ[std::size_t(7 * 9 + ch)] = 25;
    Panel().RefreshMainPanel();
    Kit().MoveKeyboardSelection(Panel().Equaliser.FirstBandSlider + 7);
    // Moving the selection alone changes nothing yet; the first band is still the followed one.
    EXPECT_EQ(Panel().Equaliser.FollowedBandSlider, Panel().Equaliser.FirstBandSlider);
    Advance(100);
    EXPECT_EQ(Panel().Equaliser.FollowedBandSlider, Panel().Equaliser.FirstBandSlider + 7);
    EXPECT_EQ(Readout(Panel().Equaliser.FineGainReadout), "-4");
    EXPECT_EQ(Value(Panel().Equaliser.FineGainSlider), 10);
    EXPECT_EQ(Readout(Panel().Equaliser.FineQReadout), "2.5");
    EXPECT_EQ(Value(Panel().Equaliser.FineQSlider), 25);
}

TEST_F(MainPanelRefreshTest, AChannelCaptionLosesItsLeadingBlanksAndChannelsWithoutAButtonAreLeftAlone)
{
    Connect("KV62");
    // Blanks are removed at the front only: the one after the L has to survive.
    Panel().SetChannelButtonCaption(2, "   Tweeter L ");
    EXPECT_EQ(Kit().Button(Panel().FirstChannelButton + 2).CaptionLabel->Caption(), "Tweeter L ");
    // Serves as a witness: a channel number added to the first button's index without a range
    // check could name a button of another kind.
    const QString linkBefore = Kit().Button(Panel().FirstLinkButton).Caption;
    for (int channel : {5, 7, 8, 40, -1})
        Panel().SetChannelButtonCaption(channel, "Nowhere"); // no button there: nothing happens
    EXPECT_EQ(Kit().Button(Panel().FirstLinkButton).Caption, linkBefore);
}

// A setting file whose values lie outside the sliders' ranges: each knob stands at its
// range's end, the readouts tell the stored values, and the refresh sends nothing.
TEST_F(MainPanelRefreshTest, ValuesFromAFileOutsideTheSliderRangesAreShownClampedAndNothingIsSent)
{
    // This model's channel 0 has all 30 bands, which the comparison with the loaded fields relies
    // on.
    Connect("ORVEL");
    Select(0); // a channel with both equaliser blocks: no band is zeroed by the refresh
    settingmodel::SettingFields& f = Model().MutableFields();
    f.gain[0] = -90;
    f.delay[0] = 30000;
    f.eqGain[0] = 12;
    // Index 9 is band 1 of channel 0, so one band lies above the slider's range and its neighbour
    // below it.
    f.eqGain[9] = -40;
    f.highpass.hz[0] = 0;
    f.highpass.type[0] = 1;
    f.highpass.slope[0] = -20;
    f.highpass.frequency[0] = 5000;
    f.lowpass.type[0] = 5;
    f.lowpass.q[0] = 90;
    const std::filesystem::path file = dir.Path() / "wild.vqp";
    {
        // The file is made by the real encoder from the changed model, so its format is right and
        // the values alone are unusual.
        const std::vector<uint8_t> bytes = settingmodel::EncodeSetting(program->SettingTarget());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is loaded.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Clears the values set above, so that what is shown later can have come from the file alone.
    Model().ResetSettingModel();
    // Emptied before the load, so the check for no writes covers the load as well as the refresh.
    TakeReceivedWrites();
    ASSERT_TRUE(settingmodel::LoadSettingFile(program->SettingTarget(), file).Loaded());
    // A copy, taken before the refresh, to compare the model with afterwards.
    const settingmodel::SettingFields loaded = Model().Fields();

    Panel().RefreshMainPanel();
    // Gives timed work, such as the fine section's follow, a chance to run and send something
    // before the writes are read.
    Advance(200);
    const auto sent = TakeReceivedWrites();
    EXPECT_TRUE(sent.empty()) << "the refresh sent:" << Describe(sent);
    EXPECT_TRUE(Model().Fields() == loaded) << "the refresh changed the loaded setting";

    const struct {
        const char* what;
        int slider;
    } sliders[] = {{"volume", Panel().Volume.VolumeSlider},          {"delay", Panel().Delay.DelaySlider},
                   {"band 0", Panel().Equaliser.FirstBandSlider},        {"band 1", Panel().Equaliser.FirstBandSlider + 1},
                   {"HP slope", Panel().Crossovers.HighPassSlopeSlider},  {"HP frequency", Panel().Crossovers.HighPassFreqSlider},
                   {"LP Q", Panel().Crossovers.LowPassQSlider},           {"fine gain", Panel().Equaliser.FineGainSlider}};
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.what);
        const panels::stSliderDef& slider = Kit().Slider(s.slider);
        EXPECT_GE(slider.Value, slider.Min);
        EXPECT_LE(slider.Value, slider.Max);
        // The knob's own length is taken off the track: a 100 pixel track with a 10 pixel knob
        // leaves offsets 0 to 90. Checking the pixels as well as the value catches a knob drawn
        // off its track although the value is in range.
        const int travel = slider.Vertical ? slider.TrackHeight - slider.KnobHeight : slider.TrackWidth - slider.KnobWidth;
        const int offset = slider.Vertical ? slider.Knob->Top() - slider.TrackTop : slider.Knob->Left() - slider.TrackLeft;
        EXPECT_GE(offset, 0) << "the knob left its track";
        EXPECT_LE(offset, travel) << "the knob left its track";
    }
    EXPECT_EQ(Value(Panel().Volume.VolumeSlider), 30) << "a gain below the range is shown at the bottom, never the top";
    EXPECT_EQ(Readout(Panel().Volume.VolumeReadout), QString::number(loaded.gain[0]));
}

// The EQ Fine Setting button's two commands cover bands 0 to 12 on a subwoofer channel
// (one more than it shows) and every band otherwise; No changes nothing.
TEST_F(MainPanelRefreshTest, TheFineSettingCommandsAskFirstAndCoverTheirBands)
{
    // The last band is inclusive: 29 means all 30 bands, 12 means the first 13.
    const struct {
        bool subwoofer;
        int last;
    } cases[] = {{false, 29}, {true, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subwoofer ? "subwoofer" : "ordinary channel");
        Connect("ORVEL");
        const int ch = 0;
        Model().SetSubwooferChannel(ch, c.subwoofer ? 1 : 0);
        Select(ch);
        // Filled after the selection, because selecting a channel zeroes the bands it does not
        // have, and the uncovered ones must still hold -5 at the end.
        for (int b = 0; b < 30; ++b) {
            Model().MutableFields().eqGain[std::size_t(b * 9 + ch)] = -5;
            Model().MutableFields().eqFrequencyIndex[std::size_t(b * 9 + ch)] = 100;
        }
        const settingmodel::SettingFields before = Model().Fields();

        // The expected box and its answer are registered before the call, since the call itself
        // opens the box.
        dialogs.ExpectBox("Are you sure to set the EQ to flat ?", "Info", vcl::MB_YESNO, vcl::IDNO);
        Panel().SetEqFlat(Panel().Equaliser.FineEqButton);
        dialogs.ExpectBox("All frequency bands will be set to their default value! Are you sure?", "Info",
                          vcl::MB_YESNO, vcl::IDNO);
        Panel().ResetEqFrequencies(Panel().Equaliser.FineEqButton);
        EXPECT_TRUE(Model().Fields() == before) << "No changed the setting";

        dialogs.ExpectBox("Are you sure to set the EQ to flat ?", "Info", vcl::MB_YESNO, vcl::IDYES);
        Panel().SetEqFlat(Panel().Equaliser.FineEqButton);
        dialogs.ExpectBox("All frequency bands will be set to their default value! Are you sure?", "Info",
                          vcl::MB_YESNO, vcl::IDYES);
        Panel().ResetEqFrequencies(Panel().Equaliser.FineEqButton);
        for (int b = 0; b < 30; ++b) {
            SCOPED_TRACE("band " + std::to_string(b));
            const bool covered = b <= c.last;
            EXPECT_EQ(Model().GetEqBandGain(b, ch), covered ? 0 : -5);
            // The default index is b * 255 / 30 in whole numbers: band 1 gives 8, band 12 gives
            // 102 and band 29 gives 246. No band gives 100, so an untouched band cannot pass for a
            // reset one.
            EXPECT_EQ(Model().GetEqBandFrequencyIndex(b, ch), covered ? b * 255 / 30 : 100);
        }
    }
}

// Coming back to the panel brings it into line with the model, except once after a
// slot load or a Store asked for the next activation to be skipped.
TEST_F(MainPanelRefreshTest, ActivationRefreshesThePanelUnlessOneActivationWasSuppressed)
{
    Connect("KV20");
    const int ch = Model().GetSelectedChannel();
    // Written behind the panel's back, so the readout keeps its old text until something refreshes
    // it.
    Model().MutableFields().gain[std::size_t(ch)] = -20;
    Panel().SuppressNextActivationRefresh();
    Panel().FormActivate(&Panel());
    EXPECT_NE(Readout(Panel().Volume.VolumeReadout), "-20") << "the suppressed activation refreshed";
    // The same call again, now without suppression: one request covers one activation and is then
    // used up.
    Panel().FormActivate(&Panel());
    EXPECT_EQ(Readout(Panel().Volume.VolumeReadout), "-20") << "the next activation did not refresh";
}

} // namespace
