#pragma once
// A word for a shell command line, in single quotes, for tests that start the
// programs through their scripts with std::system.
#include <string>

namespace testsupport {

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted(1, '\'');
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

} // namespace testsupport
