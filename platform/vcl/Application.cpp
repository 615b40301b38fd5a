#include "platform/vcl/Application.h"

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QFont>
#include <QThread>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>

namespace vcl {

namespace {

TApplication* g_current = nullptr;

uint64_t SteadyMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A window-system activation that arrives this long after a form was activated by the
// program is the user's, not the late echo of the program's own activation.
constexpr uint64_t kActivationEchoMs = 500;

} // namespace

TApplication::TApplication()
    : qtTimers_(std::make_unique<QtTimerService>()), qtDialogs_(std::make_unique<QtDialogProvider>()),
      guiQueue_(std::make_unique<GuiThreadQueue>(*this))
{
    assert(QApplication::instance() != nullptr && "create the QApplication first");
    assert(g_current == nullptr && "one TApplication at a time");
    g_current = this;
    // The windows close and hide themselves; the program ends through Terminate only.
    QApplication::setQuitOnLastWindowClosed(false);
    title_ = QCoreApplication::applicationName();
    // "MS Sans Serif" 8 pt, the platform's default, in DejaVu Sans.
    QApplication::setFont(ToQFont(TFont{}));
}

TApplication::~TApplication()
{
    for (TForm* form : forms_)
        form->DetachFromApplication();
    g_current = nullptr;
}

TApplication& TApplication::Current()
{
    assert(g_current != nullptr && "no TApplication");
    return *g_current;
}

TApplication* TApplication::Instance()
{
    return g_current;
}

void TApplication::Run()
{
    if (terminated_)
        return;
    if (TForm* main = MainForm(); main && !main->isVisible())
        main->Show();
    QApplication::exec();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Only a running loop is told to stop: told with no loop running, Qt would make every
    // later modal loop (a box, a dialog) return at once until the next exec().
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TApplication::Minimize()
{
    for (TForm* form : forms_)
        if (form->isVisible())
            form->showMinimized();
}

int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    assert(QThread::currentThread() == QCoreApplication::instance()->thread() &&
           "boxes belong to the GUI thread: ask through Synchronize");
    EndMousePresses();
    const ModalScope modal(*this);
    return Dialogs().MessageBox(text, caption, flags);
}

void TApplication::ModalStarted()
{
    ++modalLevel_;
}

void TApplication::ModalFinished()
{
    assert(modalLevel_ > 0 && "ModalFinished without ModalStarted");
    if (--modalLevel_ > 0)
        return;
    std::vector<std::function<void()>> waiting;
    waiting.swap(afterModal_);
    for (std::function<void()>& fn : waiting)
        Queue(std::move(fn));
}

void TApplication::QueueAfterModal(std::function<void()> fn)
{
    if (modalLevel_ == 0)
        Queue(std::move(fn));
    else
        afterModal_.push_back(std::move(fn));
}

void TApplication::EndMousePresses()
{
    // A copy: a release handler may show or hide forms.
    const std::vector<TForm*> forms = forms_;
    for (TForm* form : forms)
        form->EndMousePress();
}

void TApplication::ShowException(const std::exception& error)
{
    EndMousePresses();
    const ModalScope modal(*this);
    Dialogs().MessageBox(QString::fromLocal8Bit(error.what()), title_, MB_OK | MB_ICONSTOP);
}

QString TApplication::ExeName() const
{
    return QCoreApplication::applicationFilePath();
}

// Hands calls of other threads to the GUI thread: the calls wait in a queue under a
// mutex (so that thread checkers see the hand-over), and a bare event wakes the GUI
// thread to run them.
class TApplication::GuiThreadQueue final : public QObject {
public:
    struct Call {
        std::function<void()> fn;
        std::promise<void>* done; // a Synchronize caller waiting for the call, or nullptr
    };

    explicit GuiThreadQueue(TApplication& app) : app_(app) {}
    ~GuiThreadQueue() override
    {
        // Nothing runs any more: release whoever waits.
        std::lock_guard lock(mutex_);
        for (Call& call : calls_)
            if (call.done)
                call.done->set_value();
        calls_.clear();
    }

    void Post(Call call)
    {
        // Made before the lock is taken, so that the GUI thread's taking it orders the
        // event's making before its deletion there.
        auto* wake = new QEvent(QEvent::User);
        // Posted under the lock: the queue cannot go away (its destructor takes the
        // lock) between the call's queuing and the wake-up's posting.
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        QCoreApplication::postEvent(this, wake);
    }

    size_t Waiting()
    {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }

protected:
    // The wake-up (QEvent::User reaches customEvent): runs what is waiting. The event
    // itself is not looked at before the lock orders it after its making.
    //
    // The calls are taken one at a time, each as it runs: a call that handles window
    // messages (a box, a wait that processes them) lets the calls queued behind it run
    // meanwhile, so that it can wait for what they bring about.
    void customEvent(QEvent*) override
    {
        for (;;) {
            Call call;
            {
                std::lock_guard lock(mutex_);
                if (calls_.empty())
                    return;
                call = std::move(calls_.front());
                calls_.pop_front();
            }
            app_.Dispatch(call.fn);
            if (call.done)
                call.done->set_value();
        }
    }

private:
    TApplication& app_;
    std::mutex mutex_;
    std::deque<Call> calls_;
};

size_t TApplication::WaitingCalls() const
{
    return guiQueue_->Waiting();
}

void TApplication::Queue(std::function<void()> fn)
{
    guiQueue_->Post({std::move(fn), nullptr});
}

void TApplication::Synchronize(std::function<void()> fn)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        Dispatch(fn);
        return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    guiQueue_->Post({std::move(fn), &done});
    finished.wait();
}

TForm* TApplication::MainForm() const
{
    return forms_.empty() ? nullptr : forms_.front();
}

void TApplication::RegisterForm(TForm& form)
{
    forms_.push_back(&form);
}

void TApplication::UnregisterForm(TForm& form)
{
    std::erase(forms_, &form);
    std::erase(activations_, &form);
    if (activeForm_ == &form)
        activeForm_ = nullptr;
    std::erase_if(pendingEchoes_, [&](const PendingEcho& e) { return e.form == &form; });
}

void TApplication::NoteActive(TForm& form)
{
    std::erase(activations_, &form);
    activations_.push_back(&form);
    if (activeForm_ == &form)
        return;
    activeForm_ = &form;
    Fire(form.OnActivate, static_cast<TObject*>(&form));
}

void TApplication::ActivateForm(TForm& form)
{
    if (!form.isVisible())
        return;
    form.raise();
    if (QApplication::activeWindow() != &form) {
        form.activateWindow();
        pendingEchoes_.push_back({&form, SteadyMs()});
    }
    NoteActive(form);
}

void TApplication::FormGotFocus(TForm& form, bool fromWindowSystem)
{
    if (fromWindowSystem) {
        const uint64_t now = SteadyMs();
        std::erase_if(pendingEchoes_, [&](const PendingEcho& e) { return now - e.sinceMs >= kActivationEchoMs; });
        const auto echo = std::find_if(pendingEchoes_.begin(), pendingEchoes_.end(),
                                       [&](const PendingEcho& e) { return e.form == &form; });
        if (echo != pendingEchoes_.end()) {
            // The report of an activation the program made itself (the reports come in
            // the order the activations were made): it was counted then.
            pendingEchoes_.erase(pendingEchoes_.begin(), echo + 1);
            return;
        }
    }
    NoteActive(form);
}

void TApplication::FormHidden(TForm& form)
{
    if (activeForm_ != &form)
        return;
    // As on Windows, hiding the active window activates the window that was active before it.
    activeForm_ = nullptr;
    std::erase(activations_, &form);
    for (auto it = activations_.rbegin(); it != activations_.rend(); ++it)
        if ((*it)->isVisible()) {
            ActivateForm(**it);
            return;
        }
}

} // namespace vcl
