#pragma once
// The driver of tonedesk-autotest, a test program that is Tonedesk with a hand on
// it (the end-to-end tests and the idle benchmark run it against procsim): presses
// "Connect", waits for the hand-over, prints what was identified, then closes the
// main panel and answers the save question No. Any other message box is an error
// (printed, answered cautiously). With --autotest-idle-ms=N the connected program
// is left alone for N ms before it closes ("autotest: idle" and "autotest: idle
// over" mark the span), so that its idle cost can be measured. The shipped
// Tonedesk holds none of this.
#include "platform/vcl/DialogProvider.h"
#include "tonedesk/Program.h"

#include <QTimer>

namespace tonedesk {

inline constexpr const char* kAutotestIdleOption = "--autotest-idle-ms=";

class AutotestConnect final : public vcl::DialogProvider {
public:
    // Gives up (and closes) when no hand-over came within this time.
    static constexpr int kHandOverDeadlineMs = 90000;

    explicit AutotestConnect(Program& program);
    ~AutotestConnect() override;
    // Queues the press of "Connect"; call before the message loop runs.
    void Start();
    // 0 when the program connected, handed over and stopped, with no unexpected box.
    int ExitCode() const;

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    bool ExecuteFileDialog(vcl::FileDialogRequest& request) override;

private:
    void Check();
    void Close();

    devicelink::DeviceLinkSession& session_;
    devicelink::TForm1& connectWindow_;
    vcl::TForm& mainPanel_;
    QTimer poll_;
    int idleMs_ = 0;
    int waitedMs_ = 0;
    bool handedOver_ = false;
    bool closing_ = false;
    int unexpectedBoxes_ = 0;
};

} // namespace tonedesk
