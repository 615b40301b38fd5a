#pragma once
// The files of one folder, for tests that run over every kept input.
#include <filesystem>
#include <vector>

namespace testsupport {

// The regular files directly in `folder`, sorted by path so failures come in
// the same order each run; empty when the folder is not there.
std::vector<std::filesystem::path> RegularFilesIn(const std::filesystem::path& folder);

} // namespace testsupport
