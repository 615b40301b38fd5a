#pragma once
// The link's user interface in a test: answers the failure question as the test
// told it, keeps each question as "caption: text" and counts the two effects of
// a Yes. The link may ask from the transfer worker, so all of it is thread-safe.
#include "devicelink/core/LinkUi.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedLinkUi final : public devicelink::LinkUi {
public:
    bool AskCloseApplication(std::string_view text, std::string_view caption) override;
    void ClearProgressCountdown() override { ++countdownsCleared; }
    void StartStopTimer() override { ++stopTimersStarted; }

    std::vector<std::string> Questions() const;
    int QuestionCount() const;

    // The answer to every question: Yes when true.
    std::atomic<bool> answerYes{false};
    // Runs while the question is open, on the thread that asks.
    std::function<void()> duringQuestion;
    std::atomic<int> countdownsCleared{0};
    std::atomic<int> stopTimersStarted{0};

private:
    mutable std::mutex mutex_;
    std::vector<std::string> questions_;
};

} // namespace testsupport
