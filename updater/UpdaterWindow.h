#pragma once
// The updater's one window: the picture, the version text and the two update
// buttons (shown by Timer3 shortly after start). A button opens the device and
// starts the handshake on Timer1; after the identification the file dialog, the
// download and the result message follow, and the program ends.
#include "devicelink/flows/FirmwareGesture.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "updater/UpdateSession.h"
#include "updater/UpdaterUi.h"

#include <string>

namespace updater {

// The version text of the updater's window.
std::string GetVersionText();

class TForm1 final : public vcl::TForm, public UpdaterUi {
public:
    // The session gets this window as its user interface; the creation handler runs at the end.
    explicit TForm1(UpdateSession& session);
    ~TForm1() override;

    // Event handlers.
    void FormCreate(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    void Button3Click(vcl::TObject* Sender);
    void Button4Click(vcl::TObject* Sender);
    void Timer1Timer(vcl::TObject* Sender);
    void Timer3Timer(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);
    void FormMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);

    devicelink::GestureState FirmwareGestureState() const { return gesture_.State(); }

    // UpdaterUi.
    void WithdrawUpdateButtons() override;
    void ShowOkBox(std::string_view text, std::string_view caption) override;
    std::optional<std::string> ChooseProgramFile(std::string_view filter) override;
    void EndProgram() override;
    // TransferDisplay: the updater has no long-transfer display.
    void ShowTransferWindow() override {}
    void SetTransferBarMaximum(int) override {}
    void SetTransferBarPosition(int) override {}
    void RemoveBorderIcons() override {}
    void HideTransferWindow() override {}
    void ShowMessage(std::string_view text, std::string_view caption) override { ShowOkBox(text, caption); }
    void ShowSystemMessage(std::string_view text, std::string_view caption) override { ShowOkBox(text, caption); }
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    void ProcessPendingMessages() override;
    void PostToGuiThread(std::function<void()> task) override;

    vcl::TImage* Image1;
    vcl::TLabel* Label1;
    vcl::TButton* Button3;
    vcl::TButton* Button4;
    vcl::TButton* Button2;
    vcl::TProgressBar* ProgressBar1;
    vcl::TTimer Timer1;
    vcl::TTimer Timer3;
    vcl::TOpenDialog OpenDialog1;

private:
    class FlashingUi;
    void StartUpdate(int updateType);
    void FitVersionText();

    UpdateSession& session_;
    devicelink::FirmwareGesture gesture_;
};

} // namespace updater
