// procsim: the simulated processor on a pseudo-terminal. See --help.
#include "platform/win/Clock.h"
#include "simulator/ProcessorModel.h"
#include "simulator/procsim/Console.h"
#include "simulator/procsim/ConsoleCommands.h"
#include "simulator/ProgramBanks.h"
#include "simulator/SampleProgram.h"
#include "simulator/procsim/ProcsimOptions.h"
#include "simulator/procsim/PseudoTerminal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

// Real time in microseconds since procsim started: the model's clock.
class Elapsed {
public:
    uint64_t Now() const { return clock_.NowMicros() - start_; }

private:
    win::SystemClock clock_;
    uint64_t start_ = clock_.NowMicros();
};

class Procsim {
public:
    Procsim(procsim::Options options, const sigset_t& waitMask)
        : options_(std::move(options)), waitMask_(waitMask), model_(options_.config), console_(options_.console)
    {
    }

    int Run()
    {
        if (std::string error = terminal_.Open(); !error.empty())
            return Fail(error);
        if (options_.memories) {
            if (std::string error = model_.Memories().Load(*options_.memories); !error.empty())
                return Fail(error);
        }
        // Only a bank without a program gets the sample: what a Store wrote stays.
        if (options_.sampleProgram && !sim::BankIsValid(model_.Memories(), sim::Eeprom::Program1, 0))
            sim::WriteSampleProgram(model_.Memories());
        if (options_.settingImage) {
            std::ifstream file(*options_.settingImage, std::ios::binary);
            const std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (!file.is_open() || image.empty() || image.size() > 0x10000 - sim::kSettingImageAddress - 4)
                return Fail(options_.settingImage->string() + ": no setting image that fits at 0xF100");
            sim::WriteSettingImage(model_.Memories(), image);
        }
        if (options_.memories) {
            if (std::string error = model_.Memories().KeepSaved(*options_.memories); !error.empty())
                return Fail(error);
        }
        for (const auto& rule : options_.faults)
            model_.Faults().Add(rule);
        for (const auto& word : options_.levelWords)
            model_.SetLevelWord(word.chip, word.address, word.channel);
        if (options_.link) {
            std::error_code ignored;
            std::filesystem::remove(*options_.link, ignored);
            std::error_code error;
            std::filesystem::create_symlink(terminal_.SlavePath(), *options_.link, error);
            if (error)
                return Fail(options_.link->string() + ": " + error.message());
        }
        std::cout << "procsim: " << terminal_.SlavePath() << std::endl;
        if (!options_.quiet)
            std::cout << "procsim: " << model_.Identity().DeviceNameText() << " firmware "
                      << model_.Identity().FirmwareIdText() << ", " << sim::FastRate(model_.Variant())
                      << " variant at " << model_.Rate() << " baud; type help for commands" << std::endl;

        const int result = Loop();
        TakeInWhatThePcSent();
        Finish();
        return result;
    }

private:
    int Fail(const std::string& error)
    {
        std::cerr << "procsim: " << error << std::endl;
        return 1;
    }

    // The PC's bytes are on the line from the moment it wrote them; a procsim that
    // ends before it has read them or before their line time has passed (a busy
    // machine wakes it late) would lose what a processor had received. So before it
    // ends it takes in what the terminal holds and lets every byte arrive.
    void TakeInWhatThePcSent()
    {
        while (ReceiveFromPc()) {
        }
        uint64_t now = clock_.Now();
        model_.AdvanceTo(now);
        while (model_.PcBytesOnTheWay(now) > 0) {
            now = *model_.NextEventMicros();
            model_.AdvanceTo(now);
        }
        if (options_.logFrames)
            PrintNewFrames();
    }

    void Finish()
    {
        if (options_.link) {
            std::error_code ignored;
            if (std::filesystem::is_symlink(*options_.link, ignored))
                std::filesystem::remove(*options_.link, ignored);
        }
        if (options_.memories) {
            if (std::string error = model_.Memories().Save(*options_.memories); !error.empty())
                std::cerr << "procsim: " << error << std::endl;
        }
        if (options_.flashDump) {
            const std::vector<uint8_t>& flash = model_.ControllerBootloader().Flash();
            std::ofstream file(*options_.flashDump, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(flash.data()), std::streamsize(flash.size()));
            if (!file)
                std::cerr << "procsim: " << options_.flashDump->string() << ": cannot write the flash" << std::endl;
        }
    }

    int Loop()
    {
        while (!stopRequested) {
            const bool readConsole = console_.Readable();
            pollfd fds[2] = {{terminal_.MasterFd(), short(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0},
                             {STDIN_FILENO, POLLIN, 0}};
            const std::optional<timespec> timeout = Timeout();
            // The stop signals are let in only while procsim waits here, so that
            // one that comes just before the wait still ends it.
            if (::ppoll(fds, readConsole ? 2 : 1, timeout ? &*timeout : nullptr, &waitMask_) < 0 && errno != EINTR)
                return Fail(std::string("poll: ") + std::strerror(errno));
            if (fds[0].revents & POLLIN)
                ReceiveFromPc();
            Deliver();
            // After the end of its input procsim keeps serving until a signal.
            if (readConsole && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && RunCommands() == Input::Quit)
                return 0;
        }
        return 0;
    }

    // Until something can reach the PC, to the microsecond: a processor answers
    // when it is ready, not on the next whole millisecond. The request's bytes need
    // no wake-up each: the model takes them in order later. A partial frame
    // that runs out of time is still given up (and logged) when it does. With
    // nothing due, procsim sleeps until the PC writes, a command comes or a
    // signal stops it.
    std::optional<timespec> Timeout()
    {
        if (!pending_.empty())
            return timespec{0, 1000000}; // the terminal was full: try again in 1 ms
        auto next = model_.NextOutputMicros();
        if (!next)
            next = model_.NextEventMicros();
        const uint64_t now = clock_.Now();
        // In the background the console is looked at again now and then (fg).
        if (console_.WaitsForForeground()) {
            const uint64_t recheck = now + uint64_t(std::chrono::microseconds(procsim::Console::kForegroundRecheck).count());
            next = next ? std::min(*next, recheck) : recheck;
        }
        if (!next)
            return std::nullopt;
        const uint64_t micros = *next <= now ? 0 : *next - now;
        return timespec{time_t(micros / 1000000), long(micros % 1000000) * 1000};
    }

    // False when the terminal held nothing to read.
    bool ReceiveFromPc()
    {
        uint8_t buffer[512];
        const ssize_t count = ::read(terminal_.MasterFd(), buffer, sizeof buffer);
        if (count <= 0)
            return false;
        const uint64_t now = clock_.Now();
        // The PC sets its rate before it writes, so the rate read now is the one the bytes went at.
        model_.SetPcRate(terminal_.PcRate(), now);
        model_.PcSend(std::span(buffer, size_t(count)), now);
        if (options_.logFrames)
            PrintNewFrames();
        return true;
    }

    void Deliver()
    {
        const uint64_t now = clock_.Now();
        model_.SetPcRate(terminal_.PcRate(), now);
        model_.AdvanceTo(now);
        if (options_.logFrames)
            PrintNewFrames();
        const auto arrived = model_.TakeArrived();
        pending_.insert(pending_.end(), arrived.begin(), arrived.end());
        if (pending_.empty())
            return;
        const ssize_t written = ::write(terminal_.MasterFd(), pending_.data(), pending_.size());
        if (written > 0)
            pending_.erase(pending_.begin(), pending_.begin() + written);
    }

    void PrintNewFrames()
    {
        const auto& log = model_.FrameLog();
        const size_t fresh = size_t(std::min<uint64_t>(model_.FramesRecorded() - printed_, log.size()));
        for (size_t i = log.size() - fresh; i < log.size(); ++i)
            std::cout << sim::FormatFrameRecord(log[i]) << '\n';
        std::cout.flush();
        printed_ = model_.FramesRecorded();
    }

    enum class Input { More, Quit };

    Input RunCommands()
    {
        for (const std::string& line : console_.ReadLines()) {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            model_.AdvanceTo(clock_.Now());
            const auto result = procsim::RunCommand(model_, line, clock_.Now(), options_.memories);
            std::cout << result.output << std::flush;
            if (options_.logFrames)
                printed_ = model_.FramesRecorded();
            if (result.quit)
                return Input::Quit;
        }
        return Input::More;
    }

    procsim::Options options_;
    sigset_t waitMask_; // the stop signals unblocked: the mask procsim waits with
    sim::ProcessorModel model_;
    procsim::PseudoTerminal terminal_;
    Elapsed clock_;
    procsim::Console console_;
    std::vector<uint8_t> pending_;
    uint64_t printed_ = 0; // frames printed by --log
};

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    auto options = procsim::ParseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "procsim: " << error << std::endl;
        return 2;
    }
    if (options->help) {
        std::cout << procsim::UsageText();
        return 0;
    }
    // A processor answers to the microsecond: the kernel's default 50 µs of timer
    // slack would add that much to every wake-up of the line's next event.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // Each stop signal ends procsim cleanly: memories saved, link removed. SIGHUP
    // comes when the terminal it was started from closes.
    constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    sigset_t stopSignals, waitMask;
    sigemptyset(&stopSignals);
    for (int signal : kStopSignals) {
        std::signal(signal, RequestStop);
        sigaddset(&stopSignals, signal);
    }
    std::signal(SIGPIPE, SIG_IGN);
    procsim::KeepRunningInTheBackground();
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    for (int signal : kStopSignals)
        sigdelset(&waitMask, signal);
    return Procsim(std::move(*options), waitMask).Run();
}
