#pragma once
// Program files for the download, written in their own text notation.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

// A program file of one block of these bytes: the block's first line, marked by
// tabs, then six bytes to a line.
inline std::string ProgramText(const std::vector<uint8_t>& block)
{
    std::string text = "/* program */\r\n";
    char token[8];
    for (size_t at = 0; at < block.size(); at += 6) {
        for (size_t i = at; i < std::min(at + 6, block.size()); ++i) {
            std::snprintf(token, sizeof token, "0x%02X, ", unsigned(block[i]));
            text += token;
        }
        text += at == 0 ? "\t\t\t\r\n" : "\r\n";
    }
    return text;
}

} // namespace testsupport
