#pragma once
// Shared by the description tests: description bytes to write, and where the
// sample files are. Scratch folders, whole files and little-endian fields come
// from the test support.
#include "settingmodel/DescriptionFile.h"
#include "support/FileContents.h"
#include "support/LittleEndian.h"
#include "support/TemporaryFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desctest {

using testsupport::PutLe32;

inline std::vector<uint8_t> ImageBytes(const settingmodel::DescriptionFields& fields)
{
    const auto image = settingmodel::EncodeDescriptionFile(fields);
    return {image.begin(), image.end()};
}

inline std::filesystem::path SourceDataDir() { return std::filesystem::path(VELTRONA_SOURCE_DIR) / "data"; }
inline std::filesystem::path BuildDataDir() { return std::filesystem::path(VELTRONA_BINARY_DIR) / "data"; }

} // namespace desctest
