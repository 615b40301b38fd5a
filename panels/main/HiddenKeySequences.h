#pragma once
// The main panel's two hidden key sequences: the keys typed since the last start
// character are kept (at most 12) and compared with the two sequences as text. One
// sequence switches the hidden sweep, the other opens the expert window.
#include <cstdint>
#include <string>

namespace panels {

// Five upper-case characters or digits each.
struct HiddenKeySequenceSettings {
    std::string sweep = "KEV17";
    std::string expert = "MRQ58";
};

enum class HiddenKeyMatch { None, Sweep, Expert };

class HiddenKeySequences {
public:
    static constexpr int kMaxKeys = 12;

    explicit HiddenKeySequences(HiddenKeySequenceSettings settings = {}) : settings_(std::move(settings)) {}

    // One released key: the low byte of its virtual-key code (a letter or digit key
    // gives its upper-case character). A start character of either sequence begins the
    // buffer afresh; any other key is appended while fewer than 12 are kept, and the
    // buffer is then compared.
    HiddenKeyMatch KeyReleased(uint8_t key);

    const std::string& Buffer() const { return buffer_; }
    const HiddenKeySequenceSettings& Settings() const { return settings_; }

private:
    bool IsStartCharacter(char key) const;

    HiddenKeySequenceSettings settings_;
    std::string buffer_;
};

} // namespace panels
