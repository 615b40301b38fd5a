#include "devicelink/core/TransferQueueDspSink.h"

namespace devicelink {

static_assert(settingmodel::kNeverSuperseded == kTransferNeverSuperseded);
static_assert(settingmodel::kMaxDspWriteBytes == std::size_t(kMaxTransferBytes));

void TransferQueueDspSink::QueueDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, std::size_t n,
                                         uint8_t flags)
{
    // A refused write (ring full, more than kMaxDspWriteBytes) is the ring's to
    // report; the model has no way to retry it.
    if (n <= settingmodel::kMaxDspWriteBytes)
        queue_.QueueDspWrite(chip, address, data, int(n), flags);
}

bool TransferQueueDspSink::QueueDspRead(uint8_t chip, uint16_t address, std::size_t n,
                                        settingmodel::DspReadCallback callback)
{
    if (n > settingmodel::kMaxDspWriteBytes)
        return false;
    return queue_.QueueDspRead(chip, address, int(n), std::move(callback)) == QueueResult::Queued;
}

} // namespace devicelink
