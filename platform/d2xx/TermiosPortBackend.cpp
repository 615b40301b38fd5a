#include "platform/d2xx/TermiosPortBackend.h"

#include "platform/d2xx/LatencyTimer.h"
#include "platform/d2xx/TermiosLine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace d2xx {

namespace {

using Clock = std::chrono::steady_clock;

// Unix98 pseudo-terminal slaves use the majors 136 to 143.
bool IsPseudoTerminal(int fd)
{
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    unsigned int deviceMajor = major(info.st_rdev);
    return deviceMajor >= 136 && deviceMajor <= 143;
}

// The kernel lets a normal thread's sleeps run up to 50 µs long (timer slack),
// for each of the few wake-ups an answer takes. The thread that waits for answers
// asks once for 1 µs instead.
void AskForPreciseWakeUps()
{
    thread_local bool asked = false;
    if (!asked) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        asked = true;
    }
}

int RemainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

class TermiosPortDevice final : public PortDevice {
public:
    TermiosPortDevice(int fd, bool pseudoTerminal, std::string latencyTimerFile)
        : fd_(fd), pseudoTerminal_(pseudoTerminal), latencyTimerFile_(std::move(latencyTimerFile))
    {
    }

    ~TermiosPortDevice() override
    {
        ioctl(fd_, TIOCNXCL);
        close(fd_);
    }

    FT_STATUS ResetDevice() override
    {
        return termios_line::Flush(fd_, true, true) ? FT_OK : FT_IO_ERROR;
    }

    FT_STATUS SetBaudRate(uint32_t baudRate) override
    {
        if (!termios_line::SetRate(fd_, baudRate))
            return FT_INVALID_BAUD_RATE;
        baudRate_ = baudRate;
        return FT_OK;
    }

    FT_STATUS SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override
    {
        return termios_line::SetDataFormat(fd_, wordLength, stopBits, parity) ? FT_OK : FT_INVALID_PARAMETER;
    }

    FT_STATUS SetFlowControl(uint16_t flowControl, uint8_t xon, uint8_t xoff) override
    {
        return termios_line::SetFlowControl(fd_, flowControl, xon, xoff) ? FT_OK : FT_IO_ERROR;
    }

    // Event and error characters are a feature of the bridge's own driver; the
    // programs never enable them.
    FT_STATUS SetChars(uint8_t, uint8_t, uint8_t, uint8_t) override { return FT_OK; }
    FT_STATUS SetEventNotification(uint32_t, void*) override { return FT_OK; }

    // Read back after the open asked for low latency: only the driver knows whether it took.
    FT_STATUS GetLatencyTimer(uint8_t* timerMs) override
    {
        if (pseudoTerminal_)
            return FT_NOT_SUPPORTED;
        const std::optional<uint8_t> timer = ReadLatencyTimer(latencyTimerFile_);
        if (!timer)
            return FT_NOT_SUPPORTED;
        *timerMs = *timer;
        return FT_OK;
    }

    // The open asked for 1 ms; the driver may have refused, and only the read-back tells.
    std::string SlowLatencyTimerAdvice() override
    {
        uint8_t timerMs = 0;
        if (GetLatencyTimer(&timerMs) != FT_OK || timerMs == 1)
            return {};
        return LatencyTimerAdvice(latencyTimerFile_, timerMs);
    }

    FT_STATUS SetDtr(bool on) override { return SetModemLine(TIOCM_DTR, on); }
    FT_STATUS SetRts(bool on) override { return SetModemLine(TIOCM_RTS, on); }

    FT_STATUS SetTimeouts(uint32_t readTimeoutMs, uint32_t writeTimeoutMs) override
    {
        readTimeoutMs_ = readTimeoutMs;
        writeTimeoutMs_ = writeTimeoutMs;
        return FT_OK;
    }

    FT_STATUS Purge(uint32_t mask) override
    {
        // On a serial port the transmit queue leaves at the line rate, so a purge
        // drops only what never went out. On a pseudo-terminal a transmit flush
        // throws away what the other side has not read yet, a whole frame the
        // processor was about to take (a PC MODE request followed at once by the
        // next exchange): there only the receive queue is purged.
        const bool transmit = (mask & FT_PURGE_TX) != 0 && !pseudoTerminal_;
        bool ok = termios_line::Flush(fd_, (mask & FT_PURGE_RX) != 0, transmit);
        return ok ? FT_OK : FT_IO_ERROR;
    }

    FT_STATUS GetModemStatus(uint32_t* modemStatus) override
    {
        // A pseudo-terminal has no modem lines: report the bridge's usual CTS and DSR.
        if (pseudoTerminal_) {
            *modemStatus = FT_MODEM_STATUS_CTS | FT_MODEM_STATUS_DSR;
            return FT_OK;
        }
        int lines = 0;
        if (ioctl(fd_, TIOCMGET, &lines) != 0)
            return FT_IO_ERROR;
        uint32_t status = 0;
        if (lines & TIOCM_CTS)
            status |= FT_MODEM_STATUS_CTS;
        if (lines & TIOCM_DSR)
            status |= FT_MODEM_STATUS_DSR;
        if (lines & TIOCM_RI)
            status |= 0x40;
        if (lines & TIOCM_CD)
            status |= 0x80;
        *modemStatus = status;
        return FT_OK;
    }

    FT_STATUS GetStatus(uint32_t* rxBytes, uint32_t* txBytes, uint32_t* eventStatus) override
    {
        int waiting = 0;
        if (ioctl(fd_, FIONREAD, &waiting) != 0)
            return FT_IO_ERROR;
        int queued = 0;
        if (ioctl(fd_, TIOCOUTQ, &queued) != 0)
            queued = 0;
        *rxBytes = uint32_t(std::max(waiting, 0));
        *txBytes = uint32_t(std::max(queued, 0));
        *eventStatus = 0;
        return FT_OK;
    }

    // Returns when everything is queued or the write time-out has passed (with
    // FT_OK and the count that went out, as the bridge's driver does).
    FT_STATUS Write(const void* buffer, uint32_t count, uint32_t* written) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(writeTimeoutMs_);
        uint32_t done = 0;
        while (done < count) {
            ssize_t n = write(fd_, bytes + done, count - done);
            if (n > 0) {
                done += uint32_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN) {
                *written = done;
                return FT_IO_ERROR;
            }
            int left = RemainingMs(deadline);
            if (left == 0)
                break;
            pollfd waitFor{fd_, POLLOUT, 0};
            if (poll(&waitFor, 1, left) < 0 && errno != EINTR) {
                *written = done;
                return FT_IO_ERROR;
            }
            if (waitFor.revents & (POLLERR | POLLHUP | POLLNVAL)) {
                *written = done;
                return FT_IO_ERROR;
            }
        }
        *written = done;
        return FT_OK;
    }

    // Returns when the count has arrived or the read time-out has passed.
    FT_STATUS Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        auto* bytes = static_cast<uint8_t*>(buffer);
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(readTimeoutMs_);
        uint32_t done = 0;
        while (done < count) {
            ssize_t n = ::read(fd_, bytes + done, count - done);
            if (n > 0) {
                done += uint32_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || errno != EAGAIN) {
                // The line is gone (the other side of a pseudo-terminal closed, the
                // adapter was unplugged).
                *read = done;
                return FT_IO_ERROR;
            }
            int left = RemainingMs(deadline);
            if (left == 0)
                break;
            if (!SetReadMinimum(1)) {
                *read = done;
                return FT_IO_ERROR;
            }
            pollfd waitFor{fd_, POLLIN, 0};
            int ready = poll(&waitFor, 1, left);
            if (ready < 0 && errno != EINTR) {
                *read = done;
                return FT_IO_ERROR;
            }
            if (ready > 0 && !(waitFor.revents & POLLIN)) {
                *read = done;
                return FT_IO_ERROR;
            }
        }
        *read = done;
        return FT_OK;
    }

    // Sleeps on the descriptor until the first byte comes. On a pseudo-terminal
    // it then sleeps until the whole count is there (the line discipline holds
    // poll() back until VMIN bytes wait), so the answer is noticed with one
    // wake-up when its last byte comes. On a serial port each change of VMIN
    // costs the bridge's driver a USB control transfer, and answers of different
    // lengths take turns: there the count is looked at again after the line time
    // of the bytes still missing.
    FT_STATUS WaitForReceived(uint32_t count, uint32_t timeoutMicros, uint32_t* rxBytes) override
    {
        AskForPreciseWakeUps();
        const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(timeoutMicros);
        for (;;) {
            int waiting = 0;
            if (ioctl(fd_, FIONREAD, &waiting) != 0)
                return FT_IO_ERROR;
            *rxBytes = uint32_t(std::max(waiting, 0));
            const Clock::duration left = deadline - Clock::now();
            if (*rxBytes >= count || left <= Clock::duration::zero())
                return FT_OK;
            const bool wholeCount = pseudoTerminal_ && count <= 255 && SetReadMinimum(uint8_t(count));
            if (*rxBytes == 0 || wholeCount) {
                pollfd waitFor{fd_, POLLIN, 0};
                const timespec timeout = ToTimespec(left);
                const int ready = ppoll(&waitFor, 1, &timeout, nullptr);
                if (ready < 0 && errno != EINTR)
                    return FT_IO_ERROR;
                // A hung-up line stays readable for ever; the caller's polling copes with it.
                if (ready > 0 && !(waitFor.revents & POLLIN))
                    return FT_IO_ERROR;
                continue;
            }
            const Clock::duration missing = MissingLineTime(count - *rxBytes);
            const timespec pause = ToTimespec(std::min(left, missing));
            nanosleep(&pause, nullptr);
        }
    }

private:
    // Ten bits a byte; never less than a short pause, so a slow USB packet does not spin the loop.
    Clock::duration MissingLineTime(uint32_t bytes) const
    {
        constexpr int64_t kShortestPauseMicros = 20;
        const int64_t micros = int64_t(bytes) * 10 * 1000000 / int64_t(std::max<uint32_t>(baudRate_, 300));
        return std::chrono::microseconds(std::max(micros, kShortestPauseMicros));
    }

    // Set only when it changes: most answers of a send have the same length.
    bool SetReadMinimum(uint8_t count)
    {
        if (readMinimum_ != count) {
            if (!termios_line::SetReadMinimum(fd_, count))
                return false;
            readMinimum_ = count;
        }
        return true;
    }

    static timespec ToTimespec(Clock::duration span)
    {
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
        return timespec{time_t(nanos / 1000000000), long(nanos % 1000000000)};
    }

    FT_STATUS SetModemLine(int line, bool on)
    {
        if (pseudoTerminal_)
            return FT_OK;
        return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0 ? FT_OK : FT_IO_ERROR;
    }

    int fd_;
    bool pseudoTerminal_;
    std::string latencyTimerFile_;
    uint8_t readMinimum_ = 1; // VMIN, as MakeRaw left it
    uint32_t baudRate_ = 9600;
    uint32_t readTimeoutMs_ = 0;
    uint32_t writeTimeoutMs_ = 0;
};

// With the ftdi_sio driver's default latency timer of 16 ms every short answer can
// wait that long in the bridge; low latency sets the timer to 1 ms.
void AskForLowLatency(int fd)
{
    serial_struct serial{};
    if (ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ioctl(fd, TIOCSSERIAL, &serial);
}

std::vector<std::string> FtdiEntriesById()
{
    std::vector<std::string> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/serial/by-id", error)) {
        std::string name = entry.path().filename().string();
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        if (upper.find("FTDI") != std::string::npos)
            entries.push_back(entry.path().string());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

std::string TermiosPortBackend::DevicePath(int deviceIndex)
{
    std::string variable = "VELTRONA_DEV" + std::to_string(deviceIndex);
    if (const char* path = std::getenv(variable.c_str()); path != nullptr && *path != '\0')
        return path;
    std::vector<std::string> entries = FtdiEntriesById();
    if (deviceIndex >= 0 && size_t(deviceIndex) < entries.size())
        return entries[size_t(deviceIndex)];
    return "/dev/ttyUSB" + std::to_string(deviceIndex);
}

std::unique_ptr<PortDevice> TermiosPortBackend::Open(int deviceIndex)
{
    if (deviceIndex < 0)
        return nullptr;
    return OpenPath(DevicePath(deviceIndex));
}

std::unique_ptr<PortDevice> TermiosPortBackend::OpenPath(const std::string& path)
{
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (!isatty(fd) || !termios_line::MakeRaw(fd)) {
        close(fd);
        return nullptr;
    }
    // Like the bridge's own driver, one program at a time has the port.
    ioctl(fd, TIOCEXCL);
    bool pseudoTerminal = IsPseudoTerminal(fd);
    if (!pseudoTerminal)
        AskForLowLatency(fd);
    return std::make_unique<TermiosPortDevice>(fd, pseudoTerminal, LatencyTimerFile(path));
}

} // namespace d2xx
