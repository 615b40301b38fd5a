// Stand-ins for the panel's layout and controls, which come with their own work: the
// widgets the commands, the level meter and the keys reach, without pictures, and
// refresh operations that only show what the commands need. Replaced as a whole.
#include "devicelink/DeviceLinkSession.h"
#include "panels/main/MainPanel.h"
#include "panels/main/MainPanelLayout.h"
#include "settingmodel/SettingModel.h"

namespace panels {

namespace ml = main_layout;

// Only the addresses are kept, so the panel owns none of the four objects and each must outlive
// its use of them. Attach comes before BuildMainPanel, which already asks the session for the
// delay range.
void TForm2::Attach(settingmodel::SettingModel& model, settingmodel::DeviceConfiguration& configuration,
                    devicelink::DeviceLinkSession& session, settingmodel::DspSink& sink)
{
    model_ = &model;
    configuration_ = &configuration;
    session_ = &session;
    sink_ = &sink;
}

// The widget indexes returned by Kit are stored here, and RefreshMainPanel uses them, so the build
// must run first. memorySlots_ must be set by then too, because the slot captions are read from
// it.
void TForm2::BuildMainPanel()
{
    EqBypassButton = Kit.CreateImageButton(ml::kEqBypassButton.left, ml::kEqBypassButton.top, ml::kEqBypassButton.width,
                                           ml::kEqBypassButton.height, nullptr, nullptr, nullptr, 0, {}, {},
                                           QStringLiteral("0"), vcl::clBlack);
    // Slot 1 starts at 233 + 158 = 391, which leaves 6 pixels after slot 0's right edge at 385.
    for (int slot = 0; slot < kMainPanelSlots; ++slot)
        SlotButton[size_t(slot)] = Kit.CreateImageButton(
            233 + 158 * slot, 29, 152, 28, nullptr, nullptr, nullptr, 0, [this](int i) { SelectMemorySlot(i); },
            [this](int i) { LoadMemorySlotFile(i); }, QString::fromStdString(memorySlots_->GetSlotFile(slot)), 13311);
    const PanelBox freq = ml::HighPassTrack(0), type = ml::HighPassTrack(1), lowType = ml::LowPassTrack(1);
    HighPassFreqSlider = Kit.CreateImageSlider(freq.left, freq.top, freq.width, freq.height, 0, 60, 0, false, nullptr,
                                               nullptr, 18, 22, {}, nullptr);
    HighPassTypeSlider = Kit.CreateImageSlider(type.left, type.top, type.width, type.height, 1, 5, 1, false, nullptr,
                                               nullptr, 18, 22, {}, nullptr);
    LowPassTypeSlider = Kit.CreateImageSlider(lowType.left, lowType.top, lowType.width, lowType.height, 1, 5, 1, false,
                                              nullptr, nullptr, 18, 22, {}, nullptr);
    // The upper end is read from the session once, at build time; a limit that changes later does
    // not reach the slider through this code.
    DelaySlider = Kit.CreateImageSlider(ml::kDelayTrack.left, ml::kDelayTrack.top, ml::kDelayTrack.width,
                                        ml::kDelayTrack.height, 0, Session().GetDeviceRangeLimit(), 0, false, nullptr,
                                        nullptr, 18, 22, {}, nullptr);
    for (int b = 0; b < ml::kEqBands; ++b) {
        const PanelBox track = ml::EqBandTrack(b);
        const int i = Kit.CreateImageSlider(track.left, track.top, track.width, track.height, ml::kEqBandMin,
                                            ml::kEqBandMax, 6, true, nullptr, nullptr, 25, 18,
                                            [this](int slider) {
                                                // The band is found by subtraction, so the thirty
                                                // sliders need consecutive indexes: creating another
                                                // slider inside this loop would shift the bands
                                                // after it.
                                                const int band = slider - FirstBandSlider;
                                                // The slider counts downwards from the top gain:
                                                // value 0 stores +6 dB, the starting value 6 stores
                                                // 0 dB and 21 stores −15 dB.
                                                Model().SetEqBandGainLinked(band, 6 - Kit.GetSliderValue(slider));
                                            },
                                            nullptr);
        if (b == 0)
            FirstBandSlider = i;
    }
    Kit.CreateBarMeter(0, 135, ml::kLevelBar.left, ml::kLevelBar.top, ml::kLevelBar.width, ml::kLevelBar.height, true,
                       16711680, 255, 0);
}

void TForm2::RefreshMainPanel()
{
    const int channel = Model().GetSelectedChannel();
    Kit.SetSliderValue(DelaySlider, Model().GetDelay(channel));
    // This is the inverse of the band sliders' action, so both must change together: a stored gain
    // of −15 gives 6 + 15 = 21, the slider's maximum.
    for (int b = 0; b < ml::kEqBands; ++b)
        Kit.SetSliderValue(FirstBandSlider + b, 6 - Model().GetEqBandGain(b, channel));
    // A selectedSlot_ of −1, set when a slot's load is refused, matches no slot, so every slot
    // button goes dark.
    for (int slot = 0; slot < kMainPanelSlots; ++slot)
        Kit.SetButtonState(SlotButton[size_t(slot)], slot == selectedSlot_ ? 1 : 0);
}

// An empty body leaves the model and the widgets as they were.
void TForm2::ApplyLowPassType() {}
void TForm2::ApplyHighPassType() {}
void TForm2::RequestCurveRepaint() {}
void TForm2::HighPassTypeAction(int) {}
void TForm2::LowPassTypeAction(int) {}

} // namespace panels
