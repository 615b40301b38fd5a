#pragma once
// Byte vectors written as lists of small numbers in a test's table.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testsupport {

// {0x42, 3, 0xFC} as bytes; the ints of a braced list need no casts this way.
inline std::vector<uint8_t> ByteList(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size());
    for (int value : values)
        bytes.push_back(uint8_t(value));
    return bytes;
}

} // namespace testsupport
