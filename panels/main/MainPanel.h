#pragma once
// The main panel (TForm2): channels, crossovers, equaliser, level meter and the
// commands. For now the panel window with its widget kit; the panel is built into it
// later.
#include "panels/PanelForm.h"
#include "panels/kit/PanelWidgetKit.h"
#include "panels/main/HiddenKeySequences.h"
#include "panels/main/MainPanelCommandHooks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Timer.h"
#include "settingmodel/MemorySlots.h"
#include "settingmodel/SettingFileLoad.h"

#include <array>
#include <cstdint>
#include <optional>

namespace devicelink {
class DeviceLinkSession;
}
namespace settingmodel {
class DeviceConfiguration;
class DspSink;
class SettingModel;
}

namespace panels {

// The panel's two memory-slot buttons.
inline constexpr int kMainPanelSlots = 2;

class TForm2 final : public PanelForm {
public:
    TForm2();

    // The level meter's box.
    vcl::TPaintBox* PaintBox2;
    PanelWidgetKit Kit;

    // ---- Still to come with the panel's layout and controls: the program-wide objects,
    // the builder, the refresh operations and the widget indices the commands use.
    void Attach(settingmodel::SettingModel& model, settingmodel::DeviceConfiguration& configuration,
                devicelink::DeviceLinkSession& session, settingmodel::DspSink& sink);
    void BuildMainPanel();
    void RefreshMainPanel();
    void ApplyLowPassType();
    void ApplyHighPassType();
    void RequestCurveRepaint();
    void HighPassTypeAction(int index);
    void LowPassTypeAction(int index);
    // 1 makes the next activation skip its refresh (set before a slot load or Store
    // opens the long-transfer display).
    int ActivationSuppressed = 0;
    std::array<int, kMainPanelSlots> SlotButton{NoWidget, NoWidget};
    int EqBypassButton = NoWidget;
    int HighPassFreqSlider = NoWidget;
    int HighPassTypeSlider = NoWidget;
    int LowPassTypeSlider = NoWidget;
    int DelaySlider = NoWidget;
    int FirstBandSlider = NoWidget;

    // ---- Commands, memory slots, level meter and keys
    // The program-wide memory slots, what setting files are read into and written
    // from, and the other windows the commands reach.
    void AttachCommands(settingmodel::MemorySlots& memorySlots, settingmodel::SettingFileTarget settingTarget,
                        MainPanelCommandHooks hooks);
    // Button actions.
    void ResetSetting();
    // False when nothing was saved: the dialog was cancelled or the file could not be
    // written (which is told).
    bool SaveSettingAs();
    void ExportSdCardFile();
    void StoreSettingToDevice();
    void SelectMemorySlot(int button);
    void LoadMemorySlotFile(int button);
    void LaunchAnalyzer();
    void ShowDeviceConfiguration();
    void ShowAlignPanel();
    void ShowConfigPanel();
    // For the connect hand-over and the configuration panel.
    void SyncMainPanel();
    void SetSelectedSlot(int slot);
    int GetSelectedSlot() const;
    void ShowSlotFileNames();
    // The completion of the level read: runs on the transfer worker and only stores
    // the bar's value.
    void LevelReply(const uint8_t* answer, int levelOffset);
    // Window handlers.
    void Timer4Timer(vcl::TObject* Sender);
    void FormKeyUp(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);

    // The level meter (200 ms, off until the hand-over's synchronisation).
    vcl::TTimer Timer4;
    vcl::TOpenDialog OpenDialog1;
    vcl::TSaveDialog SaveDialog1;

private:
    settingmodel::SettingModel& Model() { return *model_; }
    devicelink::DeviceLinkSession& Session() { return *session_; }
    int SlotOfButton(int button) const;
    void SetSlotButtonCaption(int slot, const QString& text);
    void ArrowKeyOnSelectedSlider(vcl::WORD key);

    settingmodel::SettingModel* model_ = nullptr;
    settingmodel::DeviceConfiguration* configuration_ = nullptr;
    devicelink::DeviceLinkSession* session_ = nullptr;
    settingmodel::DspSink* sink_ = nullptr;

    settingmodel::MemorySlots* memorySlots_ = nullptr;
    std::optional<settingmodel::SettingFileTarget> settingTarget_;
    MainPanelCommandHooks commandHooks_;
    int selectedSlot_ = -1;
    // Store reads "out.tmp" back into this buffer; the setting image fits.
    std::array<uint8_t, 4000> storeImage_{};
    HiddenKeySequences keySequences_;
};

inline TForm2::TForm2()
    : PanelForm(QStringLiteral("MainPanel")), PaintBox2(new vcl::TPaintBox(this)),
      Kit(KitFormParts{*this, *Dummy, *DummyLabel, Timer1, Timer2, PaintBox2, false})
{
    PaintBox2->SetName(QStringLiteral("PaintBox2"));
    PaintBox2->Hide();
    // The hidden caption-font label takes presses and clicks like any kit control.
    DummyLabel->OnClick = vcl::Bind(&Kit, &PanelWidgetKit::DummyClick);
    DummyLabel->OnMouseDown = vcl::Bind(&Kit, &PanelWidgetKit::DummyMouseDown);
    OnKeyUp = vcl::Bind(this, &TForm2::FormKeyUp);
    Timer4.SetEnabled(false);
    Timer4.SetInterval(200);
    Timer4.SetOnTimer(vcl::Bind(this, &TForm2::Timer4Timer));
}

} // namespace panels
