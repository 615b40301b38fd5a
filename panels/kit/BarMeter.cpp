// The bar meter: one line per unit, lit up to the value, in one colour up to the
// threshold and another above it. The box has no paint handler: the bar changes only
// when it is drawn again.
#include "panels/kit/PanelWidgetKit.h"

namespace panels {

void PanelWidgetKit::CreateBarMeter(int value, int threshold, int x, int y, int width, int height, bool vertical,
                                    vcl::TColor colourLow, vcl::TColor colourHigh, vcl::TColor colourBack)
{
    bar_.PaintBox = parts_.PaintBox2;
    bar_.PaintBox->SetBounds(x, y, width, height);
    bar_.PaintBox->Show();
    bar_.Value = value;
    bar_.Threshold = threshold;
    bar_.Left = x;
    bar_.Top = y;
    bar_.Width = width;
    bar_.Height = height;
    bar_.Vertical = vertical ? 1 : 0;
    bar_.ColorLow = colourLow;
    bar_.ColorHigh = colourHigh;
    bar_.ColorBack = colourBack;
    DrawBarMeter();
}

void PanelWidgetKit::DrawBarMeter()
{
    int value = bar_.Value.load(std::memory_order_relaxed);
    if (value < 0) {
        value = 0;
        bar_.Value.store(0, std::memory_order_relaxed);
    }
    vcl::TCanvas& canvas = bar_.PaintBox->Canvas();
    const auto colourOf = [&](int line) {
        return line > value ? bar_.ColorBack : line > bar_.Threshold ? bar_.ColorHigh : bar_.ColorLow;
    };
    if (bar_.Vertical) {
        // Line i counts from the bottom; line 0 lies on the box's lower edge, just outside it.
        for (int i = 0; i < bar_.Height; ++i) {
            canvas.Pen().Color = colourOf(i);
            canvas.MoveTo(0, bar_.Height - i);
            canvas.LineTo(bar_.Width, bar_.Height - i);
        }
    } else {
        for (int i = 0; i < bar_.Width; ++i) {
            canvas.Pen().Color = colourOf(i);
            canvas.MoveTo(i, 0);
            canvas.LineTo(i, bar_.Height);
        }
    }
}

} // namespace panels
