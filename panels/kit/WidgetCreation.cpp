// Creating the run-time widgets. They are put on the form itself, above the background
// and above every widget created before them; nothing is ever deleted.
#include "panels/kit/PanelWidgetKit.h"

namespace panels {

namespace {

// A picture handed to a create operation only lends its bitmap.
void HideSource(vcl::TImage* picture)
{
    // Null stands for a picture the widget does not have.
    if (picture)
        picture->Hide();
}

// Builds a label that shows the background through it. The font is a copy of fontSource's with
// only the colour replaced, so the source label keeps its own.
vcl::TLabel* NewTransparentLabel(vcl::TForm& form, const vcl::TLabel& fontSource, const QString& text,
                                 vcl::TColor colour)
{
    auto* label = new vcl::TLabel(&form);
    label->SetTransparent(true);
    vcl::TFont font = fontSource.Font();
    font.Color = colour;
    label->SetFont(font);
    label->SetCaption(text);
    return label;
}

} // namespace

// Fills the entry at index buttonCount_ and raises the count last, so FindImageButton does not
// match the button before it is complete.
int PanelWidgetKit::CreateImageButton(int x, int y, int width, int height, vcl::TImage* normal, vcl::TImage* on,
                                      vcl::TImage* pressed, int initialState, WidgetAction clickAction,
                                      WidgetAction rightClickAction, const QString& caption,
                                      vcl::TColor captionColour)
{
    const int i = buttonCount_;
    stKeyDef& key = keys_[i];
    key.Image = new vcl::TImage(&parts_.Form);
    key.Image->SetName(QStringLiteral("KitButton%1").arg(i));
    key.PressedPicture = pressed;
    key.NormalPicture = normal;
    key.OnPicture = on;
    HideSource(pressed);
    HideSource(normal);
    HideSource(on);
    key.Image->SetBounds(x, y, width, height);
    key.Image->Show();
    // No move or release handler here: a button is done by its click event or the click timer, and
    // only sliders follow the mouse.
    BindMouse(*key.Image, false);
    key.State = initialState;
    key.MaxState = 1;
    key.Index = i;
    key.OnClick = std::move(clickAction);
    key.OnRightClick = std::move(rightClickAction);
    key.Caption = caption;
    key.CaptionColor = captionColour;
    // The text "0" means no caption. CaptionLabel then stays null, which SetCaptionHeight and
    // FindImageButton check for.
    if (caption != QLatin1String("0")) {
        key.CaptionLabel = NewTransparentLabel(parts_.Form, parts_.DummyLabel, caption, captionColour);
        key.CaptionLabel->SetName(QStringLiteral("KitButton%1Caption").arg(i));
        // The caption sits 5 to the right of and 7 below the picture's corner: a button at 100, 40
        // has its caption at 105, 47.
        key.CaptionLabel->SetLeft(x + 5);
        key.CaptionLabel->SetTop(y + 7);
        // The caption covers part of the picture and receives the presses there; FindImageButton
        // maps it to the same button.
        BindMouse(*key.CaptionLabel, false);
    }
    // Needs the pictures and State set above, since it chooses the first picture from them.
    RefreshImageButton(i);
    ++buttonCount_;
    return i;
}

// Fills the entry at index sliderCount_, places the knob for the initial value and then raises the
// count. The change action is not called for the initial value.
int PanelWidgetKit::CreateImageSlider(int x, int y, int width, int height, int minimum, int maximum,
                                      int initialValue, bool vertical, vcl::TImage* normalKnob,
                                      vcl::TImage* activeKnob, int knobWidth, int knobHeight,
                                      WidgetAction changeAction, vcl::TImage* offKnob)
{
    const int i = sliderCount_;
    stSliderDef& slider = sliders_[i];
    // The track first, so that the knob lies above it.
    slider.Track = new vcl::TImage(&parts_.Form);
    slider.Track->SetName(QStringLiteral("KitSlider%1Track").arg(i));
    slider.Knob = new vcl::TImage(&parts_.Form);
    slider.Knob->SetName(QStringLiteral("KitSlider%1Knob").arg(i));
    slider.OffPicture = offKnob;
    slider.NormalPicture = normalKnob;
    slider.ActivePicture = activeKnob;
    HideSource(offKnob);
    HideSource(normalKnob);
    HideSource(activeKnob);
    slider.Track->SetBounds(x, y, width, height);
    slider.Track->Show();
    // PlaceSliderKnob later moves the knob along one axis only, so the other coordinate set here
    // is final: y for a horizontal slider, x for a vertical one.
    slider.Knob->SetBounds(x, y, knobWidth, knobHeight);
    slider.Knob->Show();
    // Track and knob both get the move and release handlers, because a drag may start on either of
    // them.
    BindMouse(*slider.Track, true);
    BindMouse(*slider.Knob, true);
    slider.Disabled = 0;
    slider.Active = 0;
    slider.Value = initialValue; // unclamped: a panel's refresh brings it into range
    slider.Min = minimum;
    slider.Max = maximum;
    slider.TrackLeft = x;
    slider.TrackTop = y;
    slider.TrackWidth = width;
    slider.TrackHeight = height;
    slider.KnobWidth = knobWidth;
    slider.KnobHeight = knobHeight;
    slider.Vertical = vertical ? 1 : 0;
    slider.Index = i;
    slider.OnChange = std::move(changeAction);
    // Must come after the range, track and knob sizes are stored, as the knob's position is
    // computed from them.
    PlaceSliderKnob(i);
    ++sliderCount_;
    return i;
}

void PanelWidgetKit::SetCaptionHeight(int i, int height)
{
    vcl::TLabel* caption = keys_[i].CaptionLabel;
    if (!caption)
        return;
    // Changes a copy of this caption's font, so the other labels keep their height.
    vcl::TFont font = caption->Font();
    font.Height = height;
    caption->SetFont(font);
}

int PanelWidgetKit::CreatePanelLabel(const QString& text, int x, int y, vcl::TColor colour)
{
    const int i = labelCount_;
    stLabelDef& entry = labels_[i];
    entry.Label = NewTransparentLabel(parts_.Form, parts_.DummyLabel, text, colour);
    entry.Label->SetName(QStringLiteral("KitLabel%1").arg(i));
    // The label is in neither the button nor the slider table, so a left press on it ends in a
    // drag of the window.
    BindMouse(*entry.Label, false);
    entry.Label->SetLeft(x);
    entry.Label->SetTop(y);
    entry.Text = text;
    entry.X = x;
    entry.Y = y;
    entry.Color = colour;
    ++labelCount_;
    return i;
}

// Only the press is bound. The picture is entered in no table, so PressWidget finds no widget for
// it and lets the window drag start.
void PanelWidgetKit::PlacePicture(vcl::TImage& picture, int x, int y, int width, int height)
{
    picture.SetBounds(x, y, width, height);
    picture.Show();
    picture.OnMouseDown = vcl::Bind(this, &PanelWidgetKit::DummyMouseDown);
}

} // namespace panels
