// The align panel's window: its design-time pictures, the program-wide objects it works
// on, and the handlers of the window itself.
#include "panels/align/AlignPanel.h"

#include "platform/vcl/Application.h"

namespace panels {

TForm5::TForm5()
    : PanelForm(QStringLiteral("AlignPanel")),
      pictures_(*this, pictures::Form::Align,
                {// The face, the pictures placed on it (logo and masks), then the bitmaps
                 // that the buttons and knobs borrow.
                 "Panel", "KV20Logo", "ChannelF", "ChannelG", "BlockMask0", "BlockMask1", "BlockMask2",
                 "BlockMask4", "Line", "LinePressed", "Small", "SmallPressed", "Close", "ClosePressed", "DSPMenu",
                 "DSPMenuPressed", "Mute0", "Mute1", "MutePressed", "Distance0", "Distance1", "DistancePressed",
                 "Delay0", "Delay1", "DelayPressed", "SliderHorizontal", "SliderHorizontalActive",
                 "SliderHorizontalOff", "Corva", "Kesh", "Pelta", "Copy_right"}),
      Kit(KitFormParts{*this, *Dummy, *DummyLabel, Timer1, Timer2, nullptr, true})
{
    // Until the build, the face is a design-time picture that drags the window.
    vcl::TImage* face = pictures_["Panel"];
    face->SetBounds(0, 0, 1024, 768);
    face->Show();
    face->OnMouseDown = vcl::Bind(this, &TForm5::PanelMouseDown);
    OnActivate = vcl::Bind(this, &TForm5::FormActivate);
    OnKeyUp = vcl::Bind(this, &TForm5::FormKeyUp);
}

void TForm5::Attach(settingmodel::AlignEdits& model, const devicelink::ProcessorValues& processor,
                    AlignPanelHooks hooks)
{
    model_ = &model;
    processor_ = &processor;
    hooks_ = std::move(hooks);
}

void TForm5::PanelMouseDown(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int, int)
{
    if (Button == vcl::mbLeft)
        StartCaptionDrag();
}

void TForm5::FormActivate(vcl::TObject*)
{
    // Changes made on the main panel show here from the next activation on.
    if (!built_)
        return;
    RefreshAlignDelayReadouts();
    RefreshAlignPhaseReadouts();
    RefreshAlignModeButtons();
    RefreshAlignMuteButtons();
}

void TForm5::FormKeyUp(vcl::TObject*, vcl::WORD& Key, vcl::TShiftState)
{
    Kit.StepSelectedSliderByArrow(Key);
}

void TForm5::MinimizeApplication(int)
{
    vcl::Application().Minimize();
}

void TForm5::CloseAlignPanel(int)
{
    Hide();
}

void TForm5::ShowMainPanel(int)
{
    hooks_.ShowMainPanel();
}

void TForm5::ShowAboutBox(int)
{
    Kit.Button(aboutBox_).Image->Show();
    Kit.PanelLabel(versionLabel_).Label->Show();
}

void TForm5::HideAboutBox(int)
{
    Kit.Button(aboutBox_).Image->Hide();
    Kit.PanelLabel(versionLabel_).Label->Hide();
}

} // namespace panels
