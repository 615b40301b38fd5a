#include "platform/vcl/Application.h"

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QFont>
#include <QThread>

#include <algorithm>
#include <cassert>
#include <chrono>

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
    : qtTimers_(std::make_unique<QtTimerService>()), qtDialogs_(std::make_unique<QtDialogProvider>())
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
    return Dialogs().MessageBox(text, caption, flags);
}

void TApplication::ShowException(const std::exception& error)
{
    Dialogs().MessageBox(QString::fromLocal8Bit(error.what()), title_, MB_OK | MB_ICONSTOP);
}

QString TApplication::ExeName() const
{
    return QCoreApplication::applicationFilePath();
}

void TApplication::Queue(std::function<void()> fn)
{
    // The call may come after this application has gone (a test's next one runs then).
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fn = std::move(fn)] {
            if (TApplication* app = Instance())
                app->Dispatch(fn);
        },
        Qt::QueuedConnection);
}

void TApplication::Synchronize(std::function<void()> fn)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        Dispatch(fn);
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, &fn] { Dispatch(fn); }, Qt::BlockingQueuedConnection);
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
