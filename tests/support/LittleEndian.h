#pragma once
// Little-endian fields inside a file's bytes, for tests that read a field at
// its offset or write a hostile value there. Out-of-range offsets throw
// (vector::at), so a wrong offset fails the test instead of reading past the end.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

inline uint16_t Le16(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return uint16_t(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

inline uint32_t Le32(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return uint32_t(bytes.at(offset)) | uint32_t(bytes.at(offset + 1)) << 8 | uint32_t(bytes.at(offset + 2)) << 16 |
           uint32_t(bytes.at(offset + 3)) << 24;
}

inline void PutLe16(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value)
{
    bytes.at(offset) = uint8_t(value);
    bytes.at(offset + 1) = uint8_t(value >> 8);
}

inline void PutLe32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = uint8_t(value >> (8 * i));
}

} // namespace testsupport
