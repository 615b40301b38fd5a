#pragma once
// The processor's end of a pseudo-terminal: the PC side opens the slave path
// as its serial port; procsim reads and writes the master. The slave is put
// in raw mode at once and kept open here, so that the master neither cooks
// bytes nor fails while the PC side closes and reopens the port.
#include <cstdint>
#include <string>

namespace procsim {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Returns an error text, "" on success.
    std::string Open();
    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }
    // The rate the PC side has set on its end (termios output speed; rates
    // set with BOTHER included). A pty carries bytes at any rate, so this is
    // the only way to learn the rate the PC thinks it sends at.
    uint32_t PcRate() const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace procsim
