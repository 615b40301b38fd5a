#pragma once
// The setting model's writes and level reads, put into the transfer ring.
#include "devicelink/core/TransferQueue.h"
#include "settingmodel/DspSink.h"

namespace devicelink {

class TransferQueueDspSink final : public settingmodel::DspSink {
public:
    explicit TransferQueueDspSink(TransferQueue& queue) : queue_(queue) {}

    void QueueDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, std::size_t n, uint8_t flags) override;
    bool QueueDspRead(uint8_t chip, uint16_t address, std::size_t n, settingmodel::DspReadCallback callback) override;

private:
    TransferQueue& queue_;
};

} // namespace devicelink
