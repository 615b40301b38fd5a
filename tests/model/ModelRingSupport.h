#pragma once
// A setting model whose writes and level reads go through the transfer ring
// and the real device link to the in-process processor simulator, on a
// virtual clock (the model and setting-file tests over the ring).
#include "../ring/RingFakes.h"
#include "ModelTestSupport.h"

#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/LinkTransferRequests.h"
#include "devicelink/core/TransferQueue.h"
#include "devicelink/core/TransferQueueDspSink.h"
#include "platform/d2xx/PortBackend.h"
#include "simulator/InProcessBackend.h"
#include "support/link/OpenLink.h"
#include "support/simulator/ProcessorConfigs.h"

#include <gtest/gtest.h>

#include <memory>

namespace modeltest {

using namespace devicelink;

// Passes every write on and keeps a copy, to compare the processor's memory with.
class TeeSink final : public DspSink {
public:
    explicit TeeSink(DspSink& next) : next_(next) {}
    void QueueDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, std::size_t n, uint8_t flags) override
    {
        copy.QueueDspWrite(chip, address, data, n, flags);
        next_.QueueDspWrite(chip, address, data, n, flags);
    }
    bool QueueDspRead(uint8_t chip, uint16_t address, std::size_t n, DspReadCallback callback) override
    {
        return next_.QueueDspRead(chip, address, n, std::move(callback));
    }
    RecordingDspSink copy;

private:
    DspSink& next_;
};

// A processor of the 230400 variant already switched to its fast rate and to
// PC mode, as after the connect handshake, with live DSP writes.
class ModelOverRingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::OpenLinkOnDeviceZero(link));
        link.RaiseCrystalVariantCounter();
        link.SetFastBaudrate();
        link.SetPcMode(1);
        queue.SetLiveDspWrites(true);
    }
    void TearDown() override { queue.StopTransferThread(); }
    // Plays the worker thread until the ring is empty.
    void Drain()
    {
        while (queue.RunTransferPass() == TransferPass::EntryTaken) {
        }
    }
    void Start(const DescriptionFields& fields)
    {
        LoadFields(description, fields);
        model = std::make_unique<SettingModel>(description, tee);
        model->ResetSettingModel();
    }
    sim::ProcessorModel& Processor_() { return backend.Model(); }

    win::VirtualClock clock;
    sim::InProcessBackend backend{clock, testsupport::ProcessorAtFastRate(sim::CrystalVariant::Fast230400)};
    d2xx::ScopedPortBackend installed{backend};
    DeviceLink link{clock};
    uint16_t bankBases[2] = {0x00F0, 0x79F0};
    LinkTransferRequests requests{link, [this](int bank) { return bankBases[bank]; }};
    ringtest::RecordingDisplay display;
    TransferQueue queue{requests, display, clock};
    TransferQueueDspSink sink{queue};
    TeeSink tee{sink};
    DeviceDescription description;
    std::unique_ptr<SettingModel> model;
};

} // namespace modeltest
