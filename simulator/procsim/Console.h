#pragma once
// procsim's console: the commands typed on its standard input. On a terminal
// only the foreground job may read: a read from the background would stop
// procsim ("Stopped (tty input)") and leave the processor unanswered, so the
// console is read only while procsim is the terminal's foreground process
// group (started with &, it serves the link and leaves the terminal to the
// shell until fg). Standard input that is no terminal is always read.
#include <chrono>
#include <string>
#include <vector>

namespace procsim {

class Console {
public:
    // A console that is not `enabled` reads nothing (--no-console).
    explicit Console(bool enabled);

    // Whether to wait for input on standard input now.
    bool Readable() const;
    // In the background, how soon to look again whether procsim came to the foreground.
    static constexpr std::chrono::milliseconds kForegroundRecheck{200};
    bool WaitsForForeground() const;

    // Reads what is there and returns the complete lines. An end of input closes
    // the console for good; a read refused in the background is tried again later.
    std::vector<std::string> ReadLines();

private:
    bool InForeground() const;

    bool open_;
    bool terminal_;
    std::string partial_;
};

// Makes reads of the terminal from the background fail instead of stopping
// procsim, and writes from the background go through (SIGTTIN, SIGTTOU ignored).
void KeepRunningInTheBackground();

} // namespace procsim
