/*
 * Matches released keys against two configured sequences: a start character restarts the buffer,
 * and later keys extend it until it equals one.
 */
#include "panels/main/HiddenKeySequences.h"

namespace panels {

bool HiddenKeySequences::IsStartCharacter(char key) const
{
    return (!settings_.sweep.empty() && key == settings_.sweep.front()) ||
           (!settings_.expert.empty() && key == settings_.expert.front());
}

HiddenKeyMatch HiddenKeySequences::KeyReleased(uint8_t key)
{
    const char character = char(key);
    // This also holds in the middle of a sequence, so a sequence that contains either start
    // character again later can never match.
    if (IsStartCharacter(character)) {
        buffer_.assign(1, character);
        return HiddenKeyMatch::None;
    }
    // A full buffer waits for the next start character.
    if (int(buffer_.size()) >= kMaxKeys)
        return HiddenKeyMatch::None;
    buffer_.push_back(character);
    if (buffer_ == settings_.sweep)
        return HiddenKeyMatch::Sweep;
    if (buffer_ == settings_.expert)
        return HiddenKeyMatch::Expert;
    return HiddenKeyMatch::None;
}

} // namespace panels
