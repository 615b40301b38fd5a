#pragma once
// The byte layout of a description file: fields to bytes and back.
#include "settingmodel/DescriptionFields.h"

#include <array>
#include <cstdint>

namespace settingmodel {

using DescriptionImage = std::array<uint8_t, kDescriptionFileSize>;

// The file's bytes for these fields, magic first.
DescriptionImage EncodeDescriptionFile(const DescriptionFields& fields);

// The fields held by a complete image (its magic is not looked at).
DescriptionFields DecodeDescriptionFile(const DescriptionImage& image);

// The 32-bit little-endian value at the start of a file (its magic).
uint32_t ReadMagic(const uint8_t* bytes);

} // namespace settingmodel
