// The keyboard-selected slider: '+' and '-', the panels' arrow keys, moving the
// selection, and what disabling does to it.
#include "KitFixture.h"

namespace {

using namespace kittest;
using vcl::testing::Press;
using vcl::testing::Release;

// On a vertical slider the value grows downwards, so '+' moves the knob up and lowers the value,
// and '-' raises it.
struct KeyStep {
    const char* name;
    bool vertical;
    int value;
    char key;
    int expected;
    friend void PrintTo(const KeyStep& c, std::ostream* os) { *os << c.name; }
};

class KeyStepping : public KitFixture, public ::testing::WithParamInterface<KeyStep> {};

TEST_P(KeyStepping, PlusAndMinusStepTheSelectedSliderAndAlwaysCallTheAction)
{
    const KeyStep c = GetParam();
    const int i = c.vertical ? BandSlider(c.value) : FrequencySlider(c.value);
    QWidget& knob = kit.Slider(i).Knob->Widget();
    // A press and release on the knob without a move selects the slider for the keyboard. It
    // neither changes the value nor calls the action, so the single log entry checked below comes
    // from the key.
    Press(knob, {2, 2});
    Release(knob, {2, 2});
    TypeChar(c.key);
    EXPECT_EQ(kit.GetSliderValue(i), c.expected) << "value after '" << c.key << "' from " << c.value;
    EXPECT_EQ(log.size(), 1u) << "the key must call the action once, also at a limit";
}

// The limits are 0 to 480 for the horizontal slider and 0 to 21 for the vertical one. At a limit
// the value is held: 480 stays 480 after '+', and a vertical 0 stays 0, yet the action is still
// called.
INSTANTIATE_TEST_SUITE_P(Cases, KeyStepping,
                         ::testing::Values(KeyStep{"HorizontalPlusRaises", false, 100, '+', 101},
                                           KeyStep{"HorizontalMinusLowers", false, 100, '-', 99},
                                           KeyStep{"HorizontalPlusAtMaximum", false, 480, '+', 480},
                                           KeyStep{"VerticalPlusMovesKnobUp", true, 10, '+', 9},
                                           KeyStep{"VerticalMinusMovesKnobDown", true, 10, '-', 11},
                                           KeyStep{"VerticalPlusAtMinimum", true, 0, '+', 0},
                                           KeyStep{"VerticalMinusAtMaximum", true, 21, '-', 21}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct ArrowStep {
    const char* name;
    bool vertical;
    vcl::WORD key;
    // What StepSelectedSliderByArrow returns: false means the arrow points across the slider, so
    // neither the value nor the action is touched.
    bool handled;
    int expected; // from 10
    friend void PrintTo(const ArrowStep& c, std::ostream* os) { *os << c.name; }
};

class ArrowStepping : public KitFixture, public ::testing::WithParamInterface<ArrowStep> {};

// Left and Up lower the value by one, Right and Down raise it, each only on a slider that lies in
// that direction. From 10 this gives 9 or 11.
TEST_P(ArrowStepping, ArrowsAlongTheSliderStepIt)
{
    const ArrowStep c = GetParam();
    const int i = c.vertical ? BandSlider(10) : FrequencySlider(10);
    // Selects the slider without the mouse. This must not call the action, as the ignored arrows
    // expect an empty log.
    kit.MoveKeyboardSelection(i);
    EXPECT_EQ(kit.StepSelectedSliderByArrow(c.key), c.handled);
    EXPECT_EQ(kit.GetSliderValue(i), c.expected);
    EXPECT_EQ(log.size(), c.handled ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowStepping,
                         ::testing::Values(ArrowStep{"HorizontalLeft", false, vcl::VK_LEFT, true, 9},
                                           ArrowStep{"HorizontalRight", false, vcl::VK_RIGHT, true, 11},
                                           ArrowStep{"HorizontalUpIgnored", false, vcl::VK_UP, false, 10},
                                           ArrowStep{"VerticalUp", true, vcl::VK_UP, true, 9},
                                           ArrowStep{"VerticalDown", true, vcl::VK_DOWN, true, 11},
                                           ArrowStep{"VerticalLeftIgnored", true, vcl::VK_LEFT, false, 10}),
                         [](const auto& tested) { return std::string(tested.param.name); });

class Keys : public KitFixture {};

TEST_F(Keys, WithoutASelectedSliderKeysDoNothing)
{
    // Creating a slider does not select it, so neither the character nor the arrow has a target.
    const int i = FrequencySlider(10);
    TypeChar('+');
    EXPECT_FALSE(kit.StepSelectedSliderByArrow(vcl::VK_RIGHT));
    EXPECT_EQ(kit.GetSliderValue(i), 10);
    EXPECT_TRUE(log.empty());
}

TEST_F(Keys, OtherCharactersDoNothing)
{
    const int i = FrequencySlider(10);
    kit.MoveKeyboardSelection(i);
    TypeChar('a');
    // On a US keyboard '=' is the '+' key without Shift, and it must not count as a plus.
    TypeChar('=');
    EXPECT_EQ(kit.GetSliderValue(i), 10);
    EXPECT_TRUE(log.empty());
}

TEST_F(Keys, DisablingTheSelectedSliderDropsTheSelection)
{
    const int i = BandSlider(10);
    Press(kit.Slider(i).Knob->Widget(), {2, 2});
    Release(kit.Slider(i).Knob->Widget(), {2, 2});
    // Disabling takes the selection away together with the Active mark, so later keys find no
    // slider to step.
    kit.DisableSlider(i);
    EXPECT_EQ(kit.KeyboardSelectedSlider(), panels::NoWidget);
    EXPECT_EQ(kit.Slider(i).Active, 0);
    TypeChar('+');
    TypeChar('-');
    EXPECT_EQ(kit.GetSliderValue(i), 10);
    EXPECT_TRUE(log.empty()) << "a key reached the disabled slider";
}

TEST_F(Keys, DisablingAnotherSliderKeepsTheSelection)
{
    const int a = BandSlider(10);
    const int b = BandSlider(10);
    kit.MoveKeyboardSelection(a);
    // Only the slider that holds the selection loses it when disabled; b never had it.
    kit.DisableSlider(b);
    EXPECT_EQ(kit.KeyboardSelectedSlider(), a);
}

TEST_F(Keys, MovingTheSelectionSwapsTheKnobPicturesAlsoOntoADisabledSlider)
{
    const int a = BandSlider(3);
    const int b = BandSlider(4);
    // The order matters: disabling a selected slider would drop the selection, so b is disabled
    // first and selected afterwards.
    kit.DisableSlider(b);
    kit.MoveKeyboardSelection(a);
    // The move gives a its normal knob picture and b the active one, in place of the picture for a
    // disabled slider. Both values stay at 3 and 4.
    kit.MoveKeyboardSelection(b);
    EXPECT_EQ(KnobPictureName(a), "SliderVertical");
    EXPECT_EQ(kit.Slider(a).Active, 0);
    EXPECT_EQ(KnobPictureName(b), "SliderVerticalActive");
    EXPECT_EQ(kit.Slider(b).Active, 1);
    EXPECT_EQ(kit.GetSliderValue(a), 3);
    EXPECT_EQ(kit.GetSliderValue(b), 4);
    // Being disabled does not shield b from the keys once it is selected: '-' on a vertical slider
    // takes it from 4 to 5.
    TypeChar('-');
    EXPECT_EQ(kit.GetSliderValue(b), 5) << "the keys step a disabled slider the arrows moved onto";
}

} // namespace
