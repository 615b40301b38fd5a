// The main panel's channel, filter, equaliser, delay and phase controls against the
// in-process processor: each control, worked with the mouse, stores what the setting
// model's setter stores and sends the processor exactly the words that setter gives,
// to every linked channel's addresses (read back from the frames the processor got).
#include "MainPanelTestFixture.h"

#include "platform/vcl/testing/GuiTest.h"
#include "settingmodel/testing/RecordingDspSink.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace {

using mainpaneltest::MainPanelTest;
using testsupport::ReceivedWrite;
namespace sm = settingmodel;

// The words of the setting model's writes, as the processor receives them.
std::vector<ReceivedWrite> AsReceived(const std::vector<sm::RecordedDspWrite>& writes)
{
    std::vector<ReceivedWrite> received;
    for (const sm::RecordedDspWrite& write : writes)
        received.push_back({false, write.chip, write.address, testsupport::WordsOf(write.bytes, 0, write.bytes.size())});
    return received;
}

class MainPanelControlsTest : public MainPanelTest {
public:
    // A model of its own over the program's description and a copy of the program's
    // setting: what a setter of the model sends from the state the panel is in now.
    class Reference {
    public:
        explicit Reference(MainPanelControlsTest& test)
            : model_(test.program->Session().Description(), sink_)
        {
            model_.SetFirmwareFileName(test.Model().FirmwareFileName());
            model_.MutableFields() = test.Model().Fields();
        }
        sm::SettingModel& Model() { return model_; }
        std::vector<ReceivedWrite> Sent() const { return AsReceived(sink_.writes); }

    private:
        sm::RecordingDspSink sink_;
        sm::SettingModel model_;
    };

    // Selects the channel with its button and links the others given, then forgets
    // what that sent.
    void SelectAndLink(int channel, std::initializer_list<int> linked)
    {
        ClickButton(Panel().FirstChannelButton + channel);
        for (int c : linked)
            ClickButton(Panel().FirstLinkButton + c);
        TakeReceivedWrites();
    }

    void ClickButton(int button)
    {
        const vcl::TImage& image = *Kit().Button(button).Image;
        vcl::testing::Press(const_cast<vcl::TImage&>(image), {image.Width() / 2, image.Height() / 2});
        Advance(100);
        vcl::testing::Release(const_cast<vcl::TImage&>(image), {image.Width() / 2, image.Height() / 2});
    }

    // The first track offset (from its start) at which the kit's drag gives the value or
    // more: on a long range not every value has a pixel of its own.
    static int OffsetFor(const panels::stSliderDef& slider, int value)
    {
        const int travel = slider.Vertical ? slider.TrackHeight - slider.KnobHeight
                                           : slider.TrackWidth - slider.KnobWidth;
        for (int offset = 0; offset <= travel; ++offset) {
            const float v = float(slider.Min) + float(slider.Max - slider.Min) * (float(offset) / float(travel));
            if (int(std::trunc(v)) >= value)
                return offset;
        }
        ADD_FAILURE() << "no place on the track gives " << value;
        return 0;
    }

    // Presses on the slider's track and drags it through the values given, one move each.
    void Drag(int slider, std::initializer_list<int> values)
    {
        const panels::stSliderDef& s = Kit().Slider(slider);
        auto& track = static_cast<QWidget&>(*s.Track);
        auto at = [&](int offset) { return s.Vertical ? QPoint(s.TrackWidth / 2, offset) : QPoint(offset, s.TrackHeight / 2); };
        vcl::testing::Press(track, at(0));
        QPoint last = at(0);
        for (int value : values) {
            last = at(OffsetFor(s, value));
            vcl::testing::Move(track, last, Qt::LeftButton);
        }
        vcl::testing::Release(track, last);
        EXPECT_NEAR(Kit().GetSliderValue(slider), *(values.end() - 1), 2) << "the drag did not reach the value";
        reached = Kit().GetSliderValue(slider);
    }

    // The value the last drag ended at.
    int reached = 0;
};

struct ControlCase {
    const char* what;
    const char* model;
    // Works the control on the panel.
    std::function<void(MainPanelControlsTest&)> work;
    // The setter calls the control stands for, on the reference model, given the value
    // the control ended at.
    std::function<void(sm::SettingModel&, int)> expected;
};

TEST_F(MainPanelControlsTest, EachControlSendsTheWordsOfItsSetterToTheSelectedAndLinkedChannels)
{
    using T = MainPanelControlsTest;
    const ControlCase cases[] = {
        {"high-pass frequency", "KV20", [](T& t) { t.Drag(t.Panel().Crossovers.HighPassFreqSlider, {100}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kHighpassFrequencyParam, v); }},
        {"high-pass slope", "KV20", [](T& t) { t.Drag(t.Panel().Crossovers.HighPassSlopeSlider, {2}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kHighpassSlopeParam, -2); }},
        {"low-pass frequency", "ORVEL", [](T& t) { t.Drag(t.Panel().Crossovers.LowPassFreqSlider, {150}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kLowpassFrequencyParam, v); }},
        {"low-pass slope", "ORVEL", [](T& t) { t.Drag(t.Panel().Crossovers.LowPassSlopeSlider, {4}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kLowpassSlopeParam, -4); }},
        {"high-pass type Linkwitz", "KV20", [](T& t) { t.Drag(t.Panel().Crossovers.HighPassTypeSlider, {4}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) {
             m.SetHighpassType(m.GetSelectedChannel(), 4);
             m.SetHighpassExtra(m.GetSelectedChannel(), 12);
             m.SetCrossoverParamLinked(sm::kHighpassTypeParam, 4);
         }},
        {"low-pass type self define", "ORVEL", [](T& t) { t.Drag(t.Panel().Crossovers.LowPassTypeSlider, {5}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) {
             m.SetLowpassType(m.GetSelectedChannel(), 5);
             m.SetLowpassExtra(m.GetSelectedChannel(), 0);
             m.SetCrossoverParamLinked(sm::kLowpassTypeParam, 5);
         }},
        {"master volume to position 20", "KV20", [](T& t) { t.Drag(t.Panel().Volume.VolumeSlider, {20}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetChannelGainLinked(-20); }},
        {"equaliser band 3", "ORVEL", [](T& t) { t.Drag(t.Panel().Equaliser.FirstBandSlider + 3, {2}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetEqBandGainLinked(3, 4); }},
        {"parametric gain", "KV20", [](T& t) { t.Drag(t.Panel().Equaliser.FineGainSlider, {10}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kParametricGainParam, -10); }},
        {"parametric frequency", "KV20", [](T& t) { t.Drag(t.Panel().Equaliser.FineFreqSlider, {90}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kParametricFrequencyParam, v); }},
        {"parametric Q", "KV20", [](T& t) { t.Drag(t.Panel().Equaliser.FineQSlider, {40}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kParametricQParam, v); }},
        {"fine gain on band 0", "ORVEL", [](T& t) { t.Drag(t.Panel().Equaliser.FineGainSlider, {1}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetEqBandGainLinked(0, 5); }},
        {"fine frequency on band 0", "ORVEL", [](T& t) { t.Drag(t.Panel().Equaliser.FineFreqSlider, {200}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) {
             m.SetEqBandFrequencyLinked(0, v);
             m.SetEqBandGainLinked(0, m.GetEqBandGain(0, m.GetSelectedChannel()));
         }},
        {"fine Q on band 0", "ORVEL", [](T& t) { t.Drag(t.Panel().Equaliser.FineQSlider, {80}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) {
             m.SetEqBandQLinked(0, v);
             m.SetEqBandGainLinked(0, m.GetEqBandGain(0, m.GetSelectedChannel()));
         }},
        {"delay, the selected channel only", "KV20", [](T& t) { t.Drag(t.Panel().Delay.DelaySlider, {100}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetDelay(v, m.GetSelectedChannel()); }},
        {"phase", "KV20", [](T& t) { t.Drag(t.Panel().Delay.PhaseSlider, {1}); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetPhaseLinked(1, m.GetSelectedChannel()); }},
        {"high-pass bypass", "KV20", [](T& t) { t.ClickButton(t.Panel().Crossovers.HighPassBypassButton); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kHighpassBypassParam, 1); }},
        {"low-pass bypass", "ORVEL", [](T& t) { t.ClickButton(t.Panel().Crossovers.LowPassBypassButton); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetCrossoverParamLinked(sm::kLowpassBypassParam, 1); }},
        {"equaliser bypass", "ORVEL", [](T& t) { t.ClickButton(t.Panel().EqBypassButton); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetEqBypass(1); }},
        {"mute", "KV20", [](T& t) { t.ClickButton(t.Panel().MuteButton); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetMuteLinked(1); }},
        {"channel button 3: only channel 3 linked, its crossovers sent again", "ORVEL",
         [](T& t) { t.ClickButton(t.Panel().FirstChannelButton + 3); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) {
             m.SetLinkMask(1u << 3);
             m.SetSelectedChannel(3);
             auto extra = [](int type) { return type == 4 ? 12 : type == 5 ? 0 : 6; };
             m.SetLowpassExtra(3, extra(m.GetLowpassType(3)));
             m.SetCrossoverParamLinked(sm::kLowpassTypeParam, m.GetLowpassType(3));
             m.SetHighpassExtra(3, extra(m.GetHighpassType(3)));
             m.SetCrossoverParamLinked(sm::kHighpassTypeParam, m.GetHighpassType(3));
         }},
        {"link button of channel 3: nothing sent", "KV20", [](T& t) { t.ClickButton(t.Panel().FirstLinkButton + 3); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) { m.SetLinkMask(m.GetLinkMask() | 8u); }},
        {"distance mode: every delay sent again in the distance form", "KV20",
         [](T& t) { t.ClickButton(t.Panel().Delay.DistanceButton); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) {
             m.SetDelayMode(1);
             m.SendAllDelays();
         }},
        {"delay mode: every delay sent again, each alone", "KV20",
         [](T& t) { t.ClickButton(t.Panel().Delay.DelayButton); },
         [](sm::SettingModel& m, [[maybe_unused]] int v) {
             m.SetDelayMode(0);
             m.SendAllDelays();
         }},
    };
    std::string connected;
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (connected != c.model) {
            Connect(c.model);
            Panel().Show();
            connected = c.model;
        }
        SelectAndLink(1, {0, 2});
        Reference reference(*this);
        reached = 0;
        c.work(*this);
        c.expected(reference.Model(), reached);
        const std::vector<ReceivedWrite> sent = TakeReceivedWrites();
        EXPECT_EQ(sent, reference.Sent()) << "sent:" << Describe(sent) << "\nthe setting model gives:"
                                          << Describe(reference.Sent());
        EXPECT_TRUE(Model().Fields() == reference.Model().Fields()) << "the panel stored another setting";
        Advance(200); // the curve's repaint, and back to a quiet panel
    }
}

// A drag across the high-pass frequency track with channels 1, 0 and 2 linked: when the
// ring has drained, each linked channel's high-pass stages hold the words the setting
// model gives for the value where the drag stopped, and no other channel's were touched.
TEST_F(MainPanelControlsTest, ACrossoverDragSendsTheModelsWordsToEveryLinkedChannel)
{
    Connect("ORVEL");
    Panel().Show();
    SelectAndLink(1, {0, 2});
    Reference reference(*this);
    Drag(Panel().Crossovers.HighPassFreqSlider, {10, 40, 80, 120, 160, 200, 90});
    reference.Model().SetCrossoverParamLinked(sm::kHighpassFrequencyParam, reached);
    const std::vector<ReceivedWrite> sent = TakeReceivedWrites();

    std::map<std::pair<int, int>, ReceivedWrite> lastAt; // (chip, address) → the last write there
    for (const ReceivedWrite& write : sent)
        lastAt[{write.chip, write.address}] = write;
    const std::vector<ReceivedWrite> expected = reference.Sent();
    ASSERT_FALSE(expected.empty());
    for (const ReceivedWrite& write : expected) {
        SCOPED_TRACE(write.ToString());
        const auto found = lastAt.find({write.chip, write.address});
        ASSERT_NE(found, lastAt.end()) << "nothing reached this address";
        EXPECT_EQ(found->second, write) << "the processor holds other words there";
    }
    for (const auto& [place, write] : lastAt) {
        bool expectedPlace = false;
        for (const ReceivedWrite& e : expected)
            expectedPlace = expectedPlace || (e.chip == place.first && e.address == place.second);
        EXPECT_TRUE(expectedPlace) << "a write outside the linked channels' high-pass: " << write.ToString();
    }
    for (int c : {0, 1, 2})
        EXPECT_EQ(Model().GetHighpassFrequency(c), reached) << "channel " << c;
    EXPECT_NE(Model().GetHighpassFrequency(3), reached);
}

// A linked channel on another frequency scale takes the value of its own slider nearest
// to the frequency dragged on the selected channel. CORVA's Subwoofer 2 keeps its
// crossovers in Hz (high pass 20 to 100, low pass 20 to 300) while Front L steps the
// crossover scale (N = 4): its readout, slider and stored value agree when it is shown.
TEST_F(MainPanelControlsTest, ALinkedChannelOnAnotherScaleTakesTheNearestValueOfItsOwnSlider)
{
    constexpr int kFrontLeft = 0, kSubwoofer2 = 7;
    const struct {
        const char* what;
        bool highPass;
        int value;
        // What the subwoofer stores for the step the drag reached (whole Hz in its range).
        std::function<int32_t(int step)> subwooferStores;
    } cases[] = {
        {"high pass to step 200 (6450 Hz): the subwoofer's 100 Hz end", true, 200, [](int) { return 100; }},
        {"high pass to step 40 (about 63 Hz)", true, 40,
         [](int step) { return int32_t(std::lround(20 * std::pow(2.0, step / 24.0))); }},
        {"low pass to step 100 (357 Hz): the subwoofer's 300 Hz end", false, 100, [](int) { return 300; }},
        {"low pass to step 48 (80 Hz)", false, 48,
         [](int step) { return int32_t(std::lround(20 * std::pow(2.0, step / 24.0))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connect("CORVA");
        Panel().Show();
        // The default setting: Subwoofer 2 on channel 7.
        Model().ResetSettingModel();
        Model().SendAllSettings();
        ASSERT_NE(Model().IsSubwooferChannel(kSubwoofer2), 0);
        SelectAndLink(kSubwoofer2, {}); // shown once: its crossovers are in Hz
        ASSERT_NE(Model().GetHighpassHz(kSubwoofer2), 0);
        ASSERT_EQ(Model().GetHighpassHz(kFrontLeft), 0);
        SelectAndLink(kFrontLeft, {kSubwoofer2});
        const int slider = c.highPass ? Panel().Crossovers.HighPassFreqSlider : Panel().Crossovers.LowPassFreqSlider;
        Drag(slider, {c.value});
        const int32_t stores = c.subwooferStores(reached);
        EXPECT_EQ(c.highPass ? Model().GetHighpassFrequency(kSubwoofer2) : Model().GetLowpassFrequency(kSubwoofer2),
                  stores);

        SelectAndLink(kSubwoofer2, {});
        const int readout = c.highPass ? Panel().Crossovers.HighPassFreqReadout : Panel().Crossovers.LowPassFreqReadout;
        EXPECT_EQ(Kit().PanelLabel(readout).Label->Caption(), QString::number(stores));
        EXPECT_EQ(Kit().GetSliderValue(slider), stores);
        EXPECT_LE(Kit().GetSliderValue(slider), Kit().GetSliderMax(slider));
        EXPECT_EQ(c.highPass ? Model().GetHighpassFrequency(kSubwoofer2) : Model().GetLowpassFrequency(kSubwoofer2),
                  stores)
            << "showing the subwoofer changed its value";
    }
}

} // namespace
