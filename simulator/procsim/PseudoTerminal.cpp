/*
 * Opens a master and slave pair in raw mode and reads the PC's rate back through the master; on
 * failure Open returns at once and the destructor closes whatever was opened.
 */
#include "simulator/procsim/PseudoTerminal.h"

#include "platform/d2xx/TermiosLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace procsim {

namespace {
// Reads errno, so call it before anything else can change it.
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
    if (!d2xx::termios_line::MakeRaw(slave_) || !d2xx::termios_line::SetRate(slave_, 19200))
        return Failure("raw mode");

    // The caller reads the master until nothing is left, which would block for good without
    // O_NONBLOCK.
    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    return {};
}

// 0 stands for a rate that cannot be read.
uint32_t PseudoTerminal::PcRate() const
{
    uint32_t baud = 0;
    return d2xx::termios_line::GetRate(master_, &baud) ? baud : 0;
}

} // namespace procsim
