#pragma once
// The driver of tonedesk-autotest, a test program that is Tonedesk with a hand on
// it (the end-to-end tests and the idle benchmark run it against procsim): presses
// "Connect", waits for the hand-over, prints what was identified, then closes the
// main panel and answers the save question No. Any other message box is an error
// (printed, answered cautiously). With --autotest-idle-ms=N the connected program
// is left alone for N ms before it closes ("autotest: idle" and "autotest: idle
// over" mark the span), so that its idle cost can be measured. With
// --autotest-download the processor's firmware is expected to have no description:
// the update question is answered OK, the download's boxes are printed and answered
// OK, and the exit status is the program's own (0 only when the download
// finished), or 1 when no download ran or a box was unexpected. With
// --autotest-store the connected program stores its setting once the hand-over's
// transfer is over, answers "Communication Problems !" questions No, prints the
// boxes, and ends with status 0 only when the Store ended without an Error box.
// With --autotest-no-to-failures "Communication Problems !" questions are answered
// No (and printed) as --autotest-store does. The close prints how long the stop
// sequence took ("autotest: stopped after N ms").
// The shipped Tonedesk holds none of this.
#include "platform/vcl/DialogProvider.h"
#include "tonedesk/Program.h"

#include <QTimer>

namespace tonedesk {

inline constexpr const char* kAutotestIdleOption = "--autotest-idle-ms=";
inline constexpr const char* kAutotestDownloadOption = "--autotest-download";
inline constexpr const char* kAutotestStoreOption = "--autotest-store";
inline constexpr const char* kAutotestNoToFailuresOption = "--autotest-no-to-failures";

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
    panels::TForm2& mainPanel_;
    QTimer poll_;
    int idleMs_ = 0;
    bool download_ = false;
    bool store_ = false;
    bool noToFailures_ = false;
    bool stored_ = false;
    int storeErrors_ = 0;
    int waitedMs_ = 0;
    bool handedOver_ = false;
    bool closing_ = false;
    int unexpectedBoxes_ = 0;
};

} // namespace tonedesk
