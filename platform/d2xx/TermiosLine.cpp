/*
 * Changes line settings by reading the whole termios2 record, altering the fields in question and
 * writing it back, so that settings made by earlier calls survive unless the new call covers them
 * too. A failed read or write gives false.
 */
#include "platform/d2xx/TermiosLine.h"

#include "platform/d2xx/ftd2xx.h"

// Only the kernel's definitions here: <termios.h> must not be included in this file.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace d2xx::termios_line {

namespace {

bool Get(int fd, termios2& settings)
{
    return ioctl(fd, TCGETS2, &settings) == 0;
}

bool Set(int fd, const termios2& settings)
{
    return ioctl(fd, TCSETS2, &settings) == 0;
}

} // namespace

bool MakeRaw(int fd)
{
    termios2 settings{};
    if (!Get(fd, settings))
        return false;
    settings.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a field of several bits, so it is cleared before CS8 is set; otherwise old bits
    // could mix into the new size.
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return Set(fd, settings);
}

bool SetRate(int fd, uint32_t baud)
{
    if (baud == 0)
        return false;
    termios2 settings{};
    if (!Get(fd, settings))
        return false;
    // Output and input rate each have their own selector bits, the input's shifted by IBSHIFT.
    // Both become BOTHER, which makes the kernel take the plain numbers in c_ospeed and c_ispeed,
    // such as 250000.
    settings.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = baud;
    settings.c_ospeed = baud;
    return Set(fd, settings);
}

bool GetRate(int fd, uint32_t* baud)
{
    termios2 settings{};
    if (!Get(fd, settings))
        return false;
    *baud = settings.c_ospeed;
    return true;
}

bool SetDataFormat(int fd, uint8_t wordLength, uint8_t stopBits, uint8_t parity)
{
    tcflag_t size = 0;
    switch (wordLength) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return false;
    }
    // Checked before the settings are read, so a refused format leaves the line as it was.
    if (parity > 4)
        return false;
    termios2 settings{};
    if (!Get(fd, settings))
        return false;
    settings.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    settings.c_cflag |= size;
    if (stopBits != 0)
        settings.c_cflag |= CSTOPB;
    // CMSPAR turns odd into mark and even into space: parity 3 sets the bits of 1 plus CMSPAR, and
    // 4 those of 2 plus CMSPAR.
    switch (parity) {
    case 1: settings.c_cflag |= PARENB | PARODD; break;
    case 2: settings.c_cflag |= PARENB; break;
    case 3: settings.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: settings.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    settings.c_iflag &= ~tcflag_t(INPCK);
    if (parity != 0)
        settings.c_iflag |= INPCK;
    return Set(fd, settings);
}

bool SetFlowControl(int fd, uint16_t mode, uint8_t xon, uint8_t xoff)
{
    termios2 settings{};
    if (!Get(fd, settings))
        return false;
    // Both kinds are cleared first, so a change of mode leaves nothing of the old one switched on.
    settings.c_cflag &= ~tcflag_t(CRTSCTS);
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (mode == FT_FLOW_RTS_CTS) {
        settings.c_cflag |= CRTSCTS;
    } else if (mode == FT_FLOW_XON_XOFF) {
        settings.c_iflag |= IXON | IXOFF;
        settings.c_cc[VSTART] = xon;
        settings.c_cc[VSTOP] = xoff;
    }
    return Set(fd, settings);
}

bool SetReadMinimum(int fd, uint8_t count)
{
    // With VMIN and VTIME both 0, a read with nothing waiting returns 0, which
    // TermiosPortDevice::Read takes for a lost line.
    if (count == 0)
        return false;
    termios2 settings{};
    if (!Get(fd, settings))
        return false;
    settings.c_cc[VMIN] = count;
    settings.c_cc[VTIME] = 0;
    return Set(fd, settings);
}

bool Flush(int fd, bool receive, bool transmit)
{
    // Asking for neither queue counts as success: a transmit-only purge on a pseudo-terminal
    // arrives here that way.
    if (!receive && !transmit)
        return true;
    int queue = receive && transmit ? TCIOFLUSH : receive ? TCIFLUSH : TCOFLUSH;
    return ioctl(fd, TCFLSH, queue) == 0;
}

} // namespace d2xx::termios_line
