// Picture sliders: where the knob sits for a value, the value a drag gives, the range
// setters, and what a press does to the keyboard selection.
#include "KitFixture.h"

namespace {

using namespace kittest;
using vcl::testing::Move;
using vcl::testing::Press;
using vcl::testing::Release;

// Builds sliders through the fixture, drives them with simulated mouse events or direct setter
// calls, and reads back the stored value, the knob's position and picture, and the log that the
// change actions write to. Two tables cover the two mappings: value to knob offset, and cursor
// offset to value. Both mappings use the travel, which is the track length less the knob length:
// 151 - 18 = 133 for the vertical track and 145 - 18 = 127 for the horizontal one. A drag is a
// press, a move with the left button held and a release, and an empty log shows that a step called
// no action.
class Slider : public KitFixture {};

struct Placement {
    const char* name;
    bool vertical;
    int minimum, maximum, value;
    // Fractions are cut, not rounded: 240 in the range 0 to 480 gives 127 × 0.5 = 63.5, so the
    // knob sits at 63.
    int offset; // knob top (vertical) or left (horizontal) from the track's
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of the struct's raw bytes.
    friend void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }
};

// KitFixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KnobPlacement : public KitFixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(KnobPlacement, KnobSitsAtTheTruncatedShareOfTheTravel)
{
    const Placement c = GetParam();
    const int i = c.vertical ? kit.CreateImageSlider(200, 300, 25, 151, c.minimum, c.maximum, c.value, true, knobV,
                                                     knobVActive, 25, 18, {}, knobVOff)
                             : kit.CreateImageSlider(100, 50, 145, 22, c.minimum, c.maximum, c.value, false, knobH,
                                                     knobHActive, 18, 22, {}, knobHOff);
    const auto& knob = *kit.Slider(i).Knob;
    if (c.vertical) {
        EXPECT_EQ(knob.Top() - 300, c.offset) << "vertical knob top for value " << c.value;
        EXPECT_EQ(knob.Left(), 200) << "a vertical knob does not move sideways";
    } else {
        EXPECT_EQ(knob.Left() - 100, c.offset) << "horizontal knob left for value " << c.value;
        EXPECT_EQ(knob.Top(), 50) << "a horizontal knob does not move up or down";
    }
    // Placing the knob must not pull the value into the range: the case with value 0 in the range
    // 5 to 25 still reads 0, although its knob sits 31 pixels before the track's start.
    EXPECT_EQ(kit.GetSliderValue(i), c.value) << "the initial value is stored unclamped";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnobPlacement,
    ::testing::Values(Placement{"VerticalMinimumAtTop", true, 0, 21, 0, 0},
                      Placement{"VerticalBetween", true, 0, 21, 6, 38}, // trunc(133 × 6 / 21)
                      Placement{"VerticalMaximumAtBottom", true, 0, 21, 21, 133},
                      Placement{"HorizontalMinimumAtLeft", false, 0, 480, 0, 0},
                      Placement{"HorizontalHalf", false, 0, 480, 240, 63},
                      Placement{"HorizontalMaximumAtRight", false, 0, 480, 480, 127},
                      Placement{"BelowMinimumTruncatesTowardsZero", false, 5, 25, 0, -31}, // trunc(127 × −0.25)
                      Placement{"EmptyRangeSitsAtTheStart", false, 7, 7, 7, 0}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct Drag {
    const char* name;
    bool vertical;
    int cursor; // offset from the track's top or left edge
    // The share of the travel is truncated here too: 37 × 21 / 133 = 5.84 gives 5, while 38 gives
    // exactly 6. The two mappings are therefore not exact inverses: value 240 places the knob at
    // offset 63, but a drag to 63 gives 63 × 480 / 127 = 238.
    int value;
    friend void PrintTo(const Drag& c, std::ostream* os) { *os << c.name; }
};

class SliderDrag : public KitFixture, public ::testing::WithParamInterface<Drag> {};

TEST_P(SliderDrag, ValueFollowsTheCursorOffsetClampedToTheRange)
{
    const Drag c = GetParam();
    const int i = c.vertical ? BandSlider(10) : FrequencySlider(100);
    QWidget& track = kit.Slider(i).Track->Widget();
    // The press lands away from the knob's own value, so a slider that jumped to the cursor would
    // be noticed: offset 100 would mean 15 on the vertical track and 377 on the horizontal one.
    const QPoint start = c.vertical ? QPoint(5, 100) : QPoint(100, 5);
    Press(track, start);
    EXPECT_EQ(kit.GetSliderValue(i), c.vertical ? 10 : 100) << "the press alone must not change the value";
    const QPoint to = c.vertical ? QPoint(5, c.cursor) : QPoint(c.cursor, 5);
    Move(track, to, Qt::LeftButton);
    EXPECT_EQ(kit.GetSliderValue(i), c.value) << "value after a move to offset " << c.cursor;
    // The logged text carries the slider's index, so this also checks that the action was told
    // which slider moved.
    EXPECT_EQ(log, std::vector<std::string>{(c.vertical ? "band " : "freq ") + std::to_string(i)})
        << "one move, one change action";
    Release(track, to);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderDrag,
                         ::testing::Values(Drag{"AboveTheTrackGivesMinimum", true, -10, 0},
                                           Drag{"Offset37Gives5", true, 37, 5},
                                           Drag{"Offset38Gives6", true, 38, 6},
                                           Drag{"Offset132Gives20", true, 132, 20},
                                           Drag{"OneKnobBeforeTheEndGivesMaximum", true, 133, 21},
                                           Drag{"PastTheTrackGivesMaximum", true, 200, 21},
                                           Drag{"LeftEdgeGivesMinimum", false, 0, 0},
                                           Drag{"Offset63Gives238", false, 63, 238},
                                           Drag{"Offset127GivesMaximum", false, 127, 480},
                                           Drag{"Offset145GivesMaximum", false, 145, 480}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The second move to offset 38 leaves the value at 6 but must still log an entry, so three moves
// give three entries. The last one, to 133, reaches the maximum 21.
TEST_F(Slider, EveryMoveCallsTheActionAndPlacesTheKnobEvenWhenTheValueStays)
{
    const int i = BandSlider();
    QWidget& knob = kit.Slider(i).Knob->Widget();
    Press(knob, {5, 5});
    // The knob moves under the cursor; positions are taken from the screen, not the knob.
    for (int y : {38, 38, 133}) {
        // The target is fixed on the track, but the event goes to the knob, so the point must be
        // converted again on every pass. With the knob at the top, offset 38 is knob row 38; after
        // that move the knob's top is at 38 and the same target is row 0.
        const QPoint onTrack = kit.Slider(i).Track->ClientToScreen({5, y});
        Move(knob, knob.mapFromGlobal(onTrack), Qt::LeftButton);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"band 0", "band 0", "band 0"}));
    EXPECT_EQ(kit.GetSliderValue(i), 21);
    EXPECT_EQ(kit.Slider(i).Knob->Top(), 300 + 133);
    Release(knob, {5, 5});
    Move(knob, {5, 0}); // no button held: no drag
    EXPECT_EQ(kit.GetSliderValue(i), 21) << "a move after the release changed the value";
    EXPECT_EQ(kit.DraggedSlider(), panels::NoWidget);
    EXPECT_EQ(kit.KeyboardSelectedSlider(), i) << "the release keeps the keyboard selection";
}

// The kit on its own (the form's routing would have ended the press before): a move
// without the left button ends the press as a release would and drags nothing.
TEST_F(Slider, AMoveWithoutTheLeftButtonEndsThePressAndDragsNothing)
{
    const int i = BandSlider();
    QWidget& track = kit.Slider(i).Track->Widget();
    Press(track, {5, 38});
    Move(track, {5, 38}, Qt::LeftButton);
    ASSERT_EQ(kit.GetSliderValue(i), 6);
    // Drops the entry left by the real drag, so that the empty log below speaks for the buttonless
    // move alone.
    log.clear();
    // The cursor is noted at offset 133, where a drag would give 21; a value that stays at 6
    // therefore shows that the move was not taken as one.
    vcl::Application().NoteCursorPos(kit.Slider(i).Track->ClientToScreen({5, 133}));
    kit.DummyMouseMove(kit.Slider(i).Track, vcl::TShiftState{}, 5, 133);
    EXPECT_EQ(kit.GetSliderValue(i), 6);
    EXPECT_TRUE(log.empty()) << "the action was called";
    EXPECT_EQ(kit.MouseState(), panels::MouseUp);
    EXPECT_EQ(kit.DraggedSlider(), panels::NoWidget);
    EXPECT_EQ(kit.KeyboardSelectedSlider(), i) << "as after a release, the keyboard selection stays";
}

// Each setter clamps the stored value at once. Lowering the maximum to 2 pulls 5 down to 2, which
// is now the end of the range, so the knob sits at the full travel of 127.
TEST_F(Slider, RangeSettersClampTheValueAndPlaceTheKnobWithoutAction)
{
    const int i = FrequencySlider(5);
    kit.SetSliderMax(i, 2);
    EXPECT_EQ(kit.GetSliderValue(i), 2);
    EXPECT_EQ(kit.Slider(i).Knob->Left(), 100 + 127) << "the knob did not move to the new maximum";
    // The maximum is still 2 here, so the minimum passes it and the value follows the new minimum.
    // The full range is restored below before SetSliderValue is tried past both ends.
    kit.SetSliderMin(i, 3);
    EXPECT_EQ(kit.GetSliderValue(i), 3);
    kit.SetSliderMin(i, 0);
    kit.SetSliderMax(i, 480);
    kit.SetSliderValue(i, 999);
    EXPECT_EQ(kit.GetSliderValue(i), 480);
    kit.SetSliderValue(i, -4);
    EXPECT_EQ(kit.GetSliderValue(i), 0);
    EXPECT_TRUE(log.empty()) << "a setter called the change action";
}

TEST_F(Slider, APressSelectsTheSliderAndMovesTheActivePicture)
{
    const int a = BandSlider();
    const int b = BandSlider();
    Press(kit.Slider(a).Knob->Widget(), {3, 3});
    Release(kit.Slider(a).Knob->Widget(), {3, 3});
    EXPECT_EQ(KnobPictureName(a), "SliderVerticalActive");
    // Row 140 lies beyond the travel of 133, where a drag would give the maximum; the value must
    // stay 0 because a press only selects.
    Press(kit.Slider(b).Track->Widget(), {3, 140});
    EXPECT_EQ(kit.KeyboardSelectedSlider(), b);
    EXPECT_EQ(KnobPictureName(a), "SliderVertical") << "the old selection kept its active picture";
    EXPECT_EQ(kit.Slider(a).Active, 0);
    EXPECT_EQ(KnobPictureName(b), "SliderVerticalActive");
    EXPECT_EQ(kit.GetSliderValue(b), 0) << "the press changed the value";
    EXPECT_TRUE(log.empty()) << "the press called the action";
    EXPECT_EQ(form.pos(), QPoint(0, 0)) << "a press on a slider moved the window";
}

// DisableSlider changes the state but not the picture. The off knob appears with the next press,
// and after EnableSlider the normal one returns through an explicit PlaceSliderKnob.
TEST_F(Slider, ADisabledSliderShowsItsOffKnobAndIgnoresPressAndDrag)
{
    const int i = BandSlider(4);
    kit.DisableSlider(i);
    EXPECT_EQ(KnobPictureName(i), "SliderVertical") << "disabling alone redraws nothing";
    QWidget& track = kit.Slider(i).Track->Widget();
    Press(track, {3, 3});
    EXPECT_EQ(KnobPictureName(i), "SliderVerticalOff");
    // Offset 100 would give 15 on an enabled slider, so the value 4 below shows that the drag was
    // refused.
    Move(track, {3, 100}, Qt::LeftButton);
    Release(track, {3, 100});
    EXPECT_EQ(kit.GetSliderValue(i), 4) << "a disabled slider followed the drag";
    EXPECT_EQ(kit.KeyboardSelectedSlider(), panels::NoWidget) << "a press selected a disabled slider";
    EXPECT_TRUE(log.empty());
    kit.EnableSlider(i);
    kit.PlaceSliderKnob(i);
    EXPECT_EQ(KnobPictureName(i), "SliderVertical");
}

} // namespace
