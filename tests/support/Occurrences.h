#pragma once
// Counting what a log or a program's output says, for tests that expect a line
// a given number of times.
#include <cstddef>
#include <string_view>

namespace testsupport {

// How often `what` stands in `text`, overlapping ones counted.
inline std::size_t Occurrences(std::string_view text, std::string_view what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace testsupport
