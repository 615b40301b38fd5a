#pragma once
// procsim started by a test with its pseudo-terminal linked at a path, its output
// into a file, and stopped again when the test lets it go.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class ProcsimProcess {
public:
    ProcsimProcess(const std::filesystem::path& link, const std::filesystem::path& output,
                   std::vector<std::string> options);
    ~ProcsimProcess();
    ProcsimProcess(const ProcsimProcess&) = delete;
    ProcsimProcess& operator=(const ProcsimProcess&) = delete;
    bool Started() const { return started_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
};

// Waits (up to 5 s) until procsim has linked its terminal at `link`.
bool WaitForProcsimLink(const std::filesystem::path& link);

} // namespace testsupport
