#include "PtyPcEnd.h"

#include "RequestFrame.h"

#include <asm/termbits.h>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace simtest {

PtyPcEnd::PtyPcEnd(const std::string& path)
{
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
    struct termios2 settings {};
    ::ioctl(fd_, TCGETS2, &settings);
    settings.c_iflag = 0;
    settings.c_oflag = 0;
    settings.c_lflag = 0;
    settings.c_cflag = CS8 | CLOCAL | CREAD | BOTHER;
    settings.c_ispeed = settings.c_ospeed = baud;
    ::ioctl(fd_, TCSETS2, &settings);
}

std::vector<uint8_t> PtyPcEnd::Exchange(const std::vector<uint8_t>& payload, size_t expected, int waitMs)
{
    ::ioctl(fd_, TCFLSH, TCIOFLUSH);
    const auto frame = RequestFrame(payload);
    if (::write(fd_, frame.data(), frame.size()) != ssize_t(frame.size()))
        return {};
    std::vector<uint8_t> answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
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
