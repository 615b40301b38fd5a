#pragma once
// Line settings of a serial port or pseudo-terminal, done through the kernel's
// termios2 interface so that any rate (250000 included) can be set. Kept apart
// from <termios.h>, whose definitions clash with the kernel's <asm/termbits.h>.
#include <cstdint>

namespace d2xx::termios_line {

// Raw mode: no echo, no line editing, no character translation, 8N1, receiver on,
// modem control lines ignored, the lines not dropped when the port closes. VMIN = 1
// and VTIME = 0, so that a non-blocking read gives EAGAIN when nothing waits and 0
// only at a hang-up.
bool MakeRaw(int fd);
// Sets input and output rate to any baud rate through BOTHER.
bool SetRate(int fd, uint32_t baud);
// The output rate currently set (works on a pseudo-terminal's master too).
bool GetRate(int fd, uint32_t* baud);
// wordLength 5 to 8; stopBits 0 one, otherwise two; parity 0 none, 1 odd, 2 even, 3 mark, 4 space.
bool SetDataFormat(int fd, uint8_t wordLength, uint8_t stopBits, uint8_t parity);
// D2XX flow-control mode: FT_FLOW_RTS_CTS, or FT_FLOW_XON_XOFF with the given characters;
// anything else (DTR/DSR has no termios form) means none.
bool SetFlowControl(int fd, uint16_t mode, uint8_t xon, uint8_t xoff);
// VMIN, with VTIME 0: poll() then reports the descriptor readable only once `count`
// bytes wait (1 to 255), so that a wait for a whole answer wakes once, when its last
// byte is there. A non-blocking read still returns whatever waits.
bool SetReadMinimum(int fd, uint8_t count);
// Discards what waits in the receive and/or transmit queue.
bool Flush(int fd, bool receive, bool transmit);

} // namespace d2xx::termios_line
