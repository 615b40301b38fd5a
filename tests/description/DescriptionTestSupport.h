#pragma once
// Shared by the description tests: a private scratch folder per test and
// small helpers to write description bytes.
#include "settingmodel/DescriptionFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace desctest {

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "desctest-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void PutLe32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + std::size_t(i)) = uint8_t(value >> (8 * i));
}

inline std::vector<uint8_t> ImageBytes(const settingmodel::DescriptionFields& fields)
{
    const auto image = settingmodel::EncodeDescriptionFile(fields);
    return {image.begin(), image.end()};
}

inline std::filesystem::path SourceDataDir() { return std::filesystem::path(VELTRONA_SOURCE_DIR) / "data"; }
inline std::filesystem::path BuildDataDir() { return std::filesystem::path(VELTRONA_BINARY_DIR) / "data"; }

} // namespace desctest
