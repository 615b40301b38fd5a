#pragma once
// The sample description files the build writes into <build>/data, copied into
// a test's working folder, where the DSP tool looks descriptions up by name.
#include <filesystem>

namespace testsupport {

void CopySampleDescriptions(const std::filesystem::path& buildDirectory, const std::filesystem::path& folder);

} // namespace testsupport
