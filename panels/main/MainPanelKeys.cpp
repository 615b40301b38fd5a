// The main panel's key releases: the two hidden sequences, and the arrow keys on the
// keyboard-selected slider (on the equaliser bands Left and Right move the selection).
#include "panels/main/MainPanel.h"
#include "platform/vcl/Application.h"

namespace panels {

void TForm2::FormKeyUp(vcl::TObject*, vcl::WORD& Key, vcl::TShiftState)
{
    switch (keySequences_.KeyReleased(uint8_t(Key & 0xFF))) {
    case HiddenKeyMatch::Sweep:
        vcl::Application().MessageBox(QStringLiteral("Who are you ? Best regards, Tobin"), QStringLiteral("Info"),
                                      vcl::MB_OK);
        hooks_.ToggleSweep();
        break;
    case HiddenKeyMatch::Expert:
        hooks_.ShowExpertWindow();
        break;
    case HiddenKeyMatch::None:
        break;
    }
    ArrowKeyOnSelectedSlider(Key);
}

void TForm2::ArrowKeyOnSelectedSlider(vcl::WORD key)
{
    const int selected = Kit.KeyboardSelectedSlider();
    if (selected == NoWidget)
        return;
    if (Kit.Slider(selected).Vertical) {
        const int last = Equaliser.LastReachableBand();
        const int band = selected - Equaliser.FirstBandSlider;
        if (key == vcl::VK_LEFT && band >= 1 && band <= last) {
            Kit.MoveKeyboardSelection(selected - 1);
            return;
        }
        if (key == vcl::VK_RIGHT && band >= 0 && band <= last - 1) {
            Kit.MoveKeyboardSelection(selected + 1);
            return;
        }
    }
    Kit.StepSelectedSliderByArrow(key);
}

} // namespace panels
