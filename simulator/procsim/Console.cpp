#include "simulator/procsim/Console.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace procsim {

Console::Console(bool enabled) : open_(enabled), terminal_(::isatty(STDIN_FILENO) == 1) {}

bool Console::InForeground() const
{
    // A terminal that is not procsim's controlling one (tcgetpgrp fails) cannot stop it.
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    return foreground < 0 || foreground == ::getpgrp();
}

bool Console::Readable() const
{
    return open_ && (!terminal_ || InForeground());
}

bool Console::WaitsForForeground() const
{
    return open_ && terminal_ && !InForeground();
}

std::vector<std::string> Console::ReadLines()
{
    std::vector<std::string> lines;
    char buffer[1024];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN || (errno == EIO && terminal_ && !InForeground())))
        return lines; // sent to the background just now: read again in the foreground
    if (count <= 0) {
        open_ = false;
        return lines;
    }
    partial_.append(buffer, size_t(count));
    size_t end;
    while ((end = partial_.find('\n')) != std::string::npos) {
        lines.push_back(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
    return lines;
}

void KeepRunningInTheBackground()
{
    std::signal(SIGTTIN, SIG_IGN);
    std::signal(SIGTTOU, SIG_IGN);
}

} // namespace procsim
