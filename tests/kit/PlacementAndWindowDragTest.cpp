// Placed pictures, the stacking of the run-time controls, and the window drag of a press
// that hits no slider.
#include "KitFixture.h"

namespace {

using namespace kittest;
using vcl::testing::Move;
using vcl::testing::PressAt;
using vcl::testing::Release;
using vcl::testing::WidgetAt;

class Placement : public KitFixture {};

struct DragCase {
    const char* name;
    // The point decides which control is hit, since the topmost widget there receives the press.
    QPoint pressAt; // in the window
    bool windowFollows;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

class WindowDrag : public KitFixture, public ::testing::WithParamInterface<DragCase> {
protected:
    // The background goes first because later controls are stacked above earlier ones. Placed
    // last, it would cover the button, the slider and the label, and each press would land on it.
    void SetUp() override
    {
        kit.PlacePicture(*background, 0, 0, 1024, 768);
        ResetButton("Reset");                                 // 400, 600, 60 × 30
        FrequencySlider();                                    // track 100, 50, 145 × 22
        kit.CreatePanelLabel("0", 700, 100, vcl::clWhite);    // a readout
    }
};

TEST_P(WindowDrag, APressOnAnythingButASliderMovesTheWindow)
{
    const DragCase c = GetParam();
    // PressAt gives back the widget that took the press; the move and the release must go to the
    // same one, as they do while a mouse button is held.
    QWidget& target = PressAt(form, c.pressAt);
    // Mouse events carry positions in the widget's own coordinates, so the window point is mapped
    // into the target first. The offset of 30, 20 is then exactly how far the window should
    // travel.
    Move(target, target.mapFrom(&form, c.pressAt) + QPoint(30, 20), Qt::LeftButton);
    EXPECT_EQ(form.pos(), c.windowFollows ? QPoint(30, 20) : QPoint(0, 0))
        << "window position after dragging from " << target.objectName().toStdString();
    Release(target, target.mapFrom(&form, c.pressAt) + QPoint(30, 20));
    // With the drag ended by the release, another move must leave the window where it is.
    Move(target, {0, 0});
    EXPECT_EQ(form.pos(), c.windowFollows ? QPoint(30, 20) : QPoint(0, 0)) << "the window moved after the release";
}

// The button covers 400 to 459 by 600 to 629, with its caption starting at 405, 607, so 455, 626
// aims at the picture and 407, 610 at the caption. At value 0 the knob covers x 100 to 117, which
// leaves 200, 60 to the bare track.
INSTANTIATE_TEST_SUITE_P(Cases, WindowDrag,
                         ::testing::Values(DragCase{"Background", {800, 400}, true},
                                           DragCase{"Button", {455, 626}, true},
                                           DragCase{"ButtonCaption", {407, 610}, true},
                                           DragCase{"Label", {702, 104}, true},
                                           DragCase{"SliderTrack", {200, 60}, false},
                                           DragCase{"SliderKnob", {105, 55}, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// As a TEST_F this runs once, without a parameter, on the parameterised fixture. GetParam() must
// not be called here or in SetUp.
TEST_F(WindowDrag, AButtonPressMovesTheWindowAndTheClickStillComesFromTheTimer)
{
    QWidget& target = PressAt(form, {410, 615});
    Move(target, {60, 60}, Qt::LeftButton);
    Release(target, {60, 60});
    EXPECT_TRUE(log.empty()) << "the release after a window drag gave a click";
    // The release gives no click event after a window drag, so the waiting click is left to
    // Timer1.
    Advance(100);
    EXPECT_EQ(log, std::vector<std::string>{"click 0"});
}

struct SizeCase {
    const char* name;
    QSize size;
    bool hit;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class TinyPlacement : public KitFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TinyPlacement, OneByOneIsStillHitZeroByZeroIsNot)
{
    const SizeCase c = GetParam();
    vcl::TImage* mask = Picture("BlockMask0", 64, 64, Qt::darkBlue);
    // The size given here replaces the picture's own 64 × 64, so even the 1 × 1 placement must
    // answer at its single pixel.
    kit.PlacePicture(*mask, 300, 300, c.size.width(), c.size.height());
    // Compares addresses, so this asks whether the hit widget is the mask itself. An empty 0 × 0
    // rectangle contains no point, and the press falls to something else.
    EXPECT_EQ(&WidgetAt(form, {300, 300}) == &mask->Widget(), c.hit);
    EXPECT_EQ(mask->BoundsRect().size(), c.size);
    // Without a hit there is no mask to press, so the drag check is left out.
    if (!c.hit)
        return;
    QWidget& target = PressAt(form, {300, 300});
    Move(target, {10, 0}, Qt::LeftButton);
    EXPECT_EQ(form.pos(), QPoint(10, 0)) << "a press on a placed picture must drag the window";
}

INSTANTIATE_TEST_SUITE_P(Cases, TinyPlacement,
                         ::testing::Values(SizeCase{"OneByOne", {1, 1}, true}, SizeCase{"ZeroByZero", {0, 0}, false},
                                           SizeCase{"FullSize", {64, 64}, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Placement, LaterControlsLieAboveEarlierOnesAndTheKnobAboveItsTrack)
{
    kit.PlacePicture(*background, 0, 0, 1024, 768);
    const int slider = FrequencySlider(0); // knob at 100..117 over the track
    const int button = kit.CreateImageButton(230, 40, 60, 30, reset, nullptr, nullptr, 0, {}, {}, "Cap", 0);
    // The button's caption starts at 235, 47 and this label at 235, 45. The point 237, 47 checked
    // below lies in both, and the label must win as the later one.
    const int label = kit.CreatePanelLabel("88", 235, 45, vcl::clWhite);
    EXPECT_EQ(&WidgetAt(form, {105, 60}), &kit.Slider(slider).Knob->Widget()) << "the knob must lie above its track";
    // The knob ends at x 117, so at x 200 only the track is left to take the hit.
    EXPECT_EQ(&WidgetAt(form, {200, 60}), &kit.Slider(slider).Track->Widget());
    EXPECT_EQ(&WidgetAt(form, {232, 42}), &kit.Button(button).Image->Widget())
        << "a later button must lie above the track and the background";
    EXPECT_EQ(&WidgetAt(form, {237, 47}), &kit.PanelLabel(label).Label->Widget());
    EXPECT_EQ(&WidgetAt(form, {900, 700}), &background->Widget());
}

// Each kind of control is numbered from 0 on its own, so the button, the slider and the label here
// all have index 0. The number alone does not tell the kinds apart; the names and the look-ups
// must.
TEST_F(Placement, RunTimeControlsCarryNamesAndTheLookUpsFindThem)
{
    const int b = ResetButton("Go");
    const int s = BandSlider();
    const int l = kit.CreatePanelLabel("x", 1, 1, 0);
    EXPECT_EQ(form.findChild<QWidget*>("KitButton0"), &kit.Button(b).Image->Widget());
    EXPECT_EQ(form.findChild<QWidget*>("KitButton0Caption"), &kit.Button(b).CaptionLabel->Widget());
    EXPECT_EQ(form.findChild<QWidget*>("KitSlider0Knob"), &kit.Slider(s).Knob->Widget());
    EXPECT_EQ(form.findChild<QWidget*>("KitSlider0Track"), &kit.Slider(s).Track->Widget());
    EXPECT_EQ(form.findChild<QWidget*>("KitLabel0"), &kit.PanelLabel(l).Label->Widget());
    EXPECT_EQ(kit.FindImageSlider(kit.Slider(s).Track), s);
    // A control of another kind gives NoWidget, not its index. Otherwise button 0 would be taken
    // for slider 0.
    EXPECT_EQ(kit.FindImageSlider(kit.Button(b).Image), panels::NoWidget);
    EXPECT_EQ(kit.FindImageButton(kit.Slider(s).Knob), panels::NoWidget);
    EXPECT_EQ(kit.FindImageButton(background), panels::NoWidget);
}

} // namespace
