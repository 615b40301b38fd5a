#pragma once
// The driver of vq-file-update-autotest, a test program that is VQ-File-Update
// with a hand on it (the end-to-end test runs it against procsim with
// --autotest-update VQ1|VQ2 FILE): presses the update button, answers the file
// dialog with FILE and every message box with OK, printing each, and closes the
// window when no update has ended within the deadline (90 s, or the N ms of
// --autotest-deadline-ms=N). The shipped updater holds none of this.
#include "platform/vcl/DialogProvider.h"
#include "updater/UpdateSession.h"
#include "updater/UpdaterWindow.h"

#include <QTimer>

#include <string>

namespace updater {

inline constexpr const char* kAutotestUpdateOption = "--autotest-update";
inline constexpr const char* kAutotestDeadlineOption = "--autotest-deadline-ms=";

class AutotestUpdate final : public vcl::DialogProvider {
public:
    // Gives up (and closes the window) when the update has not ended within this time.
    static constexpr int kDeadlineMs = 90000;

    AutotestUpdate(UpdateSession& session, TForm1& window, int updateType, std::string fileName,
                   int deadlineMs = kDeadlineMs);
    ~AutotestUpdate() override;
    // Queues the press of the update button; call before the message loop runs.
    void Start();

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    bool ExecuteFileDialog(vcl::FileDialogRequest& request) override;

private:
    UpdateSession& session_;
    TForm1& window_;
    int updateType_;
    std::string fileName_;
    QTimer deadline_;
};

} // namespace updater
