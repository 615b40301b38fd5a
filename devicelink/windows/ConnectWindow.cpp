/*
 * Builds the connect window and passes its clicks and timer ticks to the session, which calls back
 * through the ConnectUi methods for boxes, the demo list and the transfer bar. Connect starts
 * Timer1, whose ticks run the handshake step by step; Timer4 or closing the window leads to the
 * session's CloseByUser. The progress bar and the demo list share one place, so they take turns
 * there. Calls from other threads come in through Synchronize, which waits for the GUI thread, or
 * through Queue, which does not.
 */
#include "devicelink/windows/ConnectWindow.h"

#include "devicelink/flows/FirmwareUpdate.h"
#include "devicelink/windows/FirmwareUpdateWindowSteps.h"
#include "devicelink/pictures/MakerPicture.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DesignScaling.h"
#include "platform/vcl/Rtl.h"
#include "settingmodel/DemoModels.h"
#include "settingmodel/DeviceDescription.h"

#include <QThread>

namespace devicelink {

namespace {

using vcl::PlaceScaled;
using vcl::Scaled;

vcl::TFont WindowFont(vcl::TColor colour)
{
    vcl::TFont font;
    font.Name = QStringLiteral("MS Sans Serif");
    // A negative Height means the height of the characters without the cell's extra leading. At
    // the 0.8 scale 15 design units become 12 pixels.
    font.Height = -Scaled(15);
    font.Color = colour;
    return font;
}

// DejaVu Sans, which stands in for "MS Sans Serif", is wider: the texts that must fit
// a place of their own use its condensed cut.
vcl::TFont NarrowFont(vcl::TColor colour)
{
    vcl::TFont font = WindowFont(colour);
    font.Name = QStringLiteral("DejaVu Sans Condensed");
    font.Height = -11;
    return font;
}

unsigned BoxFlags(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok:
        return vcl::MB_OK;
    case BoxButtons::OkCancel:
        return vcl::MB_OKCANCEL;
    case BoxButtons::YesNo:
        return vcl::MB_YESNO;
    case BoxButtons::YesNoCancel:
        return vcl::MB_YESNOCANCEL;
    }
    // Reached only by a value outside the enumeration, which then gets a plain OK box.
    return vcl::MB_OK;
}

// Every id other than OK, Yes and No counts as Cancel, so an unexpected result is not taken for
// consent.
BoxAnswer AnswerOf(int id)
{
    switch (id) {
    case vcl::IDOK:
        return BoxAnswer::Ok;
    case vcl::IDYES:
        return BoxAnswer::Yes;
    case vcl::IDNO:
        return BoxAnswer::No;
    default:
        return BoxAnswer::Cancel;
    }
}

constexpr unsigned kHandshakeFirstTickMs = 200;
constexpr unsigned kStopTimerMs = 200;
constexpr int kProgressBarMaximum = 14336;
// Keeps the wait for a demo choice from using a whole processor core.
constexpr unsigned long kDemoWaitPauseMs = 5;

} // namespace

// What "Firmware Update" does to the connect window on its way.
class TForm1::FlashingUi final : public FirmwareUpdateUi {
public:
    explicit FlashingUi(TForm1& form) : form_(form) {}
    void PrepareFlashing() override
    {
        form_.ProgressBar1->Show();
        // There is no "Option Menu" button on this window to hide.
        form_.session_.SetSaveReminder(false);
    }
    // A warning: Enter takes No.
    bool AskToContinue(std::string_view text, std::string_view caption) override
    {
        return form_.AskYesNo(text, caption);
    }
    void LinkMarkedConnected() override { form_.Button1->SetEnabled(false); }
    std::optional<std::string> ChooseHexFile(std::string_view filter) override
    {
        return ChooseHexFileIn(form_.OpenDialog1, filter);
    }
    void HexFileChosen() override { form_.Button2->SetEnabled(false); }
    void SetFlashProgress(int position) override { PaintFlashProgress(*form_.ProgressBar1, position); }
    void ShowFlashFailure(std::string_view text, std::string_view caption) override
    {
        form_.MessageBox(text, caption, BoxButtons::Ok);
    }

private:
    TForm1& form_;
};

TForm1::TForm1(DeviceLinkSession& session)
    : vcl::TForm(QStringLiteral("Tunedeck")), session_(session), gesture_(session.FlashingSetup().gesture)
{
    SetBorderStyle(vcl::bsDialog);
    SetClientSize(Scaled(206), Scaled(236));
    SetColor(vcl::clBlack);
    SetFont(WindowFont(vcl::clWindowText));

    Button1 = new vcl::TButton(this, QStringLiteral("Connect"));
    PlaceScaled(*Button1, 20, 10, 168, 31);
    Button1->SetFont(WindowFont(vcl::clBlack));
    Button1->SetColor(vcl::clBtnFace);
    Button1->OnClick = vcl::Bind(this, &TForm1::Button1Click);

    Image1 = new vcl::TImage(this);
    const QImage maker = DrawMakerPicture(Scaled(123), Scaled(54));
    Image1->SetBounds(Scaled(30), Scaled(49), maker.width(), maker.height());
    Image1->SetCenter(true);
    Image1->SetAutoSize(true);
    Image1->SetPicture(vcl::TPicture(maker, QStringLiteral("maker")));

    CheckBox1 = new vcl::TCheckBox(this, QStringLiteral("Read DSP Setting"));
    PlaceScaled(*CheckBox1, 30, 118, 139, 21);
    CheckBox1->SetFont(NarrowFont(vcl::clWhite));
    CheckBox1->SetCheckedSilently(true);

    ProgressBar1 = new vcl::TProgressBar(this);
    PlaceScaled(*ProgressBar1, 10, 148, 188, 21);
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(kProgressBarMaximum);
    ProgressBar1->SetColor(vcl::clBtnFace);
    ProgressBar1->Hide();

    ComboBox1 = new vcl::TComboBox(this, vcl::TComboBox::csDropDown);
    // The same left, top and width as the progress bar. Both start hidden, and ShowTransferWindow
    // hides this list before it shows the bar.
    PlaceScaled(*ComboBox1, 10, 148, 188, 24);
    QStringList demoModels;
    for (const settingmodel::DemoModel& demo : settingmodel::kDemoModels)
        demoModels << vcl::QStringOf(demo.listText);
    // Kept in the order of kDemoModels, so the index that ChooseDemoModel returns is an index into
    // that table. The "Select Demo" prompt below is mere text and not an item, so it shifts no
    // index.
    ComboBox1->SetItems(demoModels);
    ComboBox1->SetText(QString::fromLatin1(kSelectDemoText));
    ComboBox1->SetColor(vcl::clWindow);
    ComboBox1->SetFont(NarrowFont(vcl::clWindowText));
    ComboBox1->OnChange = vcl::Bind(this, &TForm1::ComboBox1Change);
    ComboBox1->Hide();

    Button2 = new vcl::TButton(this, QStringLiteral("Firmware Update"));
    PlaceScaled(*Button2, 39, 177, 130, 21);
    Button2->SetColor(vcl::clBtnFace);
    Button2->OnClick = vcl::Bind(this, &TForm1::Button2Click);
    Button2->Hide();

    Label1 = new vcl::TLabel(this);
    Label1->SetLeft(Scaled(10));
    Label1->SetTop(Scaled(207));
    // The version text would run into the right border in the other texts' size.
    vcl::TFont versionFont = NarrowFont(vcl::clWhite);
    versionFont.Height = -10;
    Label1->SetFont(versionFont);

    // Both timers stay off until they are needed: Button1Click starts Timer1, StartStopTimer
    // starts Timer4.
    Timer1.SetEnabled(false);
    Timer1.SetInterval(kHandshakeFirstTickMs);
    Timer1.SetOnTimer(vcl::Bind(this, &TForm1::Timer1Timer));
    Timer4.SetEnabled(false);
    Timer4.SetInterval(kStopTimerMs);
    Timer4.SetOnTimer(vcl::Bind(this, &TForm1::Timer4Timer));

    // Must stay last: it runs FormCreate, which writes to Label1, and it may show a message box,
    // so the controls and timers have to be ready.
    FinishWindowCreation(*this, session_);
}

TForm1::~TForm1()
{
    // The transfer worker ends here, while the controls it reports to still exist. Tasks already
    // queued find alive_ gone afterwards and do nothing.
    DetachWindow(session_);
}

void TForm1::FormCreate(vcl::TObject*)
{
    Label1->SetCaption(QString::fromStdString(settingmodel::GetVersionText()));
    session_.OpenDspWriteLog();
}

void TForm1::Button1Click(vcl::TObject*)
{
    // Done before the attempt, so the gesture stays off even when connecting fails. In that case
    // Button1 stays enabled and the user can try again.
    gesture_.SwitchOff();
    Button2->Hide();
    if (session_.Connect() != ConnectOutcome::Connected)
        return;
    CheckBox1->Hide();
    // Timer1Timer overwrites the interval with the one each step asks for, so the first tick's
    // interval is set again here.
    Timer1.SetInterval(kHandshakeFirstTickMs);
    Timer1.SetEnabled(true);
    Button1->SetEnabled(false);
}

void TForm1::ComboBox1Change(vcl::TObject*)
{
    demoModelChosen_ = true;
}

void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction& Action)
{
    // When the session refuses to close, caNone keeps the window open.
    if (!session_.CloseByUser())
        Action = vcl::caNone;
}

void TForm1::Timer1Timer(vcl::TObject*)
{
    // Off while the step runs: a box or the demo wait pumps messages, and a further tick would
    // otherwise enter the handshake a second time. It is switched on again only if the step asks
    // for another, at the interval the step names.
    Timer1.SetEnabled(false);
    const HandshakeStep step = session_.ConnectHandshake();
    if (!step.again)
        return;
    Timer1.SetInterval(step.intervalMs);
    Timer1.SetEnabled(true);
}

void TForm1::Timer4Timer(vcl::TObject*)
{
    // Makes the timer fire once per StartStopTimer, even if closing takes longer than one
    // interval.
    Timer4.SetEnabled(false);
    session_.CloseByUser();
}

void TForm1::FormMouseDown(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int, int)
{
    // Each press is fed to the gesture, and the window changes only on one for which it returns
    // true.
    if (!gesture_.Press(GestureButtonOf(Button)))
        return;
    CheckBox1->Hide();
    Button2->Show();
}

void TForm1::Button2Click(vcl::TObject*)
{
    // The update runs within this call on the GUI thread, so the adapter can live on the stack.
    // Its result is noted before Close, because closing leads through FormClose to CloseByUser.
    FlashingUi ui(*this);
    session_.NoteFlashing(RunFirmwareUpdate(session_.Link(), session_.Flashing(), ui));
    // In every case: closing runs the stop sequence and ends the program.
    Close();
}

BoxAnswer TForm1::MessageBox(std::string_view text, std::string_view caption, BoxButtons buttons)
{
    return AnswerOf(vcl::Application().MessageBox(vcl::QStringOf(text), vcl::QStringOf(caption), BoxFlags(buttons)));
}

std::optional<int> TForm1::ChooseDemoModel()
{
    // Clears an earlier choice, so that only a change made during this wait ends it.
    demoModelChosen_ = false;
    ComboBox1->Show();
    // Waits inside the call while still handling messages, since ComboBox1Change has to run to set
    // the flag. The end of the program or of the session also ends the wait.
    while (!demoModelChosen_ && !vcl::Application().Terminated() && !session_.Ended()) {
        vcl::Application().ProcessMessages();
        // Checked again so that a choice made during ProcessMessages is returned without the
        // pause.
        if (!demoModelChosen_)
            QThread::msleep(kDemoWaitPauseMs);
    }
    // Tests the choice and not the reason the loop ended: a model picked just as the program
    // terminates is still returned.
    if (!demoModelChosen_)
        return std::nullopt;
    return ComboBox1->ItemIndex();
}

void TForm1::HideConnectWindow()
{
    Hide();
}

void TForm1::EndProgram()
{
    // Timers stop first, so that no handshake or stop tick starts while the application winds
    // down.
    Timer1.SetEnabled(false);
    Timer4.SetEnabled(false);
    vcl::Application().Terminate();
}

bool TForm1::AskOnGuiThread(std::string_view text, std::string_view caption, const std::function<bool()>& stillWanted)
{
    bool yes = false;
    // The caller waits here until the box is answered, which is why the lambda may capture locals
    // by reference. stillWanted is asked on the GUI thread just before the box, as the question
    // may have lapsed meanwhile; the answer is then false.
    vcl::Application().Synchronize([&] {
        if (stillWanted())
            yes = MessageBox(text, caption, BoxButtons::YesNo) == BoxAnswer::Yes;
    });
    return yes;
}

void TForm1::RunOnGuiThread(std::function<void()> task)
{
    vcl::Application().Synchronize(std::move(task));
}

void TForm1::StartStopTimer()
{
    // The stop sequence begins on a later tick, 200 ms on, and not inside the caller's own call.
    Timer4.SetEnabled(true);
}

bool TForm1::BoxOpen() const
{
    return vcl::Application().ModalLevel() > 0;
}

void TForm1::RunWhenNoBoxIsOpen(std::function<void()> task)
{
    // The task may run long after this call, so it holds a weak reference to alive_ and is dropped
    // if the window has gone by then.
    vcl::Application().QueueAfterModal([alive = std::weak_ptr<int>(alive_), task = std::move(task)] {
        if (alive.lock())
            task();
    });
}

void TForm1::ShowTransferWindow()
{
    // The bar takes the place of the demo list.
    ComboBox1->Hide();
    ProgressBar1->Show();
    BringToFront();
}

void TForm1::SetTransferBarMaximum(int maximum)
{
    ProgressBar1->SetMax(maximum);
}

void TForm1::SetTransferBarPosition(int position)
{
    ProgressBar1->SetPosition(position);
}

void TForm1::RemoveBorderIcons()
{
    // Zero is the empty set of icons, which leaves the title bar without a close button.
    SetBorderIcons(0);
}

void TForm1::HideTransferWindow()
{
    ProgressBar1->SetColor(vcl::clBtnFace);
    ProgressBar1->Hide();
    Hide();
}

void TForm1::ShowMessage(std::string_view text, std::string_view caption)
{
    MessageBox(text, caption, BoxButtons::Ok);
}

bool TForm1::AskYesNo(std::string_view text, std::string_view caption)
{
    // Calls the application directly because BoxButtons can express neither the warning icon nor
    // the default button. Any answer but Yes gives false.
    return vcl::Application().MessageBox(vcl::QStringOf(text), vcl::QStringOf(caption),
                                         vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2) == vcl::IDYES;
}

void TForm1::ShowSystemMessage(std::string_view text, std::string_view caption)
{
    MessageBox(text, caption, BoxButtons::Ok);
}

void TForm1::ProcessPendingMessages()
{
    vcl::Application().ProcessMessages();
}

void TForm1::PostToGuiThread(std::function<void()> task)
{
    // Returns without waiting, unlike RunOnGuiThread, so a worker is not held up by the GUI. The
    // task must therefore own what it uses and not refer to the caller's locals.
    vcl::Application().Queue([alive = std::weak_ptr<int>(alive_), task = std::move(task)] {
        if (alive.lock())
            task();
    });
}

} // namespace devicelink
