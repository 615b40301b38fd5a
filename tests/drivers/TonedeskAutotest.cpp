/*
 * Plays the user for one run of the program: a timer drives it from connect through an optional
 * store or idle span to the close, while the same object answers the dialogs. Start queues the
 * click, and each tick of Check moves the run on through the flags handedOver_, stored_ and
 * closing_ until Close. Boxes that come up meanwhile reach MessageBox, whose tallies ExitCode
 * judges, so ask for the status only after the message loop has ended. Progress goes to stdout,
 * unexpected boxes to stderr.
 */
#include "drivers/TonedeskAutotest.h"

#include "platform/vcl/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace tonedesk {

namespace {
constexpr int kPollMs = 50;

// Keeps the log to one clean line whatever bytes the device name holds: each byte outside 0x20 to
// 0x7E becomes a dot, so the bytes 41 01 42 print as "A.B".
std::string Printable(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        out += (c >= 0x20 && c < 0x7F) ? char(c) : '.';
    return out;
}
} // namespace

AutotestConnect::AutotestConnect(Program& program)
    : session_(program.Session()), connectWindow_(program.ConnectWindow()), mainPanel_(program.MainPanel())
{
    const QString idlePrefix = QString::fromLatin1(kAutotestIdleOption);
    for (const QString& argument : QCoreApplication::arguments()) {
        // toInt gives 0 for text that is no number and max lifts negatives to 0, so a bad value
        // means no idle span.
        if (argument.startsWith(idlePrefix))
            idleMs_ = std::max(0, argument.mid(idlePrefix.size()).toInt());
        download_ |= argument == QString::fromLatin1(kAutotestDownloadOption);
        store_ |= argument == QString::fromLatin1(kAutotestStoreOption);
        noToFailures_ |= argument == QString::fromLatin1(kAutotestNoToFailuresOption);
    }
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Check(); });
}

AutotestConnect::~AutotestConnect()
{
    // The application may already be gone; while it lives, it must not keep pointing at this
    // destroyed provider.
    if (vcl::TApplication::Instance())
        vcl::Application().SetDialogProvider(nullptr);
}

void AutotestConnect::Start()
{
    vcl::Application().SetDialogProvider(this);
    // Queued so that the click runs from the message loop, with the provider already in place for
    // any box it raises.
    vcl::Application().Queue([this] {
        std::printf("autotest: Connect\n");
        // Stdout is buffered when piped; flushing lets a reader follow the run while it is still
        // going.
        std::fflush(stdout);
        poll_.start();
        connectWindow_.Button1->Click();
    });
}

// One tick of the run. It returns early while there is something to wait for; falling through to
// the bottom starts the close, which happens once.
void AutotestConnect::Check()
{
    if (closing_)
        return;
    // Counts ticks rather than clock time: 90000 ms at 50 ms a tick is 1800 ticks. The count is
    // not reset at the hand-over, so connecting and the transfers share one deadline.
    waitedMs_ += kPollMs;
    if (session_.HandedOver()) {
        if (!handedOver_) {
            handedOver_ = true;
            std::printf("autotest: handed over: device '%s' firmware file '%s' description '%s' range %d\n",
                        Printable(session_.GetDeviceName()).c_str(), session_.GetFirmwareFileName().c_str(),
                        session_.Model().descriptionFileName.c_str(), session_.GetDeviceRangeLimit());
        }
        // The default setting sent at the hand-over goes out first: the stop sequence
        // refuses to end while it is shown.
        if (session_.Transfer().TransferPending() && waitedMs_ < kHandOverDeadlineMs)
            return;
        std::printf("autotest: transfer over\n");
        // The store queues work of its own, so this returns and later ticks wait for the transfer
        // again; stored_ keeps the next pass from storing twice.
        if (store_ && !stored_) {
            stored_ = true;
            std::printf("autotest: Store\n");
            std::fflush(stdout);
            mainPanel_.StoreSettingToDevice();
            return;
        }
    } else if (waitedMs_ < kHandOverDeadlineMs && !session_.Ended()) {
        return;
    } else {
        std::printf("autotest: no hand-over\n");
    }
    std::fflush(stdout);
    // Set before anything below can handle messages, so that a tick arriving during the close does
    // nothing.
    closing_ = true;
    poll_.stop();
    if (handedOver_ && idleMs_ > 0) {
        // Nothing of the autotest's own runs meanwhile: a single shot ends the span.
        std::printf("autotest: idle\n");
        std::fflush(stdout);
        // poll_ serves as the context object: as a member it dies with this driver, which cancels
        // the shot before its captured pointer goes stale.
        QTimer::singleShot(idleMs_, &poll_, [this] {
            std::printf("autotest: idle over\n");
            std::fflush(stdout);
            Close();
        });
        return;
    }
    Close();
}

void AutotestConnect::Close()
{
    QElapsedTimer stopping;
    stopping.start();
    mainPanel_.Close();
    // The connect window is closed only when closing the main panel did not end the session, for
    // example when there was no hand-over. The time printed covers both closes.
    if (!session_.Ended())
        connectWindow_.Close();
    if (session_.Ended())
        std::printf("autotest: stopped after %lld ms\n", static_cast<long long>(stopping.elapsed()));
    else
        std::printf("autotest: still running\n");
    std::fflush(stdout);
}

// The modes are tried in order, so store decides when download is given too. Store mode returns
// only 0 or 1; the other two pass on the program's own status once their conditions hold.
int AutotestConnect::ExitCode() const
{
    if (store_)
        return handedOver_ && stored_ && session_.Ended() && unexpectedBoxes_ == 0 && storeErrors_ == 0 ? 0 : 1;
    if (download_) {
        // The program's own status says how the download ended.
        if (session_.Download().LastRunEnd() == devicelink::DownloadRunEnd::NotRun || !session_.Ended() ||
            unexpectedBoxes_ > 0)
            return 1;
        return int(session_.ExitStatusOfRun());
    }
    return handedOver_ && session_.Ended() && unexpectedBoxes_ == 0 ? int(session_.ExitStatusOfRun()) : 1;
}

// Answers at once without opening a box. The order of the tests matters: known texts come first,
// then boxes allowed by mode, and whatever is left counts as unexpected.
int AutotestConnect::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    if (text == QString::fromLatin1(devicelink::kSaveQuestion.data(), qsizetype(devicelink::kSaveQuestion.size()))) {
        std::printf("autotest: save question answered No\n");
        std::fflush(stdout);
        return vcl::IDNO;
    }
    // A processor that was never stored to has no setting to read back.
    if (text == QString::fromLatin1(devicelink::kNoStoredSettingText.data(),
                                    qsizetype(devicelink::kNoStoredSettingText.size()))) {
        std::printf("autotest: no stored setting\n");
        std::fflush(stdout);
        return vcl::IDOK;
    }
    if ((store_ || noToFailures_) &&
        text == QString::fromLatin1(devicelink::kCommunicationProblemsText.data(),
                                    qsizetype(devicelink::kCommunicationProblemsText.size()))) {
        std::printf("autotest: communication question answered No\n");
        std::fflush(stdout);
        return vcl::IDNO;
    }
    // Stands before the download case, so that with both options an Error box still counts against
    // the store. The mask drops the icon and default-button bits, leaving the set of buttons.
    if (store_ && (flags & vcl::MB_TYPEMASK) == vcl::MB_OK && caption == QStringLiteral("Error")) {
        ++storeErrors_;
        std::printf("autotest: box '%s': %s\n", caption.toStdString().c_str(), text.toStdString().c_str());
        std::fflush(stdout);
        return vcl::IDOK;
    }
    if (download_ && text == QString::fromLatin1(devicelink::kUpdateQuestion.data(),
                                                 qsizetype(devicelink::kUpdateQuestion.size()))) {
        std::printf("autotest: update question answered OK\n");
        std::fflush(stdout);
        return vcl::IDOK;
    }
    if (download_ && (flags & vcl::MB_TYPEMASK) == vcl::MB_OK) {
        std::printf("autotest: box '%s': %s\n", caption.toStdString().c_str(), text.toStdString().c_str());
        std::fflush(stdout);
        return vcl::IDOK;
    }
    ++unexpectedBoxes_;
    std::fprintf(stderr, "autotest: unexpected box [%s] %s\n", caption.toLatin1().constData(),
                 text.toLatin1().constData());
    // Picks the answer that agrees to least among the buttons shown: a yes/no box has no Cancel,
    // so it gets No.
    switch (flags & vcl::MB_TYPEMASK) {
    case vcl::MB_OK:
        return vcl::IDOK;
    case vcl::MB_YESNO:
        return vcl::IDNO;
    default:
        return vcl::IDCANCEL;
    }
}

bool AutotestConnect::ExecuteFileDialog(vcl::FileDialogRequest&)
{
    ++unexpectedBoxes_;
    std::fprintf(stderr, "autotest: unexpected file dialog\n");
    return false;
}

} // namespace tonedesk
