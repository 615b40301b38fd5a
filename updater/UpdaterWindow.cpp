/*
 * Builds the updater's fixed-size dialog and turns button presses, timer ticks and a mouse gesture
 * into calls on the session. An update button opens the link and lets Timer1 repeat the handshake
 * until it finishes; the gesture instead swaps the update buttons for the flashing button. Both
 * paths end in Close(). In the other direction the session reaches the user through the UpdaterUi
 * methods implemented here.
 */
#include "updater/UpdaterWindow.h"

#include "devicelink/flows/FirmwareUpdate.h"
#include "devicelink/windows/FirmwareUpdateWindowSteps.h"
#include "updater/UpdaterPicture.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Rtl.h"

namespace updater {

namespace {

constexpr unsigned kHandshakeFirstTickMs = 200;
constexpr unsigned kShowButtonsMs = 10;
constexpr int kProgressBarMaximum = 14336;

} // namespace

// What "Firmware Update" does to the updater's window on its way: no "Connect"
// to disable and no save reminder here.
class TForm1::FlashingUi final : public devicelink::FirmwareUpdateUi {
public:
    explicit FlashingUi(TForm1& form) : form_(form) {}
    void PrepareFlashing() override { form_.ProgressBar1->Show(); }
    // A warning: Enter takes No.
    bool AskToContinue(std::string_view text, std::string_view caption) override
    {
        return form_.AskYesNo(text, caption);
    }
    void LinkMarkedConnected() override {}
    std::optional<std::string> ChooseHexFile(std::string_view filter) override
    {
        return devicelink::ChooseHexFileIn(form_.OpenDialog1, filter);
    }
    // A disabled button gives no clicks, so Button2Click cannot be entered again while this
    // flashing is still running.
    void HexFileChosen() override { form_.Button2->SetEnabled(false); }
    void SetFlashProgress(int position) override { devicelink::PaintFlashProgress(*form_.ProgressBar1, position); }
    void ShowFlashFailure(std::string_view text, std::string_view caption) override
    {
        form_.ShowOkBox(text, caption);
    }

private:
    TForm1& form_;
};

std::string GetVersionText()
{
    return "Version 2.10, Rev 1, 06-03-2011";
}

TForm1::TForm1(UpdateSession& session)
    : vcl::TForm(QStringLiteral("VQ-File-Update")), session_(session), gesture_(session.FlashingSetup().gesture)
{
    SetBorderStyle(vcl::bsDialog);
    SetClientSize(168, 192);
    SetColor(vcl::clBlack);

    Image1 = new vcl::TImage(this);
    Image1->SetBounds(24, 8, 123, 54);
    Image1->SetCenter(true);
    Image1->SetPicture(vcl::TPicture(updater::DrawUpdaterPicture(123, 54), QStringLiteral("updater")));

    Label1 = new vcl::TLabel(this);
    Label1->SetLeft(8);
    Label1->SetTop(168);
    vcl::TFont labelFont;
    labelFont.Name = QStringLiteral("DejaVu Sans Condensed");
    labelFont.Height = -11;
    labelFont.Color = vcl::clWhite;
    Label1->SetFont(labelFont);

    Button3 = new vcl::TButton(this, QStringLiteral("Update VQ1 File"));
    Button3->SetBounds(8, 72, 153, 41);
    Button3->OnClick = vcl::Bind(this, &TForm1::Button3Click);
    Button3->Hide();
    Button4 = new vcl::TButton(this, QStringLiteral("Update VQ2 File"));
    Button4->SetBounds(8, 120, 153, 41);
    Button4->OnClick = vcl::Bind(this, &TForm1::Button4Click);
    Button4->Hide();
    for (vcl::TButton* button : {Button3, Button4})
        button->SetColor(vcl::clBtnFace);

    // The microcontroller flashing's button and bar, hidden until the gesture.
    Button2 = new vcl::TButton(this, QStringLiteral("Firmware Update"));
    // This button and the progress bar lie on top of Button4's area (y 120 to 161), so they may
    // only be visible once the update buttons are hidden.
    Button2->SetBounds(32, 144, 105, 17);
    Button2->SetColor(vcl::clBtnFace);
    Button2->OnClick = vcl::Bind(this, &TForm1::Button2Click);
    Button2->Hide();
    ProgressBar1 = new vcl::TProgressBar(this);
    ProgressBar1->SetBounds(8, 120, 153, 17);
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(kProgressBarMaximum);
    ProgressBar1->Hide();

    Timer1.SetEnabled(false);
    Timer1.SetInterval(kHandshakeFirstTickMs);
    Timer1.SetOnTimer(vcl::Bind(this, &TForm1::Timer1Timer));
    Timer3.SetInterval(kShowButtonsMs);
    Timer3.SetOnTimer(vcl::Bind(this, &TForm1::Timer3Timer));
    Timer3.SetEnabled(true);

    // Has to stay last: the creation handler sets and measures Label1, so the controls must exist
    // by then.
    devicelink::FinishWindowCreation(*this, session_);
}

TForm1::~TForm1()
{
    // In main() the session is declared before the window and outlives it, while holding a plain
    // pointer to its user interface.
    devicelink::DetachWindow(session_);
}

void TForm1::FormCreate(vcl::TObject*)
{
    Label1->SetCaption(QString::fromStdString(GetVersionText()));
    FitVersionText();
    session_.CreateDspWriteLog();
}

// The version text keeps as much room to the window's right edge as to its left:
// where the font is wider than the one the window was laid out for, a smaller size.
void TForm1::FitVersionText()
{
    // Heights are negative, so counting up makes the text smaller: from -11 at most three steps to
    // -8. With Left 8 and a client width of 168 the text may be 152 pixels wide; at -8 the loop
    // gives up even if it is wider.
    constexpr int kSmallestHeight = -8;
    vcl::TFont font = Label1->Font();
    while (Label1->Left() + Label1->Width() > ClientWidth() - Label1->Left() && font.Height < kSmallestHeight) {
        ++font.Height;
        Label1->SetFont(font);
    }
}

void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction&)
{
    // Timers go off first, so that no tick starts a handshake step or shows the buttons during the
    // stop sequence.
    Timer1.SetEnabled(false);
    Timer3.SetEnabled(false);
    // After an update the stop sequence has run already; it runs once.
    session_.CloseUpdateSession();
}

void TForm1::Button3Click(vcl::TObject*)
{
    // Types count from 1 because StartUpdate reads 0 as "nothing started yet"; the t of
    // DownloadProgramFromDialog counts from 0 instead.
    StartUpdate(1);
}

void TForm1::Button4Click(vcl::TObject*)
{
    StartUpdate(2);
}

void TForm1::StartUpdate(int updateType)
{
    // One update per run: a second press while the handshake probes changes nothing.
    if (session_.UpdateType() != 0 || session_.Closed())
        return;
    // From here the flashing can no longer be revealed or started beside the update, which uses
    // the same link.
    gesture_.SwitchOff();
    Button2->Hide();
    // On failure the session has already shown its message, so only closing is left.
    if (!session_.Open(updateType)) {
        Close();
        return;
    }
    Timer1.SetInterval(kHandshakeFirstTickMs);
    Timer1.SetEnabled(true);
}

void TForm1::Timer1Timer(vcl::TObject*)
{
    // Off before the step, because the last step runs the whole update with its dialogs and a
    // running timer could enter it again. The next probe is therefore timed from the end of this
    // one.
    Timer1.SetEnabled(false);
    Timer1.SetInterval(devicelink::kProbeIntervalMs);
    if (session_.HandshakeStep() == HandshakeResult::ProbeAgain) {
        Timer1.SetEnabled(true);
        return;
    }
    Close();
}

// The timer is not switched off here, so it shows the buttons again every 10 ms. Code that hides
// them must disable Timer3 as well, or they come back.
void TForm1::Timer3Timer(vcl::TObject*)
{
    Button3->Show();
    Button4->Show();
}

void TForm1::FormMouseDown(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int, int)
{
    if (!gesture_.Press(devicelink::GestureButtonOf(Button)))
        return;
    Timer3.SetEnabled(false);
    Button3->Hide();
    Button4->Hide();
    Button2->Show();
}

void TForm1::Button2Click(vcl::TObject*)
{
    FlashingUi ui(*this);
    // Runs to its end before returning, so the ui object on the stack lives long enough. The
    // outcome is noted before closing because main() derives the exit status from the session
    // afterwards.
    session_.NoteFlashing(devicelink::RunFirmwareUpdate(session_.Link(), session_.Flashing(), ui));
    // In every case: closing runs the updater's stop sequence and ends the program.
    Close();
}

void TForm1::WithdrawUpdateButtons()
{
    Timer3.SetEnabled(false);
    Button3->Hide();
    Button4->Hide();
}

void TForm1::ShowOkBox(std::string_view text, std::string_view caption)
{
    vcl::Application().MessageBox(vcl::QStringOf(text), vcl::QStringOf(caption), vcl::MB_OK);
}

bool TForm1::AskYesNo(std::string_view text, std::string_view caption)
{
    // No is the default button, and any answer other than Yes counts as No.
    return vcl::Application().MessageBox(vcl::QStringOf(text), vcl::QStringOf(caption),
                                         vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2) == vcl::IDYES;
}

std::optional<std::string> TForm1::ChooseProgramFile(std::string_view filter)
{
    OpenDialog1.SetFilter(vcl::QStringOf(filter));
    // Filter indexes count from 1. The dialog object is kept between calls and also serves the hex
    // file choice, so filter and index are set each time.
    OpenDialog1.SetFilterIndex(1);
    if (!OpenDialog1.Execute() || OpenDialog1.FileName().isEmpty())
        return std::nullopt;
    return vcl::StdStringOf(OpenDialog1.FileName());
}

void TForm1::EndProgram()
{
    Timer1.SetEnabled(false);
    Timer3.SetEnabled(false);
    vcl::Application().Terminate();
}

void TForm1::ProcessPendingMessages()
{
    // Other handlers can run inside this call, including button clicks; the guard in StartUpdate
    // and the stopped Timer1 keep a running update from being started twice.
    vcl::Application().ProcessMessages();
}

void TForm1::PostToGuiThread(std::function<void()> task)
{
    vcl::Application().Queue(std::move(task));
}

} // namespace updater
