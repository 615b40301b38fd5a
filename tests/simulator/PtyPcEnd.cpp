/*
 * Plays the PC on a terminal device: the constructor opens it and sets 19200, and Exchange builds
 * on Send, then polls for the answer until enough bytes or the deadline come.
 */
#include "PtyPcEnd.h"

#include "support/RequestFrame.h"

#include "platform/d2xx/TermiosLine.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace simtest {

PtyPcEnd::PtyPcEnd(const std::string& path)
{
    // O_NOCTTY keeps this from becoming the test's controlling terminal; O_NONBLOCK leaves the
    // waiting to poll.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    SetRate(19200);
}

PtyPcEnd::~PtyPcEnd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void PtyPcEnd::SetRate(uint32_t baud)
{
    d2xx::termios_line::MakeRaw(fd_);
    d2xx::termios_line::SetRate(fd_, baud);
}

bool PtyPcEnd::Send(const std::vector<uint8_t>& payload)
{
    const auto frame = testsupport::RequestFrame(payload);
    return ::write(fd_, frame.data(), frame.size()) == ssize_t(frame.size());
}

std::vector<uint8_t> PtyPcEnd::Exchange(const std::vector<uint8_t>& payload, size_t expected, int waitMs)
{
    // Leftovers of an earlier exchange would otherwise count towards this answer.
    d2xx::termios_line::Flush(fd_, true, true);
    if (!Send(payload))
        return {};
    std::vector<uint8_t> answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // With `expected` 0 nothing is read. A chunk is kept whole, so the answer can be longer than
    // expected.
    while (answer.size() < expected) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, int(left.count())) <= 0)
            break;
        uint8_t chunk[512];
        const ssize_t count = ::read(fd_, chunk, sizeof chunk);
        if (count > 0)
            answer.insert(answer.end(), chunk, chunk + count);
    }
    return answer;
}

} // namespace simtest
