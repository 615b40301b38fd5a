#pragma once
// The records of the panel widget kit: one entry per picture button, picture slider and
// text label, and the one bar meter of the main panel. A widget is known by its index in
// its table; the panels keep the indices that the kit's create operations return.
#include "platform/vcl/Controls.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace panels {

// A widget's click, right-click or change action; it receives the widget's index. An
// empty action is none.
using WidgetAction = std::function<void(int index)>;

// Entries of each table; the builders stay far below it.
constexpr int WidgetTableSize = 200;
// The index of no widget (no pending button, no dragged or selected slider).
constexpr int NoWidget = -1;

// The picture button.
struct stKeyDef {
    vcl::TImage* Image = nullptr;          // the shown picture, which the user presses
    vcl::TImage* PressedPicture = nullptr; // shown from the press until the click is performed
    vcl::TImage* NormalPicture = nullptr;  // shown while the state is 0 (or always, without an on picture)
    vcl::TImage* OnPicture = nullptr;      // shown while the state is not 0
    int32_t State = 0;
    int32_t MaxState = 1;
    int32_t Index = NoWidget;
    WidgetAction OnClick;
    WidgetAction OnRightClick;
    vcl::TLabel* CaptionLabel = nullptr; // exists only when the caption is not "0"
    QString Caption;
    vcl::TColor CaptionColor = vcl::clBlack;
};

// The picture slider. The track is an invisible mouse area over the groove drawn on the
// background; positions are measured in its client coordinates.
struct stSliderDef {
    vcl::TImage* Knob = nullptr;
    vcl::TImage* Track = nullptr;
    vcl::TImage* NormalPicture = nullptr; // knob of an enabled slider that is not keyboard-selected
    vcl::TImage* ActivePicture = nullptr; // knob of the keyboard-selected slider
    int32_t Active = 0;                   // 1 while this slider is keyboard-selected
    int32_t Value = 0;
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t TrackLeft = 0;
    int32_t TrackTop = 0;
    int32_t TrackWidth = 0;
    int32_t TrackHeight = 0;
    int32_t Vertical = 0; // 0: minimum at the left; 1: minimum at the top
    int32_t KnobWidth = 0;
    int32_t KnobHeight = 0;
    int32_t Index = NoWidget;
    WidgetAction OnChange; // after every change made by the user
    int32_t Disabled = 0;  // 1: off picture, deaf to the mouse and the keys
    vcl::TImage* OffPicture = nullptr;
};

// The text label.
struct stLabelDef {
    vcl::TLabel* Label = nullptr;
    QString Text;
    int32_t X = 0;
    int32_t Y = 0;
    vcl::TColor Color = vcl::clBlack;
};

// The bar meter (main panel). Value is the one field that another thread writes: the
// level reading stores it from the transfer worker, the GUI thread reads it to draw.
struct stBarDef {
    vcl::TPaintBox* PaintBox = nullptr;
    std::atomic<int32_t> Value{0}; // lines lit
    int32_t Threshold = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Vertical = 0;
    vcl::TColor ColorLow = vcl::clBlack;  // up to the threshold
    vcl::TColor ColorHigh = vcl::clBlack; // above the threshold
    vcl::TColor ColorBack = vcl::clBlack;
};

} // namespace panels
