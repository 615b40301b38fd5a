// A hand on an installed program, from outside: a library the install test
// preloads (LD_PRELOAD) into a shipped program, which holds no test equipment of
// its own. It works only through what a user sees, and prints all it does as
// "walk: ..." lines.
// With WALK=connect (Tonedesk): presses "Connect", waits until the main panel
// (the frameless 1024 x 768 window) is up and the connect window gone, closes
// the panel and answers the save question No. A fresh processor's "No data for
// displaying DSP setting found !" is answered OK.
// With WALK=download (Tonedesk on a processor whose firmware has no description):
// presses "Connect", answers the update question OK and the download's boxes OK,
// printing each; the program then ends by itself.
// With WALK=update (VQ-File-Update): presses "Update VQ1 File" and answers the boxes
// that have only OK, printing each (a file dialog it leaves alone).
// With WALK=close (the other programs): closes the first window once it shows.
// Any other box is unexpected: printed ("walk: unexpected box"), answered with
// its escape button.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPollMs = 100;
constexpr int kDeadlineMs = 90000;

void Say(const QString& text)
{
    std::printf("walk: %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

class Walk : public QObject {
public:
    Walk()
    {
        const char* mode = std::getenv("WALK");
        if (mode && std::strcmp(mode, "close") == 0)
            phase_ = Phase::CloseWindow;
        download_ = mode && std::strcmp(mode, "download") == 0;
        update_ = mode && std::strcmp(mode, "update") == 0;
        poll_.setInterval(kPollMs);
        connect(&poll_, &QTimer::timeout, this, [this] { Step(); });
        poll_.start();
    }

private:
    enum class Phase { Connect, Panel, CloseWindow, Closing };

    // Every click and close happens outside the poll: what it opens (a box, the
    // stop sequence) runs a loop of its own, in which the poll must go on.
    template <typename Action>
    static void Later(QObject* target, Action action)
    {
        QMetaObject::invokeMethod(target, action, Qt::QueuedConnection);
    }

    static QAbstractButton* ShownButton(const QString& caption)
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button && button->isVisible() && button->text().remove(QLatin1Char('&')) == caption)
                return button;
        }
        return nullptr;
    }

    static QWidget* MainPanel()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->size() == QSize(1024, 768) &&
                widget->windowFlags().testFlag(Qt::FramelessWindowHint))
                return widget;
        return nullptr;
    }

    void Answer(QMessageBox& box)
    {
        const QString text = box.text().simplified();
        QAbstractButton* button = nullptr;
        if (text.contains(QLatin1String("save your setting"))) {
            Say(QStringLiteral("save question answered No"));
            button = box.button(QMessageBox::No);
        } else if (download_ && text.contains(QLatin1String("start the Update-Process"))) {
            Say(QStringLiteral("update question answered OK"));
            button = box.button(QMessageBox::Ok);
        } else if ((download_ || update_) && box.buttons().size() == 1 && box.button(QMessageBox::Ok)) {
            Say(QStringLiteral("box '%1': %2").arg(box.windowTitle(), text));
            button = box.button(QMessageBox::Ok);
        } else if (text.contains(QLatin1String("No data for displaying DSP setting found"))) {
            Say(QStringLiteral("box: ") + text);
            button = box.button(QMessageBox::Ok);
        } else {
            Say(QStringLiteral("unexpected box '%1': %2").arg(box.windowTitle(), text));
            button = box.escapeButton();
            if (!button && !box.buttons().isEmpty())
                button = box.buttons().constLast();
        }
        if (button)
            Later(button, [button] { button->click(); });
    }

    void Step()
    {
        waitedMs_ += kPollMs;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            if (box != answered_) {
                answered_ = box;
                Answer(*box);
            }
            return;
        }
        if (waitedMs_ > kDeadlineMs && phase_ != Phase::Closing) {
            Say(QStringLiteral("deadline passed"));
            phase_ = Phase::Closing;
            QApplication::closeAllWindows();
            return;
        }
        switch (phase_) {
        case Phase::Connect:
            if (QAbstractButton* button =
                    ShownButton(update_ ? QStringLiteral("Update VQ1 File") : QStringLiteral("Connect"))) {
                Say(button->text().remove(QLatin1Char('&')));
                phase_ = Phase::Panel;
                connectWindow_ = button->window();
                Later(button, [button] { button->click(); });
            }
            break;
        case Phase::Panel:
            // The hand-over's transfer shows the connect window again; the panel
            // closes only once it is gone.
            if (QWidget* panel = MainPanel(); panel && !(connectWindow_ && connectWindow_->isVisible())) {
                if (++settledPolls_ < 3)
                    break;
                Say(QStringLiteral("main panel shown"));
                phase_ = Phase::Closing;
                Later(panel, [panel] { panel->close(); });
            } else {
                settledPolls_ = 0;
            }
            break;
        case Phase::CloseWindow:
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!window->isVisible() || qobject_cast<QMessageBox*>(window))
                    continue;
                if (++settledPolls_ < 3)
                    break;
                Say(QStringLiteral("window '%1' shown").arg(window->windowTitle()));
                phase_ = Phase::Closing;
                Later(window, [window] { window->close(); });
                break;
            }
            break;
        case Phase::Closing:
            break;
        }
    }

    QTimer poll_;
    QPointer<QWidget> connectWindow_;
    QPointer<QMessageBox> answered_;
    Phase phase_ = Phase::Connect;
    bool download_ = false;
    bool update_ = false;
    int waitedMs_ = 0;
    int settledPolls_ = 0;
};

void StartWalk()
{
    // Made once the application's event loop can run its timers.
    QTimer::singleShot(0, qApp, [] {
        auto* walk = new Walk;
        walk->setParent(qApp);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWalk)
