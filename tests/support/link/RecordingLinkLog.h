#pragma once
// The link's log in a test: every event as one short line, so a test compares
// whole sequences or counts one kind.
//   command <header> <frame hex>
//   answer <header> [<bytes read, hex>] byte4=<frame[4]>
//   retry|error <attempt or attempts, 2 hex digits> <bytes read, 2 hex digits>
//   dsp <chip> <address> <data hex>
#include "devicelink/core/LinkLog.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class RecordingLinkLog final : public devicelink::LinkLog {
public:
    void LogCommand(uint8_t header, const uint8_t* frame, size_t count) override;
    void LogAnswer(uint8_t header, const uint8_t* frame, size_t count) override;
    void LogRetry(int attempt, size_t bytesRead) override;
    void LogError(int attempts, size_t bytesRead) override;
    void LogDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, size_t count) override;

    std::vector<std::string> Lines() const;
    // The lines of one kind ("command", "answer", "retry", "error", "dsp").
    std::vector<std::string> LinesOf(std::string_view kind) const;
    int CountOf(std::string_view kind) const;
    void Clear();

private:
    void Add(std::string line);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace testsupport
