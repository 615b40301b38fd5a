#pragma once
// The PC's end of procsim's terminal for the simulator's own tests: open the
// slave raw, set its rate, exchange raw frames in real time.
#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

class PtyPcEnd {
public:
    explicit PtyPcEnd(const std::string& path);
    ~PtyPcEnd();
    bool IsOpen() const { return fd_ >= 0; }
    void SetRate(uint32_t baud);
    // Writes the frame for `payload` and returns at once (nothing flushed before it).
    bool Send(const std::vector<uint8_t>& payload);
    // Sends the frame for `payload`, waits up to `waitMs` for `expected` bytes, returns what came.
    std::vector<uint8_t> Exchange(const std::vector<uint8_t>& payload, size_t expected, int waitMs = 500);

private:
    int fd_ = -1;
};

} // namespace simtest
