/*
 * Runs one firmware update through the updater's window without a user: Start queues the button
 * click, the file dialog gets the given path and each box gets OK. A single-shot deadline starts
 * with the click and closes the window if the message loop is still running when it fires. The
 * outcome is not judged here; the caller reads it from the session.
 */
#include "drivers/UpdaterAutotest.h"

#include "platform/vcl/Application.h"

#include <QElapsedTimer>

#include <cstdio>

namespace updater {

AutotestUpdate::AutotestUpdate(UpdateSession& session, TForm1& window, int updateType, std::string fileName,
                               int deadlineMs)
    : session_(session), window_(window), updateType_(updateType), fileName_(std::move(fileName))
{
    deadline_.setSingleShot(true);
    deadline_.setInterval(deadlineMs);
    QObject::connect(&deadline_, &QTimer::timeout, [this] {
        std::printf("autotest: no end of the update within the deadline, closing\n");
        std::fflush(stdout);
        QElapsedTimer closing;
        closing.start();
        window_.Close();
        std::printf("autotest: closed after %lld ms\n", static_cast<long long>(closing.elapsed()));
        std::fflush(stdout);
    });
}

AutotestUpdate::~AutotestUpdate()
{
    if (vcl::TApplication::Instance())
        vcl::Application().SetDialogProvider(nullptr);
}

void AutotestUpdate::Start()
{
    vcl::Application().SetDialogProvider(this);
    vcl::Application().Queue([this] {
        std::printf("autotest: Update VQ%d File\n", updateType_);
        std::fflush(stdout);
        // Started before the click, so that the time the click itself takes counts towards the
        // deadline.
        deadline_.start();
        (updateType_ == 1 ? window_.Button3 : window_.Button4)->Click();
    });
}

int AutotestUpdate::MessageBox(const QString& text, const QString& caption, unsigned)
{
    std::printf("autotest: box '%s': %s\n", caption.toStdString().c_str(), text.toStdString().c_str());
    std::fflush(stdout);
    // OK whatever buttons the box offers, as flags are ignored.
    return vcl::IDOK;
}

bool AutotestUpdate::ExecuteFileDialog(vcl::FileDialogRequest& request)
{
    std::printf("autotest: file dialog '%s' -> %s\n", request.filter.toStdString().c_str(), fileName_.c_str());
    std::fflush(stdout);
    request.fileName = QString::fromStdString(fileName_);
    // True reports a chosen file, so the caller goes on with request.fileName.
    return true;
}

} // namespace updater
