#include "simulator/procsim/PseudoTerminal.h"

// termios2 (any rate) comes from the kernel's header, which clashes with <termios.h>.
#include <asm/termbits.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace procsim {

namespace {
std::string Failure(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}
} // namespace

PseudoTerminal::~PseudoTerminal()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

std::string PseudoTerminal::Open()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return Failure("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return Failure("unlockpt");
    char path[128];
    if (::ptsname_r(master_, path, sizeof path) != 0)
        return Failure("ptsname");
    slavePath_ = path;
    slave_ = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return Failure(path);

    // Raw mode, 8N1, 19200 until the PC side says otherwise.
    struct termios2 settings {};
    if (::ioctl(slave_, TCGETS2, &settings) != 0)
        return Failure("TCGETS2");
    settings.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CBAUD | CRTSCTS);
    settings.c_cflag |= tcflag_t(CS8 | CLOCAL | CREAD | BOTHER);
    settings.c_ispeed = settings.c_ospeed = 19200;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (::ioctl(slave_, TCSETS2, &settings) != 0)
        return Failure("TCSETS2");

    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    return {};
}

uint32_t PseudoTerminal::PcRate() const
{
    struct termios2 settings {};
    if (::ioctl(master_, TCGETS2, &settings) != 0)
        return 0;
    return settings.c_ospeed;
}

} // namespace procsim
