/*
 * Stores the question, runs the test's hook, then answers.
 */
#include "support/link/ScriptedLinkUi.h"

namespace testsupport {

bool ScriptedLinkUi::AskCloseApplication(std::string_view text, std::string_view caption)
{
    {
        std::lock_guard lock(mutex_);
        questions_.push_back(std::string(caption) + ": " + std::string(text));
    }
    // The lock is released by now, so the hook may call Questions or QuestionCount without a
    // deadlock. It may also still change answerYes, which is read after it.
    if (duringQuestion)
        duringQuestion();
    return answerYes;
}

std::vector<std::string> ScriptedLinkUi::Questions() const
{
    std::lock_guard lock(mutex_);
    return questions_;
}

int ScriptedLinkUi::QuestionCount() const
{
    std::lock_guard lock(mutex_);
    return int(questions_.size());
}

} // namespace testsupport
