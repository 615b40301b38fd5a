// The response curve drawn on a real paint box (offscreen): one red line, 0 dB at
// row 64, 0.2 dB a pixel, positive gains upwards, nothing erased, and no column
// read past the curve's end whatever the box's width.
#include "../model/ModelTestSupport.h"
#include "panels/main/ResponseCurveDrawing.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using settingmodel::CurvePoints;

// The main panel's paint box: 785 × 194.
struct QtApplication {
    QtApplication() { vcl::testing::EnsureQtApplication(); }
};

struct Box : QtApplication {
    explicit Box(int width = 785, int height = 194)
    {
        box = new vcl::TPaintBox(&parent);
        parent.resize(width + 10, height + 10);
        box->SetBounds(0, 0, width, height);
    }
    bool Red(int x, int y) const
    {
        const QImage& s = box->Surface();
        return x >= 0 && y >= 0 && x < s.width() && y < s.height() && s.pixelColor(x, y) == QColor(255, 0, 0);
    }
    // The red rows of column x, top first.
    std::vector<int> RedRows(int x) const
    {
        std::vector<int> rows;
        for (int y = 0; y < box->Surface().height(); ++y)
            if (Red(x, y))
                rows.push_back(y);
        return rows;
    }
    int RedPixels() const
    {
        int n = 0;
        for (int x = 0; x < box->Surface().width(); ++x)
            n += int(RedRows(x).size());
        return n;
    }
    QWidget parent;
    vcl::TPaintBox* box;
};

TEST(DrawResponseCurve, AFlatCurveIsOneRedLineAtRow64)
{
    Box b;
    const CurvePoints flat{};
    panels::DrawResponseCurve(*b.box, flat);
    for (int x = 0; x < 785; ++x)
        ASSERT_EQ(b.RedRows(x), std::vector<int>{64}) << "column " << x;
}

// The curve of a model whose band 10 (250 Hz) is raised by 6 dB: about 30 units at
// the grid point nearest 250 Hz (272), so the line's top is trunc(64 − 29.9) = 34.
TEST(DrawResponseCurve, ABoostRisesAboveRow64AtTheBandsColumn)
{
    modeltest::ModelFixture fx(modeltest::DistinctAddressFields());
    fx.model->SetEqBandGainLinked(10, 6);
    fx.model->UpdateResponseCurve();
    const CurvePoints& curve = fx.model->ResponseCurve();

    Box b;
    panels::DrawResponseCurve(*b.box, curve);
    // Every column starts its segment at its own point.
    for (int x = 0; x < 785; ++x) {
        const int row = int(64 - curve[std::size_t(x)]);
        ASSERT_TRUE(b.Red(x, row)) << "column " << x << " lacks its point at row " << row;
    }
    int top = 194;
    for (int x = 0; x < 785; ++x)
        if (const std::vector<int> rows = b.RedRows(x); !rows.empty())
            top = std::min(top, rows.front());
    EXPECT_EQ(top, 34) << "the peak's row";
    EXPECT_EQ(b.RedRows(272).front(), 34) << "the peak's column (250 Hz)";
    // Far from the band the boost is a few hundredths of a unit, which trunc puts
    // one row up.
    EXPECT_GT(curve[0], 0.0);
    EXPECT_EQ(b.RedRows(0), std::vector<int>{63});
}

TEST(DrawResponseCurve, DrawsOverWhatTheBoxShowsAndErasesNothing)
{
    Box b;
    CurvePoints raised{};
    raised.fill(10.0); // +2 dB: row 54
    panels::DrawResponseCurve(*b.box, CurvePoints{});
    panels::DrawResponseCurve(*b.box, raised);
    for (int x : {0, 100, 784})
        EXPECT_EQ(b.RedRows(x), (std::vector<int>{54, 64})) << "column " << x;
}

// Column x joins points x and x + 1: a box as wide as the curve or wider draws the
// first 1099 columns and reads no point past the last. Points that are not numbers
// leave their two segments out; infinite ones run off the box.
TEST(DrawResponseCurve, AWideBoxAndHostileValuesDrawOnlyWhatTheCurveHolds)
{
    for (int width : {1099, 1100, 1400}) {
        SCOPED_TRACE("width " + std::to_string(width));
        Box b(width, 194);
        CurvePoints curve{};
        curve[10] = std::numeric_limits<double>::quiet_NaN();
        curve[20] = std::numeric_limits<double>::infinity();
        curve[30] = -std::numeric_limits<double>::infinity();
        curve[40] = 1e300;
        panels::DrawResponseCurve(*b.box, curve);
        EXPECT_TRUE(b.RedRows(9).empty()) << "the segment into a NaN";
        EXPECT_TRUE(b.RedRows(10).empty()) << "the segment out of a NaN";
        EXPECT_EQ(b.RedRows(19).front(), 0) << "the line to +infinity leaves the box at the top";
        EXPECT_EQ(b.RedRows(29).back(), 193) << "the line to −infinity leaves the box at the bottom";
        EXPECT_EQ(b.RedRows(1098), std::vector<int>{64});
        for (int x = 1099; x < width; ++x)
            ASSERT_TRUE(b.RedRows(x).empty()) << "column " << x << " has no curve point behind it";
    }
}

} // namespace
