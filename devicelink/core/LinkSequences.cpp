#include "devicelink/core/LinkSequences.h"

#include <array>

namespace devicelink {

namespace {
void HandleProbeFailure(DeviceLink& link, unsigned& failures)
{
    if (++failures <= 1) {
        link.SetPortBaudRate(kStartBaudRate);
        return;
    }
    link.RaiseCrystalVariantCounter();
    link.SetFastBaudrate();
    link.SyncLink();
    failures = 0;
}
} // namespace

TransferOptions TransferOptionsOf(const SessionProfile& profile)
{
    TransferOptions options;
    options.ringSize = profile.ringSize;
    return options;
}

void StartLink(DeviceLink& link, TransferQueue& transfer)
{
    link.Port().SetActivePort(0);
    link.SetConnected(true);
    if (!link.IsOfflineMode())
        link.SetPortBaudRate(kStartBaudRate);
    transfer.StartTransferThread();
}

bool RaiseToFastRate(DeviceLink& link, unsigned& probeFailures)
{
    if (!link.SetDeviceBaudrate(kFastRateCode)) {
        HandleProbeFailure(link, probeFailures);
        return false;
    }
    // The processor now listens at its fast rate; the PC follows (the parity of the
    // crystal-variant counter picks 230400 or 250000).
    link.SetDeviceBaudrate(kFastRateCode);
    link.SyncLink();
    link.SetFastBaudrate();
    link.SyncLink();
    for (int i = 0; i < 3; ++i)
        link.SetPcMode(1);
    link.SyncLink();
    return true;
}

std::optional<uint8_t> RequestIdentification(DeviceLink& link, DeviceIdentity& identity)
{
    if (link.IsOfflineMode()) {
        identity.SetStateByte(kStateReady);
        return kStateReady;
    }
    if (link.IsLinkBusy())
        return std::nullopt;
    std::array<uint8_t, kDeviceIdentitySize> answer{};
    const std::array<uint8_t, 1> request{uint8_t(LinkOpcode::Identify)};
    if (!link.Exchange(request, kDeviceIdentitySize, kIdentifyPolls, PortAccess::Refusable, answer,
                       BusyFlag::DspWriteOrIdentification)) {
        identity.ClearBankBases();
        return std::nullopt;
    }
    identity.Store(answer);
    return identity.StateByte();
}

void SetPcModeOffThreeTimes(DeviceLink& link)
{
    for (int i = 0; i < 3; ++i)
        link.SetPcMode(0);
}

void StopLink(DeviceLink& link, TransferQueue& transfer, win::Clock& clock)
{
    // The user is closing already: a failure while the ring drains asks nothing (its
    // Yes would only skip the closing requests below), and a question the worker
    // handed to the GUI thread before is dropped there unseen.
    link.SetFailureQuestionArmed(0);
    transfer.WaitUntilDrained(clock, kDrainPolls, kDrainPollMs);
    transfer.StopTransferThread();
    SetPcModeOffThreeTimes(link);
    if (!link.IsOfflineMode())
        link.SetDeviceBaudrate(link.CrystalVariantCounter() % 2 == 1 ? kSlowRateCodeOdd : kSlowRateCodeEven);
    link.ClosePort();
}

} // namespace devicelink
