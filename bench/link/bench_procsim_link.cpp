// A whole default setting sent over the real link, termios port and
// pseudo-terminal to procsim, in real time: how much of the wall time the line
// is busy (link efficiency), and how long after an answer is complete the PC
// notices it. Each write is sent as the worker sends it, one exchange after
// the other. Run with --benchmark_repetitions=5 for the medians.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkFrame.h"
#include "settingmodel/DeviceDescription.h"
#include "settingmodel/DspSink.h"
#include "settingmodel/SettingModel.h"
#include "support/link/OpenLink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The processor's reply time that procsim models.
constexpr double kReplyMicros = 500.0;

// procsim as a child process; its terminal path is the first line it prints.
class Procsim {
public:
    explicit Procsim(uint32_t rate)
    {
        int out[2], in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const std::string path = std::string(VELTRONA_BINARY_DIR) + "/simulator/procsim";
            const std::string rateText = std::to_string(rate);
            ::execl(path.c_str(), path.c_str(), "--quiet", "--variant", rateText.c_str(), "--start-rate",
                    rateText.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(in[0]);
        input_ = in[1];
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        const std::string prefix = "procsim: ";
        if (line.rfind(prefix, 0) != 0)
            throw std::runtime_error("procsim did not start: " + line);
        terminal_ = line.substr(prefix.size());
    }
    ~Procsim()
    {
        ::kill(pid_, SIGTERM);
        ::close(input_);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Terminal() const { return terminal_; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::string terminal_;
};

// Sends each queued write at once and keeps its line time and wall time.
class DirectSink final : public settingmodel::DspSink {
public:
    DirectSink(devicelink::DeviceLink& link, uint32_t rate) : link_(link), rate_(rate) {}

    void QueueDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, size_t n, uint8_t) override
    {
        using devicelink::LinkFrame;
        const double lineMicros = double((n + 5 + LinkFrame::kOverhead) + (5 + LinkFrame::kOverhead)) * 10e6 / rate_;
        const SteadyClock::time_point start = SteadyClock::now();
        if (!link_.WriteDspParameter(chip, address, data, n))
            ++failures;
        const double wallMicros = std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
        lineTotalMicros += lineMicros;
        noticedAfterMicros.push_back(wallMicros - lineMicros - kReplyMicros);
    }

    double lineTotalMicros = 0;
    std::vector<double> noticedAfterMicros;
    int failures = 0;

private:
    devicelink::DeviceLink& link_;
    const uint32_t rate_;
};

// Counts the attempts that failed: each costs a whole poll budget.
class RetryCount final : public devicelink::LinkLog {
public:
    void LogCommand(uint8_t, const uint8_t*, size_t) override {}
    void LogAnswer(uint8_t, const uint8_t*, size_t) override {}
    void LogRetry(int, size_t) override { ++retries; }
    void LogError(int, size_t) override {}
    void LogDspWrite(uint8_t, uint16_t, const uint8_t*, size_t) override {}
    int retries = 0;
};

// The value below which `fraction` of the values lie (0.5: the median).
double Quantile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

void BM_WholeDefaultSend(benchmark::State& state, const char* descriptionFile)
{
    const uint32_t rate = uint32_t(state.range(0));
    Procsim procsim(rate);
    ::setenv("VELTRONA_DEV0", procsim.Terminal().c_str(), 1);
    settingmodel::DeviceDescription description;
    if (!description.Load(std::filesystem::path(VELTRONA_SOURCE_DIR) / "data" / descriptionFile).Loaded()) {
        state.SkipWithError("description does not load");
        return;
    }
    devicelink::DeviceLink link(win::DefaultClock());
    if (!testsupport::OpenLinkOnDeviceZero(link)) {
        state.SkipWithError("the pseudo-terminal does not open");
        return;
    }
    RetryCount retryCount;
    link.SetLog(&retryCount);
    link.SetAttemptLimit(20);
    if (rate == 230400)
        link.RaiseCrystalVariantCounter();
    link.SetFastBaudrate();
    link.SyncLink();
    link.SetPcMode(1);

    double efficiency = 0, noticed = 0, noticedLate = 0, writes = 0, failures = 0, retries = 0;
    for (auto _ : state) {
        DirectSink sink(link, rate);
        settingmodel::SettingModel model(description, sink);
        model.ResetSettingModel();
        sink.lineTotalMicros = 0;
        sink.noticedAfterMicros.clear();
        retryCount.retries = 0;
        const SteadyClock::time_point start = SteadyClock::now();
        model.SendAllSettings();
        const double wall = std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
        efficiency = sink.lineTotalMicros / wall;
        noticed = Quantile(sink.noticedAfterMicros, 0.5);
        noticedLate = Quantile(sink.noticedAfterMicros, 0.9);
        writes = double(sink.noticedAfterMicros.size());
        failures = sink.failures;
        retries = retryCount.retries;
    }
    state.counters["efficiency"] = efficiency;
    state.counters["noticed_ms"] = noticed / 1000.0;
    // The slowest tenth: on a loaded machine the kernel's hand-over of the
    // pseudo-terminal's bytes waits for a CPU, and this is where it shows.
    state.counters["noticed_p90_ms"] = noticedLate / 1000.0;
    state.counters["writes"] = writes;
    state.counters["failures"] = failures;
    state.counters["retries"] = retries;
}

BENCHMARK_CAPTURE(BM_WholeDefaultSend, B6, "B6.ZEL")->Arg(230400)->Arg(250000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeDefaultSend, I6, "I6.ZEL")->Arg(230400)->Arg(250000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
