// Closing Tonedesk just as the communication-failure question comes up. The processor
// has gone silent after the hand-over; the worker's write fails, and the worker hands
// the question to the GUI thread and waits for the answer. The user closes the main
// panel by its "×" (the kit performs the click 100 ms after the press, from a timer),
// by Alt+F4 or by the window manager, at every moment from 200 ms before the question
// opens to 400 ms after (it is open for the first 300 ms), and answers it No or Yes. A
// box's loop runs timers and posted calls, so a close may come inside it. Every run ends
// with the stop sequence tried and the program gone, and no box opens inside another;
// a run that hangs ends the test program with a failure (the watchdog).
#include "devicelink/core/DeviceLink.h"
#include "devicelink/session/DeviceLinkSession.h"
#include "support/Watchdog.h"
#include "support/WaitUntil.h"
#include "support/tonedesk/ProgramBench.h"

#include <QCloseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class CloseBy { Button, Key, WindowManager };

struct CloseRow {
    CloseBy by;
    int momentMs;   // of the press or the close request, from the moment the question opens
    bool answerYes; // the answer to the question, when it is asked
    friend void PrintTo(const CloseRow& row, std::ostream* out)
    {
        *out << (row.by == CloseBy::Button ? "button" : row.by == CloseBy::Key ? "key" : "window manager") << " at "
             << row.momentMs << " ms, " << (row.answerYes ? "Yes" : "No");
    }
};

constexpr int kFirstMomentMs = -200;
constexpr int kLastMomentMs = 400;
constexpr int kMomentStepMs = 10;
// How long the user takes over each box; a box's loop handles messages this often.
constexpr int kQuestionOpenMs = 300;
constexpr int kReminderOpenMs = 50;
constexpr int kLoopStepMs = 5;
// The kit performs a button's click this long after the press.
constexpr int kKitClickDelayMs = 100;
// Far more than a run takes, also under the sanitizers.
constexpr std::chrono::seconds kRunBound{90};

const QString kQuestion = QString::fromLatin1(devicelink::kCommunicationProblemsText.data(),
                                              qsizetype(devicelink::kCommunicationProblemsText.size()));
const QString kReminder =
    QString::fromLatin1(devicelink::kSaveQuestion.data(), qsizetype(devicelink::kSaveQuestion.size()));

std::vector<CloseRow> AllRows()
{
    std::vector<CloseRow> rows;
    for (CloseBy by : {CloseBy::Button, CloseBy::Key, CloseBy::WindowManager})
        for (bool yes : {false, true})
            for (int moment = kFirstMomentMs; moment <= kLastMomentMs; moment += kMomentStepMs)
                rows.push_back({by, moment, yes});
    return rows;
}

std::string RowName(const CloseRow& row)
{
    const std::string by = row.by == CloseBy::Button ? "Button" : row.by == CloseBy::Key ? "Key" : "WindowManager";
    const std::string moment = row.momentMs < 0 ? "Before" + std::to_string(-row.momentMs)
                                                : "After" + std::to_string(row.momentMs);
    return by + moment + "ms" + (row.answerYes ? "Yes" : "No");
}

// The user at the boxes: each box stays open a while, its loop running the timers and
// the posted calls, then gets its answer. Remembers what was shown and how deep.
class UserAtTheBoxes final : public vcl::DialogProvider {
public:
    std::function<void(int openMs)> whileOpen;
    bool answerYes = false;
    std::vector<QString> shown;
    int depth = 0;
    int deepest = 0;

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        shown.push_back(text);
        ++depth;
        deepest = std::max(deepest, depth);
        int answer = vcl::testing::CautiousAnswer(flags);
        if (text == kQuestion && caption == "Alert") {
            whileOpen(kQuestionOpenMs);
            answer = answerYes ? vcl::IDYES : vcl::IDNO;
        } else if (text == kReminder) {
            whileOpen(kReminderOpenMs);
            answer = vcl::IDNO;
        }
        --depth;
        return answer;
    }
    bool ExecuteFileDialog(vcl::FileDialogRequest&) override
    {
        shown.push_back(QStringLiteral("file dialog"));
        return false;
    }
    size_t Count(const QString& text) const { return size_t(std::count(shown.begin(), shown.end(), text)); }
};

class CloseAtTheQuestion : public testsupport::ProgramBench, public ::testing::WithParamInterface<CloseRow> {
protected:
    // The user goes before the program: a box that still comes is the script's (unexpected).
    ~CloseAtTheQuestion() override { app->SetDialogProvider(&dialogs); }

    // Milliseconds from the moment the question opens.
    int64_t Now() const { return int64_t(timers.NowMs()) - int64_t(questionAtMs_); }

    // Time moves on to `until`; the close comes at its moment. Handling messages, as an
    // idle message loop or a box's loop does, every few milliseconds.
    void RunUntil(int64_t until, bool handleMessages)
    {
        while (Now() < until) {
            int64_t next = handleMessages ? std::min(until, Now() + kLoopStepMs) : until;
            if (!closed_ && row_.momentMs > Now())
                next = std::min<int64_t>(next, row_.momentMs);
            Advance(uint64_t(next - Now()));
            if (!closed_ && Now() >= row_.momentMs) {
                closed_ = true;
                Close();
            }
            if (handleMessages)
                app->ProcessMessages();
        }
    }

    void Close()
    {
        panels::TForm2& panel = program->MainPanel();
        switch (row_.by) {
        case CloseBy::Button: {
            // Press and release on "×"; the kit clicks 100 ms after the press.
            const QPoint middle = panel.Kit.Button(panel.CloseButton).Image->geometry().center();
            QWidget& pressed = vcl::testing::PressAt(panel, middle);
            vcl::testing::Release(pressed, pressed.mapFrom(&panel, middle));
            break;
        }
        case CloseBy::Key:
            // The window manager turns Alt+F4 into its close request.
            vcl::testing::KeyPress(panel, Qt::Key_F4, {}, Qt::AltModifier);
            vcl::testing::KeyRelease(panel, Qt::Key_F4, {}, Qt::AltModifier);
            [[fallthrough]];
        case CloseBy::WindowManager: {
            QCloseEvent request;
            QCoreApplication::sendEvent(panel.windowHandle(), &request);
            break;
        }
        }
    }

    CloseRow row_;
    UserAtTheBoxes user_;
    uint64_t questionAtMs_ = 0;
    bool closed_ = false;
};

TEST_P(CloseAtTheQuestion, EndsWithTheStopSequenceTriedAndNoBoxInsideAnother)
{
    row_ = GetParam();
    std::ostringstream what;
    PrintTo(row_, &what);
    const testsupport::Watchdog watchdog("the close by the " + what.str(), kRunBound);

    Start();
    ConnectAndHandOver();
    WaitUntilTheTransferIsOver();
    devicelink::DeviceLinkSession& session = program->Session();
    // The level meter stays quiet: the one failing write is the only exchange.
    program->MainPanel().Timer4.SetEnabled(false);
    user_.answerYes = row_.answerYes;
    user_.whileOpen = [this](int openMs) { RunUntil(Now() + openMs, true); };
    app->SetDialogProvider(&user_);

    // Nothing else waits for the GUI thread: the question is the one call it comes to.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return app->WaitingCalls() == 0; },
                                       [this] { app->ProcessMessages(); }, std::chrono::seconds(30)));
    Processor().StopAnswering();
    {
        // Queueing handles window messages: the worker waits for the port meanwhile, so
        // that its question comes only once the timeline has begun.
        const devicelink::DeviceLink::PortHold held = session.Link().HoldPort();
        const uint8_t word[4] = {0x00, 0x80, 0x00, 0x00};
        session.Transfer().QueueDspWrite(0, 0x0123, word, 4, 0);
    }
    ASSERT_TRUE(testsupport::WaitUntil([this] { return app->WaitingCalls() == 1; }, [] {}, std::chrono::seconds(30)))
        << "the worker did not hand its question to the GUI thread: " << app->WaitingCalls() << " calls wait, "
        << session.Transfer().FillLevel() << " entries";
    Processor().ClearFrameLog();

    questionAtMs_ = timers.NowMs() - kFirstMomentMs + kMomentStepMs;
    RunUntil(0, false);
    // The GUI thread comes to the question now (unless the close has handled it already).
    app->ProcessMessages();
    RunUntil(std::max(row_.momentMs, kQuestionOpenMs) + kKitClickDelayMs + 300, true);
    for (int round = 0; round < 400 && !session.Ended(); ++round)
        RunUntil(Now() + kLoopStepMs, true);

    EXPECT_TRUE(session.Ended());
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(user_.deepest, 1) << "a box opened inside another";
    // The question is asked when it came before the close (a press handles messages, so
    // it may come then too), and never once the close has begun.
    const int closeAt = row_.momentMs + (row_.by == CloseBy::Button ? kKitClickDelayMs : 0);
    const size_t questions = user_.Count(kQuestion);
    EXPECT_LE(questions, 1u);
    if (closeAt > 0) {
        EXPECT_EQ(questions, 1u);
    }
    ASSERT_FALSE(user_.shown.empty());
    EXPECT_EQ(user_.shown.back(), kReminder);
    EXPECT_EQ(user_.Count(kReminder), 1u) << "the save question once";
    EXPECT_EQ(user_.shown.size(), questions + 1) << "nothing else is shown";

    // The stop sequence: the worker stopped, the closing requests tried (unless the link
    // went offline with Yes), the device closed.
    EXPECT_FALSE(session.Transfer().IsTransferThreadRunning());
    EXPECT_EQ(session.Link().Port().ActiveHandle(), nullptr);
    const bool offline = questions == 1 && row_.answerYes;
    EXPECT_EQ(session.Link().IsOfflineMode(), offline);
    const std::vector<uint8_t> pcModeOff{0x42, 0x03, 0xFC, 0x01, 0x09, 0x00, 0x09};
    const uint8_t slowCode = session.Link().CrystalVariantCounter() % 2 == 1 ? 47 : 51;
    size_t pcModeOffFrames = 0, slowRateFrames = 0;
    for (const auto& frame : Processor().FrameLog()) {
        pcModeOffFrames += frame.bytes == pcModeOff;
        slowRateFrames += frame.opcode() == 10 && frame.bytes.size() > 5 && frame.bytes[5] == slowCode;
    }
    EXPECT_EQ(pcModeOffFrames, offline ? 0u : 3u);
    EXPECT_EQ(slowRateFrames > 0, !offline);
}

INSTANTIATE_TEST_SUITE_P(EveryMoment, CloseAtTheQuestion, ::testing::ValuesIn(AllRows()),
                         [](const auto& testCase) { return RowName(testCase.param); });

} // namespace
