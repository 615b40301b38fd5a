#pragma once
// The ftdi_sio driver's latency timer: how long the bridge holds a short answer
// before it sends it over USB. The link wants 1 ms; the driver's default is 16.
#include <cstdint>
#include <optional>
#include <string>

namespace d2xx {

// The timer's sysfs file for a serial device path (links such as
// /dev/serial/by-id/... resolved): /sys/bus/usb-serial/devices/ttyUSB0/latency_timer.
std::string LatencyTimerFile(const std::string& devicePath);

// The timer in ms as the file holds it; nothing when there is no such file.
std::optional<uint8_t> ReadLatencyTimer(const std::string& timerFile);

// The line that tells the user the timer is not 1 ms, and the command that sets it.
std::string LatencyTimerAdvice(const std::string& timerFile, uint8_t timerMs);

} // namespace d2xx
