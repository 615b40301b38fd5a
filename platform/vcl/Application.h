#pragma once
// TApplication: the one object behind the windows of a program. It runs the message
// loop, processes pending messages, shows message boxes and exceptions, knows the main
// and the active form (for OnActivate), and holds the two seams tests replace: the
// TimerService and the DialogProvider. Exactly one exists at a time (a test makes a
// fresh one); a QApplication must exist first.
#include "platform/vcl/DialogProvider.h"
#include "platform/vcl/TimerService.h"
#include "platform/vcl/Types.h"

#include <QPoint>
#include <QString>

#include <exception>
#include <stdexcept>
#include <functional>
#include <memory>
#include <vector>

namespace vcl {

class TForm;

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The application of this program; Current() requires one.
    static TApplication& Current();
    static TApplication* Instance();

    // Seams. The replacements are not owned; set them before any timer or box is used.
    TimerService& Timers() { return timers_ ? *timers_ : *qtTimers_; }
    DialogProvider& Dialogs() { return dialogs_ ? *dialogs_ : *qtDialogs_; }
    void SetTimerService(TimerService* service) { timers_ = service; }
    void SetDialogProvider(DialogProvider* provider) { dialogs_ = provider; }

    // The message loop, after showing the main form as the platform did; returns at once
    // when Terminate came first.
    void Run();
    // Handles the window messages that are waiting, then returns (timers, clicks and keys
    // can run inside).
    void ProcessMessages();
    // Waits for the next message and handles it (and what else is waiting): the body of a
    // wait loop such as `while (!chosen && !Application().Terminated()) HandleMessage();`.
    // Ticks of a ManualTimerService are not messages: a test ends such a wait with a real
    // event (a QTimer::singleShot, a posted Queue call).
    void HandleMessage();
    // Ends the message loop (and any nested one) after the current message.
    void Terminate();
    bool Terminated() const { return terminated_; }
    void Minimize();

    // Application->MessageBox(text, caption, flags) -> IDOK, IDYES... through the provider.
    // A box takes the mouse: a press in progress on a form ends first (TForm::EndMousePress).
    int MessageBox(const QString& text, const QString& caption, unsigned flags);
    // Ends the press in progress on every form, as a modal box or dialog opens.
    void EndMousePresses();
    // The exception display: the message in a box captioned with the title, OK.
    void ShowException(const std::exception& error);

    // Boxes and dialogs are modal: ModalStarted as one opens, ModalFinished as it closes
    // (MessageBox, ShowException and the file dialogs do it); ModalLevel counts the open
    // ones. What runs while the level is above 0 (a timer's tick, a posted call, the kit's
    // timed click) runs inside a box's loop, and that box cannot return before it does.
    void ModalStarted();
    void ModalFinished();
    int ModalLevel() const { return modalLevel_; }
    // Runs fn on the GUI thread once no box or dialog is open: queued at once (as Queue)
    // when none is, else queued as the last one closes. GUI thread only.
    void QueueAfterModal(std::function<void()> fn);
    // ModalStarted for the life of the scope.
    class ModalScope {
    public:
        explicit ModalScope(TApplication& app) : app_(app) { app_.ModalStarted(); }
        ~ModalScope() { app_.ModalFinished(); }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        TApplication& app_;
    };
    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    // The program file's full path (QCoreApplication::applicationFilePath).
    QString ExeName() const;

    // Runs one event handler; an exception that leaves it is shown and the program goes
    // on, as the platform's message loop did. Every event of the layer goes through here.
    template <class F>
    void Dispatch(F&& handler) noexcept
    {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowException(error);
        } catch (...) {
            ShowException(std::runtime_error("Unknown exception"));
        }
    }

    // From any thread: run fn on the GUI thread when it next handles its messages (Queue),
    // or so and wait for it (Synchronize; runs at once when called on the GUI thread). A
    // call still waiting when the application goes away is dropped (its Synchronize caller
    // is released). Everything else of the layer, message boxes included, is for the GUI
    // thread only. Never Synchronize while the GUI thread waits for the calling thread.
    void Queue(std::function<void()> fn);
    void Synchronize(std::function<void()> fn);
    // How many calls of other threads wait for the GUI thread (any thread).
    size_t WaitingCalls() const;

    // Where the mouse was at the latest mouse event of the program's windows, in screen
    // coordinates (the platform's cursor position, as far as the program needs it).
    QPoint CursorPos() const { return cursorPos_; }
    void NoteCursorPos(QPoint screen) { cursorPos_ = screen; }

    // Forms. The first form created is the main form: closing it ends the program.
    TForm* MainForm() const;
    // Every form of the program, in creation order (the VCL's Screen->Forms).
    const std::vector<TForm*>& Forms() const { return forms_; }
    TForm* ActiveForm() const { return activeForm_; }
    // Makes the form the active one as the user's click would: raises it, gives it the
    // focus and fires its OnActivate when another form (or none) was active.
    void ActivateForm(TForm& form);

    // Called by TForm.
    void RegisterForm(TForm& form);
    void UnregisterForm(TForm& form);
    void FormGotFocus(TForm& form, bool fromWindowSystem);
    void FormHidden(TForm& form);

private:
    void NoteActive(TForm& form);

    class GuiThreadQueue;

    std::unique_ptr<TimerService> qtTimers_;
    std::unique_ptr<DialogProvider> qtDialogs_;
    std::unique_ptr<GuiThreadQueue> guiQueue_;
    TimerService* timers_ = nullptr;
    DialogProvider* dialogs_ = nullptr;
    std::vector<TForm*> forms_;       // in creation order
    std::vector<TForm*> activations_; // most recently active last
    TForm* activeForm_ = nullptr;
    // Forms the program activated whose activation the window system has not yet
    // reported back (the report comes later and must not count as the user's).
    struct PendingEcho {
        TForm* form;
        uint64_t sinceMs;
    };
    std::vector<PendingEcho> pendingEchoes_;
    bool terminated_ = false;
    int modalLevel_ = 0;
    std::vector<std::function<void()>> afterModal_;
    QPoint cursorPos_;
    QString title_;
};

// Shorthand for TApplication::Current(), the VCL "Application" object.
inline TApplication& Application()
{
    return TApplication::Current();
}

// Calls an event when it is assigned, through the exception guard.
template <class Event, class... Args>
void Fire(const Event& event, Args&&... args)
{
    if (event)
        TApplication::Current().Dispatch([&] { event(std::forward<Args>(args)...); });
}

} // namespace vcl
