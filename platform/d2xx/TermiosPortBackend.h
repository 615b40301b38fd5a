#pragma once
// The FT_* calls over a POSIX serial port: the FTDI bridge as the kernel's
// ftdi_sio driver shows it, or a pseudo-terminal (the processor simulator).
#include "platform/d2xx/PortBackend.h"

#include <string>

namespace d2xx {

class TermiosPortBackend final : public PortBackend {
public:
    // Device index N is the path in the environment variable VELTRONA_DEV<N> when it
    // is set, else the N-th FTDI entry of /dev/serial/by-id (sorted), else /dev/ttyUSB<N>.
    static std::string DevicePath(int deviceIndex);

    std::unique_ptr<PortDevice> Open(int deviceIndex) override;
    // Opens a given path as the device would be opened (raw mode, 8N1, no rate change).
    static std::unique_ptr<PortDevice> OpenPath(const std::string& path);
};

} // namespace d2xx
