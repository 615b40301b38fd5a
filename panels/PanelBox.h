#pragma once
// A rectangle of a panel in client pixels (left, top, width, height), the unit in
// which the panel layouts fix every widget, track and placed picture. Plain data, so
// the builders and the picture recipes can share the layout constants.

namespace panels {

struct PanelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int Right() const { return left + width; } // first column outside
    constexpr int Bottom() const { return top + height; } // first row outside
    constexpr PanelBox Moved(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
    constexpr PanelBox Grown(int by) const { return {left - by, top - by, width + 2 * by, height + 2 * by}; }
    constexpr bool operator==(const PanelBox&) const = default;
};

struct PanelPoint {
    int x = 0;
    int y = 0;
};

struct PanelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PanelSize&) const = default;
};

constexpr PanelBox BoxAt(PanelPoint place, PanelSize size) { return {place.x, place.y, size.width, size.height}; }

// Every panel is a borderless window of this client size.
constexpr PanelSize kPanelClientSize{1024, 768};

// Knobs of the kit's sliders. The vertical knob control is 25 × 18 while its normal
// and off pictures are 23 × 16, drawn at the control's top-left.
constexpr PanelSize kHorizontalKnobSize{18, 22};
constexpr PanelSize kVerticalKnobSize{25, 18};
constexpr PanelSize kVerticalKnobPictureSize{23, 16};

// The kit places a slider's knob at track start + trunc((track length − knob length) × r),
// r being the value's fraction of the range. Returns the knob's offset along the track.
constexpr int KnobOffset(int trackLength, int knobLength, int minimum, int maximum, int value)
{
    if (maximum == minimum)
        return 0;
    return int(double(trackLength - knobLength) * double(value - minimum) / double(maximum - minimum));
}

// A caption label sits this far inside its button (left, top).
constexpr PanelPoint kCaptionOffset{5, 7};
// The dark band under a caption ends this far inside its button's right edge. A caption
// fits when its text ends a column before the band does: this many columns of text.
constexpr int kCaptionBandInset = 5;
constexpr int CaptionRoom(int buttonWidth) { return buttonWidth - kCaptionBandInset - 1 - kCaptionOffset.x; }

} // namespace panels
