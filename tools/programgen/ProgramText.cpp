/*
 * Builds the whole program file as one string: a comment line, the $E and $V directives, then the
 * blocks in order. Block addresses are not stored in the program but added up from the lengths.
 */
#include "ProgramText.h"

#include <cstdio>

namespace programgen {

namespace {
constexpr unsigned kFirstDataAddress = 0x00F0;
constexpr size_t kBytesPerLine = 6;

std::string Format(const char* format, unsigned a, unsigned b = 0, unsigned c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}
} // namespace

std::string ProgramText(const sim::SampleProgram& program)
{
    std::string text = "/* " + program.fileName + ": sample program for the simulated processor only */\r\n";
    text += std::string("$E") + (program.enabled ? '+' : '-') + "\r\n";
    text += std::string("$V") + program.version[0] + program.version[1] + "\r\n";
    unsigned start = kFirstDataAddress;
    for (size_t index = 0; index < program.blocks.size(); ++index) {
        const auto& bytes = program.blocks[index];
        text += Format("/*%2d. 0x%04x,0x%04x */\r\n", unsigned(index), start, unsigned(bytes.size()));
        size_t at = 0;
        for (; at < bytes.size() && at < 2; ++at)
            text += Format("0x%02X, ", bytes[at]);
        text += "\t\t\t\r\n";
        // Continues after the two bytes of the mark line: a block of 10 bytes gives lines of 2, 6
        // and 2, and one of two bytes or fewer gets no line here.
        for (size_t onLine = 0; at < bytes.size(); ++at) {
            text += Format("0x%02X, ", bytes[at]);
            if (++onLine == kBytesPerLine || at + 1 == bytes.size()) {
                text += "\r\n";
                onLine = 0;
            }
        }
        // Blocks follow each other without gaps: 10 bytes at 0x00F0 put the next block at 0x00FA.
        start += unsigned(bytes.size());
    }
    return text + "\r\n\r\n";
}

} // namespace programgen
