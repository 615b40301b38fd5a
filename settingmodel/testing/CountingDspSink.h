#pragma once
// A DspSink that only counts what it is given: the benchmarks' stand-in for
// the transfer ring when the cost of queueing is not what is measured.
#include "settingmodel/DspSink.h"

#include <cstddef>
#include <cstdint>

namespace settingmodel {

class CountingDspSink final : public DspSink {
public:
    void QueueDspWrite(std::uint8_t, std::uint16_t, const std::uint8_t*, std::size_t n, std::uint8_t) override
    {
        ++entries;
        bytes += n;
    }
    std::size_t entries = 0;
    std::size_t bytes = 0;
};

} // namespace settingmodel
