#pragma once
// The link sequences both programs run, with their constants: the start of the
// link, the baud-rate handshake (the probe at 19200, then both sides at the fast
// rate and PC mode on), the identification and the link's part of the stop
// sequence. What the DSP tool and the updater do differently is their profile
// (SessionProfile), and what each does with the answers stays in its session.
#include "devicelink/core/DeviceIdentity.h"
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/TransferQueue.h"
#include "platform/win/Clock.h"

#include <cstdint>
#include <optional>

namespace devicelink {

// SET BAUDRATE codes: the probe (the fast rate), and back to 19200 on the odd / even crystal variant.
inline constexpr uint8_t kFastRateCode = 3;
inline constexpr uint8_t kSlowRateCodeOdd = 47;
inline constexpr uint8_t kSlowRateCodeEven = 51;
inline constexpr uint32_t kStartBaudRate = 19200;
// The handshake timer's interval while it probes.
inline constexpr unsigned kProbeIntervalMs = 100;
// The stop sequence waits for the ring to drain at most 400 × 10 ms.
inline constexpr int kDrainPolls = 400;
inline constexpr uint32_t kDrainPollMs = 10;
// The state byte of a processor that is ready (and what the identification reports offline).
inline constexpr uint8_t kStateReady = 1;

// What one program's link does differently from the other's.
struct SessionProfile {
    LinkProfile link;          // the waits of the requests
    uint32_t ringSize;         // entries of the transfer ring
    int attemptLimit;          // attempts per exchange from the start (0 and 1 both mean one)
    static constexpr SessionProfile DspTool() { return {LinkProfile::DspTool(), kTransferRingSize, 0}; }
    // One attempt per exchange, and a small ring: the updater sends no DSP writes.
    static constexpr SessionProfile Updater() { return {LinkProfile::Updater(), 1024, 1}; }
};

// The transfer ring's options of a profile.
TransferOptions TransferOptionsOf(const SessionProfile& profile);

// Device 0 becomes the active port and the link connected; on a live link the PC
// side starts at 19200. Then the transfer worker starts.
void StartLink(DeviceLink& link, TransferQueue& transfer);

// One probe of the baud-rate handshake. When the processor answers, both sides
// move to the fast rate and PC mode is switched on: true. When it does not, the
// first failure retries at 19200 and the second moves on to the other crystal
// variant's fast rate (`probeFailures` counts the failures since the last rate
// change): false, and the handshake probes again.
bool RaiseToFastRate(DeviceLink& link, unsigned& probeFailures);

// The identification: the answer is stored and its state byte returned. Offline
// the identity reports the processor ready. Nothing when the request was refused
// or failed (then the bank bases are 0).
std::optional<uint8_t> RequestIdentification(DeviceLink& link, DeviceIdentity& identity);

void SetPcModeOffThreeTimes(DeviceLink& link);

// The link's part of the stop sequence: the failure question is disarmed, the ring
// is given up to 4 s to drain (window messages are handled meanwhile), the worker
// ends (what it has not sent by now is dropped), PC mode goes off, the processor
// goes back to 19200 and the port closes.
void StopLink(DeviceLink& link, TransferQueue& transfer, win::Clock& clock);

} // namespace devicelink
