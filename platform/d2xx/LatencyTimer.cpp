/*
 * Finds the sysfs file that holds an adapter's latency timer, reads it and words the advice for a
 * slow one; it never writes the timer itself.
 */
#include "platform/d2xx/LatencyTimer.h"

#include <filesystem>
#include <fstream>

namespace d2xx {

std::string LatencyTimerFile(const std::string& devicePath)
{
    std::error_code error;
    std::filesystem::path device = std::filesystem::canonical(devicePath, error);
    if (error)
        device = devicePath;
    return "/sys/bus/usb-serial/devices/" + device.filename().string() + "/latency_timer";
}

std::optional<uint8_t> ReadLatencyTimer(const std::string& timerFile)
{
    std::ifstream in(timerFile);
    // Read as an int, because a uint8_t would take only the character '1' of "16"; 256 is refused
    // rather than wrapped to 0.
    int value = -1;
    if (!(in >> value) || value < 0 || value > 255)
        return std::nullopt;
    return uint8_t(value);
}

std::string LatencyTimerAdvice(const std::string& timerFile, uint8_t timerMs)
{
    return "USB latency timer is " + std::to_string(timerMs) +
           " ms, not 1 ms: every answer waits that long in the adapter. Set it with: echo 1 | sudo tee " +
           timerFile;
}

} // namespace d2xx
