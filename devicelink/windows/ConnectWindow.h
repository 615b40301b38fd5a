#pragma once
// The connect window: the DSP tool's first window. It shows the
// version, "Connect", the maker's picture and "Read DSP Setting"; it offers the demo
// models when no processor is found, runs the connect handshake from Timer1 and the
// stop sequence when it is closed or from Timer4, and it is the window in which long
// transfers show their progress. Design units of 120 pixels per inch are scaled by 0.8.
#include "devicelink/session/ConnectUi.h"
#include "devicelink/session/DeviceLinkSession.h"
#include "devicelink/flows/FirmwareGesture.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <memory>

namespace devicelink {

// The demo list's initial text.
inline constexpr const char* kSelectDemoText = "             Select Demo            ";

class TForm1 final : public vcl::TForm, public ConnectUi {
public:
    // The session gets this window as its user interface; the window's creation
    // handler runs at the end (the version text, "alltrans.txt").
    explicit TForm1(DeviceLinkSession& session);
    ~TForm1() override;

    // Event handlers.
    void FormCreate(vcl::TObject* Sender);
    void Button1Click(vcl::TObject* Sender);
    void ComboBox1Change(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    void Timer1Timer(vcl::TObject* Sender);
    void Timer4Timer(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);
    void FormMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);

    // Whether the hidden firmware-update gesture still works ("Connect" ends it for good).
    bool FirmwareGestureEnabled() const { return gesture_.State() != GestureState::SwitchedOff; }
    GestureState FirmwareGestureState() const { return gesture_.State(); }
    bool DemoModelChosen() const { return demoModelChosen_; }

    // ConnectUi.
    BoxAnswer MessageBox(std::string_view text, std::string_view caption, BoxButtons buttons) override;
    std::optional<int> ChooseDemoModel() override;
    void HideConnectWindow() override;
    void EndProgram() override;
    bool AskOnGuiThread(std::string_view text, std::string_view caption,
                        const std::function<bool()>& stillWanted) override;
    void RunOnGuiThread(std::function<void()> task) override;
    void StartStopTimer() override;
    bool BoxOpen() const override;
    void RunWhenNoBoxIsOpen(std::function<void()> task) override;
    // TransferDisplay.
    void ShowTransferWindow() override;
    void SetTransferBarMaximum(int maximum) override;
    void SetTransferBarPosition(int position) override;
    void RemoveBorderIcons() override;
    void HideTransferWindow() override;
    void ShowMessage(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    void ShowSystemMessage(std::string_view text, std::string_view caption) override;
    void ProcessPendingMessages() override;
    void PostToGuiThread(std::function<void()> task) override;

    vcl::TButton* Button1;
    vcl::TImage* Image1;
    vcl::TCheckBox* CheckBox1;
    vcl::TProgressBar* ProgressBar1;
    vcl::TComboBox* ComboBox1;
    vcl::TButton* Button2;
    vcl::TLabel* Label1;
    vcl::TTimer Timer1;
    vcl::TTimer Timer4;
    vcl::TOpenDialog OpenDialog1;

private:
    class FlashingUi;

    DeviceLinkSession& session_;
    FirmwareGesture gesture_;
    bool demoModelChosen_ = false;
    // Tasks the worker posts run only while the window (and the session it serves)
    // still exists: a bar position may still be queued when the program ends.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace devicelink
