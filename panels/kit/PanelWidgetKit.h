#pragma once
// The panel widget kit: the picture buttons, picture sliders, text labels and bar meter
// that make up the face of a panel, and the mouse, timer and key handlers that drive
// them. Each panel owns one kit, bound to its own form: its own tables, counters, press,
// drag and keyboard-selection state and its own two click timers.
//
// Buttons perform their click once, 100 ms after the press (Timer1) or at the click event,
// whichever comes first; a right press performs the right-click action after 100 ms
// (Timer2). A press on anything that is no slider drags the borderless window. A slider
// takes its value from the cursor on every move while the left button is down; '+' and
// '-' (and the panels' arrow keys) step the keyboard-selected slider.
//
// Events that arrive while a handler of the kit runs follow the rule of KitEventGate.
#include "panels/kit/KitEventGate.h"
#include "panels/kit/KitFormParts.h"
#include "panels/kit/WidgetRecords.h"

#include <array>
#include <functional>

namespace panels {

// The kit's mouse state.
constexpr int MouseUp = 0;
constexpr int MouseLeftDown = 1;  // left button pressed on a kit control
constexpr int MouseRightDown = 2; // right button pressed

class PanelWidgetKit {
public:
    // Binds the mouse events of the form's Dummy, the form's key presses and the two
    // timers (100 ms, off) to the kit's handlers.
    explicit PanelWidgetKit(const KitFormParts& parts);
    PanelWidgetKit(const PanelWidgetKit&) = delete;
    PanelWidgetKit& operator=(const PanelWidgetKit&) = delete;

    // ---- creation; each returns the new widget's index
    int CreateImageButton(int x, int y, int width, int height, vcl::TImage* normal, vcl::TImage* on,
                          vcl::TImage* pressed, int initialState, WidgetAction clickAction,
                          WidgetAction rightClickAction, const QString& caption, vcl::TColor captionColour);
    // x, y, width, height: the track.
    int CreateImageSlider(int x, int y, int width, int height, int minimum, int maximum, int initialValue,
                          bool vertical, vcl::TImage* normalKnob, vcl::TImage* activeKnob, int knobWidth,
                          int knobHeight, WidgetAction changeAction, vcl::TImage* offKnob);
    int CreatePanelLabel(const QString& text, int x, int y, vcl::TColor colour);
    // A button class whose captions are long for its width draws them smaller than the
    // other labels (font height as TFont::Height; nothing for a button without caption).
    void SetCaptionHeight(int i, int height);
    void CreateBarMeter(int value, int threshold, int x, int y, int width, int height, bool vertical,
                        vcl::TColor colourLow, vcl::TColor colourHigh, vcl::TColor colourBack);
    // Places one of the form's own pictures; a press on it drags the window. 1 × 1 and
    // 0 × 0 are how the builders hide a picture.
    void PlacePicture(vcl::TImage& picture, int x, int y, int width, int height);

    // ---- buttons
    int GetButtonState(int i) const { return keys_[i].State; }
    void SetButtonState(int i, int state);
    void RefreshImageButton(int i);

    // ---- sliders
    int GetSliderValue(int i) const { return sliders_[i].Value; }
    int GetSliderMin(int i) const { return sliders_[i].Min; }
    int GetSliderMax(int i) const { return sliders_[i].Max; }
    void SetSliderValue(int i, int value);
    void SetSliderMin(int i, int minimum);
    void SetSliderMax(int i, int maximum);
    void EnableSlider(int i);
    void DisableSlider(int i);
    void PlaceSliderKnob(int i);

    // ---- bar (its value is written into the record)
    void DrawBarMeter();
    stBarDef& Bar() { return bar_; }

    // ---- look-up; NoWidget when the control is none of the table's
    int FindImageButton(const vcl::TObject* control) const;
    int FindImageSlider(const vcl::TObject* control) const;

    // ---- keyboard selection
    // Moves the keyboard selection to slider i (NoWidget: none): the old knob gets its
    // normal picture and the new one its active picture, also when i is disabled. No value
    // changes. The panels' arrow keys use it.
    void MoveKeyboardSelection(int i);
    // The panels' arrow keys on the keyboard-selected slider: Left/Right step a horizontal
    // slider, Up/Down a vertical one (Up moves the knob up), then the action is called.
    // False for other keys, or when no slider is selected (nothing happens then).
    bool StepSelectedSliderByArrow(vcl::WORD key);

    // ---- the form's handlers
    void DummyMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void DummyMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void DummyMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void DummyClick(vcl::TObject* Sender);
    void Timer1Timer(vcl::TObject* Sender);
    void Timer2Timer(vcl::TObject* Sender);
    void FormKeyPress(vcl::TObject* Sender, char& Key);

    // ---- state, for the panels and for tests
    int ButtonCount() const { return buttonCount_; }
    int SliderCount() const { return sliderCount_; }
    int LabelCount() const { return labelCount_; }
    const stKeyDef& Button(int i) const { return keys_[i]; }
    const stSliderDef& Slider(int i) const { return sliders_[i]; }
    const stLabelDef& PanelLabel(int i) const { return labels_[i]; }
    int PendingButton() const { return pendingButton_; }
    int MouseState() const { return mouseState_; }
    int DraggedSlider() const { return draggedSlider_; }
    int KeyboardSelectedSlider() const { return selectedSlider_; }

private:
    enum class PendingClick { Left, Right };

    bool PressWidget(vcl::TObject* control);
    void RightPressButton(vcl::TObject* control);
    void FireButtonClick();
    void FireButtonRightClick();
    void DragSlider();
    // What a release does: no button down, no slider dragged (the selection stays).
    void EndPress();
    QPoint GetSliderCursorPos(const stSliderDef& slider) const;
    // Steps slider i by delta through SetSliderValue, then calls its action.
    void StepSlider(int i, int delta);
    // Runs one event's handling under the gate (dropped when the gate is busy), then lets
    // the dragged slider follow moves that came meanwhile.
    void HandleOneEvent(const std::function<void()>& handling);
    void FollowMissedMoves();
    void BindMouse(vcl::TControl& control, bool movesAndRelease);
    void ProcessMessages();

    KitFormParts parts_;
    std::array<stKeyDef, WidgetTableSize> keys_{};
    std::array<stSliderDef, WidgetTableSize> sliders_{};
    std::array<stLabelDef, WidgetTableSize> labels_{};
    stBarDef bar_;
    int buttonCount_ = 0;
    int sliderCount_ = 0;
    int labelCount_ = 0;
    int pendingButton_ = NoWidget;
    PendingClick pendingKind_ = PendingClick::Left;
    int mouseState_ = MouseUp;
    int draggedSlider_ = NoWidget;
    int selectedSlider_ = NoWidget;
    KitEventGate gate_;
};

} // namespace panels
