// The bar meter's lines and colours, read from what its paint box shows.
#include "KitFixture.h"

namespace {

using namespace kittest;

// A TColor keeps blue in its high byte and red in its low byte, the reverse of the usual RGB
// notation.
constexpr vcl::TColor Blue = 0xFF0000; // up to the threshold
constexpr vcl::TColor Red = 0x0000FF;  // above it
constexpr vcl::TColor Black = 0x000000;

struct BarCase {
    const char* name;
    int value;
    // Expected colour per box row (vertical bar, 165 rows): rows [from, to] in colour.
    std::vector<std::tuple<int, int, vcl::TColor>> rows;
    friend void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }
};

class Bar : public KitFixture {};

class VerticalBar : public KitFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(VerticalBar, LinesCountFromTheBottomInTheColourOfTheirRange)
{
    const BarCase c = GetParam();
    kit.CreateBarMeter(c.value, 135, 950, 500, 20, 165, true, Blue, Red, Black);
    const QImage& surface = form.PaintBox2->Surface();
    ASSERT_EQ(surface.size(), QSize(20, 165));
    for (const auto& [from, to, colour] : c.rows)
        for (int y = from; y <= to; ++y)
            for (int x : {0, 19})
                ASSERT_EQ(vcl::FromQColor(surface.pixelColor(x, y)), colour)
                    << "row " << y << " (line " << 165 - y << ") at x " << x << " for value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerticalBar,
    ::testing::Values(BarCase{"ZeroLightsNothingInsideTheBox", 0, {{0, 164, Black}}},
                      BarCase{"NegativeCountsAsZero", -7, {{0, 164, Black}}},
                      BarCase{"Value150", 150, {{30, 164, Blue}, {15, 29, Red}, {0, 14, Black}}},
                      BarCase{"AtTheThreshold", 135, {{30, 164, Blue}, {0, 29, Black}}},
                      BarCase{"FullScale", 200, {{30, 164, Blue}, {1, 29, Red}}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Bar, NegativeBarValueIsStoredAsZero)
{
    kit.CreateBarMeter(-3, 135, 950, 500, 20, 165, true, Blue, Red, Black);
    EXPECT_EQ(kit.Bar().Value.load(), 0);
}

TEST_F(Bar, HorizontalBarLightsColumnsFromTheLeftAndRedrawsOnlyWhenDrawn)
{
    kit.CreateBarMeter(5, 3, 10, 10, 10, 4, false, Blue, Red, Black);
    const QImage& surface = form.PaintBox2->Surface();
    // Columns count from 0: with threshold 3, columns 0 to 3 are Blue, and with value 5, columns 4
    // and 5 are Red. Value 5 thus lights six columns, whereas the vertical bar lights 150 rows for
    // 150.
    const std::vector<vcl::TColor> expected{Blue, Blue, Blue, Blue, Red, Red, Black, Black, Black, Black};
    for (int x = 0; x < 10; ++x)
        for (int y : {0, 3})
            EXPECT_EQ(vcl::FromQColor(surface.pixelColor(x, y)), expected[x]) << "column " << x << " row " << y;
    // Writing Value leaves the drawn pixels alone; the new value reaches the paint box with
    // DrawBarMeter.
    kit.Bar().Value = 0;
    EXPECT_EQ(vcl::FromQColor(surface.pixelColor(4, 0)), Red) << "the bar changed before DrawBarMeter";
    kit.DrawBarMeter();
    EXPECT_EQ(vcl::FromQColor(form.PaintBox2->Surface().pixelColor(4, 0)), Black);
    EXPECT_EQ(form.PaintBox2->BoundsRect(), QRect(10, 10, 10, 4));
}

} // namespace
