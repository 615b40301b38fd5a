#pragma once
// The main panel (TForm2): the DSP tool's central window. Its face is built once at the
// hand-over (BuildMainPanel) from widgets of the panel widget kit; the channel, filter,
// equaliser, delay and phase controls act on the selected channel of the setting model
// and on every channel linked to it, and the refresh operations bring every control into
// line with the model. The crossover rows, the equaliser, the delay section and the
// volume are parts of their own that own their widgets; the form keeps the title bar,
// the channel and link buttons, the commands, the memory slots, the level meter, the
// keys, the pictures, the timers and the build order.
#include "panels/PanelBox.h"
#include "panels/PanelForm.h"
#include "panels/kit/PanelWidgetKit.h"
#include "panels/main/CrossoverRows.h"
#include "panels/main/DelaySection.h"
#include "panels/main/EqualiserSection.h"
#include "panels/main/HiddenKeySequences.h"
#include "panels/main/MainPanelHooks.h"
#include "panels/main/VolumeControl.h"
#include "platform/vcl/Dialogs.h"
#include "settingmodel/SettingFileLoad.h"

#include <array>
#include <cstdint>
#include <optional>

namespace devicelink {
class MainPanelLink;
}
namespace settingmodel {
class DeviceConfiguration;
class DspSink;
class MemorySlots;
} // namespace settingmodel

namespace panels {

class TForm2 final : public PanelForm {
public:
    TForm2();
    ~TForm2() override;

    // The program-wide objects the panel works on; given once by the program before the
    // hand-over builds the panel.
    void Attach(settingmodel::SettingModel& model, settingmodel::DeviceConfiguration& configuration,
                devicelink::MainPanelLink& link, settingmodel::DspSink& sink,
                settingmodel::MemorySlots& memorySlots);
    void SetHooks(MainPanelHooks hooks) { hooks_ = std::move(hooks); }
    bool IsBuilt() const { return built_; }

    // ---- the window and its layout
    void FormCreate(vcl::TObject* Sender);
    void FormActivate(vcl::TObject* Sender);
    // The next activation does not refresh the panel (set before a slot load or a Store
    // shows the progress window).
    void SuppressNextActivationRefresh() { suppressActivationRefresh_ = true; }
    void BuildMainPanel();
    void CloseMainPanel(int index);
    void MinimizeApplication(int index);
    void ShowAboutBox(int index);
    void HideAboutBox(int index);

    // ---- channel controls (each receives its widget's index)
    void SelectChannel(int index);
    void LinkButtonAction(int index);
    void EqBypassAction(int index);
    void MuteButtonAction(int index);
    // The crossover types' actions (the crossover rows').
    void HighPassTypeAction(int index) { Crossovers.HighPassTypeAction(index); }
    void LowPassTypeAction(int index) { Crossovers.LowPassTypeAction(index); }
    // The fine-equaliser button's commands (the equaliser's).
    void ResetEqFrequencies(int index) { Equaliser.ResetEqFrequencies(index); }
    void SetEqFlat(int index) { Equaliser.SetEqFlat(index); }

    // ---- refresh operations offered to the rest of the program
    void UpdateMainPanel();
    void RefreshMainPanel();
    void ApplyHighPassType() { Crossovers.ApplyHighPassType(); }
    void ApplyLowPassType() { Crossovers.ApplyLowPassType(); }
    void ShowHighPassReadouts() { Crossovers.ShowHighPassReadouts(); }
    int VolumeDbToSlider(int gainDb) const { return Volume.VolumeDbToSlider(gainDb); }
    void RefreshMuteButtons();
    // The selected channel's button and the link buttons of the link mask: the channels
    // that an edit changes.
    void RefreshChannelButtons();
    void SetChannelButtonCaption(int channel, const QString& text);
    void RequestCurveRepaint();
    void Timer3Timer(vcl::TObject* Sender);
    void Timer5Timer(vcl::TObject* Sender);
    void PaintBox1Paint(vcl::TObject* Sender);

    // ---- commands, memory slots, level meter and keys
    // What setting files are read into and written from; given once by the program.
    void SetSettingTarget(settingmodel::SettingFileTarget target) { settingTarget_.emplace(std::move(target)); }
    // Button actions; the program and the other panels call them without an index.
    void ResetSetting(int index = NoWidget);
    // False when nothing was saved: the dialog was cancelled or the file could not be
    // written (which is told).
    bool SaveSettingAs(int index = NoWidget);
    void ExportSdCardFile(int index = NoWidget);
    void StoreSettingToDevice(int index = NoWidget);
    void SelectMemorySlot(int index);
    void LoadMemorySlotFile(int index);
    void LaunchAnalyzer(int index);
    void ShowDeviceConfiguration(int index);
    void ShowAlignPanel(int index);
    void ShowConfigPanel(int index);
    // The hand-over's synchronisation: the stored or the default setting shown, and
    // the level meter started.
    void SyncMainPanel();
    void SetSelectedSlot(int slot) { selectedSlot_ = slot; }
    int GetSelectedSlot() const { return selectedSlot_; }
    // Both slot buttons show the name part of their slot's file.
    void ShowSlotFileNames();
    // The completion of the level read: runs on the transfer worker and only stores
    // the bar's value.
    void LevelReply(const uint8_t* answer, int levelOffset);
    void Timer4Timer(vcl::TObject* Sender);
    void FormKeyUp(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);

    // ---- the form's components: pictures (placed, or handed to the kit as widget faces)
    vcl::TImage* Panel;
    vcl::TImage* BassEQ;
    vcl::TImage* HighEQ;
    vcl::TImage* Parametrik;
    vcl::TImage* EQDisp;
    vcl::TImage* QFacDisplay;
    vcl::TImage* Degree;
    vcl::TImage* ChannelMask;
    vcl::TImage* KV20Logo;
    vcl::TImage* Corva;
    vcl::TImage* Kesh;
    vcl::TImage* Pelta;
    vcl::TImage* Copy_right;
    vcl::TImage* FineEQ;
    vcl::TImage* ClosePicture; // the component "Close"; Close() stays the form's own
    vcl::TImage* ClosePressed;
    vcl::TImage* Line;
    vcl::TImage* LinePressed;
    vcl::TImage* Small;
    vcl::TImage* SmallPressed;
    vcl::TImage* Reset;
    vcl::TImage* ResetPressed;
    vcl::TImage* Save;
    vcl::TImage* SavePressed;
    vcl::TImage* Store;
    vcl::TImage* StorePressed;
    vcl::TImage* Name0;
    vcl::TImage* Name1;
    vcl::TImage* NamePressed;
    vcl::TImage* Channel0;
    vcl::TImage* Channel1;
    vcl::TImage* ChannelPressed;
    vcl::TImage* Link0;
    vcl::TImage* Link1;
    vcl::TImage* Configure;
    vcl::TImage* ConfigurePressed;
    vcl::TImage* Bypass0;
    vcl::TImage* Bypass1;
    vcl::TImage* BypassPressed;
    vcl::TImage* Mute0;
    vcl::TImage* Mute1;
    vcl::TImage* MutePressed;
    vcl::TImage* Distance0;
    vcl::TImage* Distance1;
    vcl::TImage* DistancePressed;
    vcl::TImage* Delay0;
    vcl::TImage* Delay1;
    vcl::TImage* DelayPressed;
    vcl::TImage* Overview0;
    vcl::TImage* OverviewPressed;
    vcl::TImage* SliderHorizontal;
    vcl::TImage* SliderHorizontalActive;
    vcl::TImage* SliderHorizontalOff;
    vcl::TImage* SliderVertical;
    vcl::TImage* SliderVerticalOff;
    vcl::TImage* SliderVerticalActive;
    // The response curve and the level bar.
    vcl::TPaintBox* PaintBox1;
    vcl::TPaintBox* PaintBox2;
    // Timer3: curve repaint (100 ms, one shot); Timer4: level meter (200 ms);
    // Timer5: fine-equaliser follow (100 ms, always on); Timer6: never started.
    vcl::TTimer Timer3;
    vcl::TTimer Timer4;
    vcl::TTimer Timer5;
    vcl::TTimer Timer6;
    vcl::TOpenDialog OpenDialog1;
    vcl::TSaveDialog SaveDialog1;

    PanelWidgetKit Kit;

    // ---- the parts that own their widgets
    CrossoverRows Crossovers{*this};
    DelaySection Delay{*this};
    VolumeControl Volume{*this};
    EqualiserSection Equaliser{*this};

    // ---- widget indices, all set by BuildMainPanel (NoWidget before)
    int MinimizeButton = NoWidget;
    int TitleBarThirdButton = NoWidget;
    int CloseButton = NoWidget;
    int ResetButton = NoWidget;
    int SaveButton = NoWidget;
    int StoreButton = NoWidget;
    int EqBypassButton = NoWidget;
    int MuteButton = NoWidget;
    int OverviewButton = NoWidget;
    std::array<int, 2> MemorySlotButtons{NoWidget, NoWidget};
    int AnalyzerButton = NoWidget;
    int DeviceConfigButton = NoWidget; // only with the device configuration
    int ConfigureButton = NoWidget;    // only with the device configuration
    // Channel c's button is FirstChannelButton + c, its link button FirstLinkButton + c.
    int FirstChannelButton = NoWidget;
    int FirstLinkButton = NoWidget;
    std::array<int, 3> BrandLogoButtons{NoWidget, NoWidget, NoWidget};
    int AboutBoxButton = NoWidget;
    int VersionLabel = NoWidget;

private:
    // The parts build with the form's kit and helpers and act on its model and link.
    friend class CrossoverRows;
    friend class DelaySection;
    friend class VolumeControl;
    friend class EqualiserSection;

    settingmodel::SettingModel& Model() const { return *model_; }
    int SelectedChannel() const;
    // Channels with a button (5 to 8).
    int ButtonChannelCount() const;
    WidgetAction Action(void (TForm2::*handler)(int));

    // BuildMainPanel's steps.
    void PlacePictures(int count, int brand, bool configuration);
    void BuildButtons(int count, bool configuration);
    void BuildBrandLogos(int brand);
    void BuildAboutBox();
    int CreateButton(const PanelBox& box, vcl::TImage* normal, vcl::TImage* on, vcl::TImage* pressed, int state,
                     WidgetAction click, WidgetAction rightClick, const QString& caption = QStringLiteral("0"),
                     vcl::TColor captionColour = vcl::clBlack);
    int CreateHorizontalSlider(const PanelBox& track, int minimum, int maximum, int initial, WidgetAction action);
    int CreateVerticalSlider(const PanelBox& track, int minimum, int maximum, int initial, WidgetAction action,
                             vcl::TImage* offKnob);
    int CreateLabel(const QString& text, PanelPoint at, vcl::TColor colour);

    // Refresh helpers.
    void SetReadout(int label, const QString& text);
    void SetSliderRange(int slider, int minimum, int maximum);
    // The selected channel's response curve into PaintBox1.
    void DrawCurve();

    settingmodel::SettingModel* model_ = nullptr;
    settingmodel::DeviceConfiguration* configuration_ = nullptr;
    devicelink::MainPanelLink* link_ = nullptr;
    settingmodel::DspSink* sink_ = nullptr;
    settingmodel::MemorySlots* memorySlots_ = nullptr;
    MainPanelHooks hooks_;
    const MainPanelHooks& Hooks() const { return hooks_; }
    bool built_ = false;
    bool suppressActivationRefresh_ = false;

    // Commands, memory slots, level meter and keys.
    devicelink::MainPanelLink& Link() const { return *link_; }
    int SlotOfButton(int button) const;
    void SetSlotButtonCaption(int slot, const QString& text);
    void ArrowKeyOnSelectedSlider(vcl::WORD key);
    std::optional<settingmodel::SettingFileTarget> settingTarget_;
    int selectedSlot_ = -1;
    // Store reads "out.tmp" back into this buffer; the setting image fits.
    std::array<uint8_t, 4000> storeImage_{};
    HiddenKeySequences keySequences_;
};

} // namespace panels
