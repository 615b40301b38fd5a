// Picture buttons: captions, the picture rule, the click performed once by Timer1 or the
// click event, the right click by Timer2.
#include "KitFixture.h"

#include "panels/config/ConfigPanel.h"

namespace {

using namespace kittest;
using vcl::testing::Click;
using vcl::testing::Press;
using vcl::testing::Release;

class Button : public KitFixture {};

struct CaptionCase {
    const char* name;
    QString caption;
    bool hasLabel;
    // gtest picks up PrintTo through the argument's type, so a failing case is reported by its
    // name instead of a dump of its bytes.
    friend void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonCaption : public KitFixture, public ::testing::WithParamInterface<CaptionCase> {};

// The caption "0" is the mark for a button without a label. An empty caption is not the same
// thing: it still creates a label, with no text in it.
TEST_P(ButtonCaption, OnlyTheCaptionZeroGivesNoLabel)
{
    const CaptionCase c = GetParam();
    // ResetButton puts the button at 400, 600, which gives the caption corner 405, 607 expected
    // below.
    const int i = ResetButton(c.caption);
    const vcl::TLabel* label = kit.Button(i).CaptionLabel;
    // An ASSERT, because the checks further down read through the label pointer. The "Zero" case
    // is finished once the label is known to be absent.
    ASSERT_EQ(label != nullptr, c.hasLabel) << "caption label for \"" << c.caption.toStdString() << "\"";
    if (!label)
        return;
    EXPECT_EQ(label->Caption(), c.caption);
    EXPECT_EQ(label->BoundsRect().topLeft(), QPoint(405, 607)) << "the caption sits at x + 5, y + 7";
    EXPECT_EQ(label->Font().Color, vcl::clWhite);
    EXPECT_EQ(label->Font().Name, form.DummyLabel->Font().Name) << "the caption takes DummyLabel's font";
    EXPECT_EQ(kit.FindImageButton(label), i) << "a press on the caption is a press on the button";
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonCaption,
                         ::testing::Values(CaptionCase{"Zero", "0", false}, CaptionCase{"Empty", "", true},
                                           CaptionCase{"Text", "Reset", true},
                                           CaptionCase{"LeadingBlanks", "      EQ", true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct ClickTiming {
    const char* name;
    // Any negative value means the test sends no release at all, so the click has to come from the
    // press alone.
    int releaseAfterMs; // < 0: kept pressed
    friend void PrintTo(const ClickTiming& c, std::ostream* os) { *os << c.name; }
};

class ButtonClickTiming : public KitFixture, public ::testing::WithParamInterface<ClickTiming> {};

// The 100 ms run from the press, not from the release, so all three cases must click at the same
// moment.
TEST_P(ButtonClickTiming, TheClickComesOnce100MsAfterThePress)
{
    const ClickTiming c = GetParam();
    const int i = ResetButton();
    QWidget& shown = kit.Button(i).Image->Widget();
    Press(shown, {10, 10});
    EXPECT_EQ(ButtonPictureName(i), "ResetPressed") << "the press shows the pressed picture";
    if (c.releaseAfterMs >= 0) {
        Advance(c.releaseAfterMs);
        Release(shown, {10, 10});
    }
    // Tops the elapsed time up to 99 ms after the press. With a release at 30 ms this advances 69
    // ms more; with -1 or 0 the full 99 ms are still to come.
    Advance(99 - std::max(c.releaseAfterMs, 0));
    EXPECT_TRUE(log.empty()) << "the click came before 100 ms";
    Advance(1);
    EXPECT_EQ(log, std::vector<std::string>{"click 0"});
    EXPECT_EQ(kit.GetButtonState(i), 1) << "the click steps the state";
    EXPECT_EQ(ButtonPictureName(i), "ResetOn");
    // Time for several more timer periods: a timer that kept running with the click still pending
    // would add entries to the log.
    Advance(500);
    EXPECT_EQ(log.size(), 1u) << "the click was performed more than once";
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClickTiming,
                         ::testing::Values(ClickTiming{"KeptPressed", -1}, ClickTiming{"ReleasedAt0", 0},
                                           ClickTiming{"ReleasedAt30", 30}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Button, StateStepsZeroOneZeroAndTheActionSeesTheNewState)
{
    std::vector<int> seen;
    // The action reads the state itself, which shows that the kit steps the state before it calls
    // the action. From the initial state 0, three clicks give 1, 0, 1.
    const int i = kit.CreateImageButton(10, 10, 60, 30, reset, resetOn, resetPressed, 0,
                                        [&](int index) { seen.push_back(kit.GetButtonState(index)); }, {}, "0", 0);
    for (int n = 0; n < 3; ++n) {
        Click(kit.Button(i).Image->Widget(), {5, 5});
        // Each click must be performed before the next press, since a press that comes while a
        // click is pending does not count as another click.
        Advance(100);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
    // The third click left the state at 1, so setting 0 is a real change and the picture has to go
    // back from "ResetOn" to "Reset".
    kit.SetButtonState(i, 0);
    EXPECT_EQ(ButtonPictureName(i), "Reset") << "SetButtonState refreshes the picture";
    EXPECT_EQ(seen.size(), 3u) << "SetButtonState called the action";
}

TEST_F(Button, WithoutAnOnPictureTheNormalPictureStays)
{
    // The button starts in state 1 but has no picture for it, so the normal one must stand in. The
    // click then steps the state to 0 as usual, and the picture stays the same.
    const int i = kit.CreateImageButton(10, 10, 60, 30, reset, nullptr, nullptr, 1, {}, {}, "0", 0);
    EXPECT_EQ(ButtonPictureName(i), "Reset");
    Click(kit.Button(i).Image->Widget(), {5, 5});
    Advance(100);
    EXPECT_EQ(kit.GetButtonState(i), 0);
    EXPECT_EQ(ButtonPictureName(i), "Reset");
    EXPECT_FALSE(reset->Visible()) << "a picture handed to a button must be hidden";
}

TEST_F(Button, TheClickEventPerformsThePendingClickAtOnceAndOnlyOnce)
{
    panels::TForm7 config;
    config.Show();
    // This button belongs to the configuration panel's own kit, while its action still writes to
    // the fixture's log.
    const int i = config.Kit.CreateImageButton(10, 10, 60, 30, nullptr, nullptr, nullptr, 0, Logged("click"), {},
                                               "0", 0);
    QWidget& shown = config.Kit.Button(i).Image->Widget();
    Press(shown, {5, 5});
    Release(shown, {5, 5}); // ends the window drag of the press: no click event from it
    EXPECT_TRUE(log.empty()) << "the release after the window drag gave a click";
    // No time is advanced between the press and this click, so Timer1 cannot be what performs the
    // pending click here.
    Click(config, {900, 700}); // the configuration panel's own click event
    EXPECT_EQ(log, std::vector<std::string>{"click 0"});
    // Goes past the 100 ms at which Timer1 would have come. The click event must have cleared the
    // pending click, or it would be logged twice.
    Advance(200);
    EXPECT_EQ(log.size(), 1u) << "Timer1 performed the click a second time";
}

TEST_F(Button, RightPressPerformsTheRightClickAfter100MsWithoutStateOrWindowDrag)
{
    const int i = ResetButton();
    QWidget& shown = kit.Button(i).Image->Widget();
    Press(shown, {10, 10}, Qt::RightButton);
    EXPECT_EQ(ButtonPictureName(i), "Reset") << "a right press showed the pressed picture";
    EXPECT_EQ(kit.MouseState(), panels::MouseRightDown);
    // The same kind of move with the left button held would drag the window.
    vcl::testing::Move(shown, {60, 60}, Qt::RightButton);
    EXPECT_EQ(form.pos(), QPoint(0, 0)) << "a right press dragged the window";
    Advance(99);
    EXPECT_TRUE(log.empty());
    Advance(1);
    EXPECT_EQ(log, std::vector<std::string>{"right 0"});
    EXPECT_EQ(kit.GetButtonState(i), 0) << "the right click changed the state";
}

TEST_F(Button, ARightPressWhileALeftClickIsPendingIsIgnored)
{
    const int a = ResetButton();
    // This is button 1, so if its right press were accepted, the log would show "right 1" beside
    // "click 0".
    const int b = kit.CreateImageButton(500, 600, 60, 30, reset, nullptr, nullptr, 0, Logged("click"),
                                        Logged("right"), "0", 0);
    Press(kit.Button(a).Image->Widget(), {5, 5});
    Press(kit.Button(b).Image->Widget(), {5, 5}, Qt::RightButton);
    Advance(300);
    EXPECT_EQ(log, std::vector<std::string>{"click 0"});
}

TEST_F(Button, ASecondPressWhileAClickIsPendingIsNoClick)
{
    const int i = ResetButton();
    QWidget& shown = kit.Button(i).Image->Widget();
    Press(shown, {5, 5});
    Release(shown, {5, 5});
    // Qt reports the second press of a double click as an event type of its own, so it needs its
    // own check. A second click performed would also step the state from 1 back to 0.
    vcl::testing::DoubleClickPress(shown, {5, 5});
    Release(shown, {5, 5});
    Advance(300);
    EXPECT_EQ(log, std::vector<std::string>{"click 0"});
    EXPECT_EQ(kit.GetButtonState(i), 1);
}

// Left and right presses wait for their own timers. A click event may complete a waiting left
// click early, but it must leave a waiting right click to Timer2.
TEST_F(Button, APendingRightClickIsNotPerformedAsALeftClickByAnotherClickEvent)
{
    const int button = ResetButton();
    const int slider = FrequencySlider();
    Press(kit.Button(button).Image->Widget(), {5, 5}, Qt::RightButton);
    Release(kit.Button(button).Image->Widget(), {5, 5}, Qt::RightButton);
    // A left click on a slider gives a click event while the right click is pending.
    Click(kit.Slider(slider).Track->Widget(), {3, 3});
    EXPECT_TRUE(log.empty()) << "the click event performed the right-pressed button's left click";
    Advance(100);
    EXPECT_EQ(log, std::vector<std::string>{"right 0"});
    EXPECT_EQ(kit.GetButtonState(button), 0);
}

} // namespace
