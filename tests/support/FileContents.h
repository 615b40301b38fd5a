#pragma once
// Whole files in and out, for tests that compare what a program wrote.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

// Replaces the file with these bytes; throws when it cannot be written, so the
// test does not go on against a file that is not there.
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace testsupport
