#pragma once
// The framed request/answer protocol with the processor and the link state that the
// GUI thread and the transfer worker share. One DeviceLink per program (each test
// makes its own); it owns the USB port.
//
// Only one exchange is on the port at a time. A request holds the port (PortHold)
// from staging its payload until its exchange is over. The requests that give way
// (ReadEeprom, WriteEeprom, ReadDspParameter, the identification) are refused at
// once, without an exchange and without a log line, when the link is offline, not
// connected, flagged busy or the port is held; every other request waits for the port.
//
// An answer is taken only by the request it answers, however late it comes: after
// copies of a request went out unanswered, a barrier clears the line before any
// other request goes out (see LineBarrier).
#include "devicelink/core/EepromKind.h"
#include "devicelink/core/LineBarrier.h"
#include "devicelink/core/LinkFrame.h"
#include "devicelink/core/LinkLog.h"
#include "devicelink/core/LinkUi.h"
#include "devicelink/core/UsbPort.h"
#include "platform/win/Clock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace devicelink {

inline constexpr std::string_view kCommunicationProblemsText =
    "Communication Problems ! Would you like to close application?";
inline constexpr std::string_view kCommunicationProblemsCaption = "Alert";

// Waits (in polls) of the requests that differ between the DSP tool and the updater.
struct LinkProfile {
    uint32_t dspPolls = 30;            // READ DSP and WRITE DSP
    uint32_t eepromWriteWaitFactor = 3; // the DSP tool triples the EEPROM write waits
    static constexpr LinkProfile DspTool() { return {}; }
    static constexpr LinkProfile Updater() { return {15, 1}; }
};

// Poll counts of the requests whose wait does not depend on their length.
inline constexpr uint32_t kEepromReadPolls = 300;
inline constexpr uint32_t kEepromReadPauseMs = 4;
inline constexpr uint32_t kIdentifyPolls = 300;
inline constexpr uint32_t kPcModePauseMs = 5;
inline constexpr uint32_t kSetBaudratePolls = 5;
inline constexpr uint32_t kControlRequestPolls = 20;
inline constexpr uint32_t kEnterBootloaderPolls = 150;
inline constexpr uint32_t kProgrammingDonePolls = 50;
inline constexpr uint32_t kSyncLinkPolls = 10;
inline constexpr int kWriteEepromTries = 3;
// Polls added to the time the request and its answer need on the wire, for the
// processor's reply and the bridge's latency (see PollBudget).
inline constexpr uint32_t kLineAllowancePolls = 4;
// Polls one barrier (see LineBarrier) waits for its answer before the attempt that
// sent it counts as failed.
inline constexpr uint32_t kBarrierPolls = 30;

// The polls an exchange waits for its answer: the request's own wait, but never less
// than the request and the answer need on the wire at the PC's rate plus
// kLineAllowancePolls. At 230400 and 250000 every wait of the protocol is already
// longer; at 19200 the 5 polls of SET BAUDRATE are not (seven bytes each way take
// 7.3 ms), and the probe would never be answered.
uint32_t PollBudget(uint32_t polls, size_t frameBytes, size_t answerBytes, uint32_t baudRate);

// The four kinds of request whose exchange marks the link busy.
enum class BusyFlag { DspRead, DspWriteOrIdentification, EepromRead, EepromWrite };

// Whether a request waits for the port or is refused when it finds it taken.
enum class PortAccess { Wait, Refusable };

class DeviceLink {
public:
    class PortHold;

    explicit DeviceLink(win::Clock& clock, LinkProfile profile = LinkProfile::DspTool());
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Set these before the transfer worker starts. nullptr: nobody to ask (No) / no log.
    void SetUi(LinkUi* ui);
    void SetLog(LinkLog* log);
    // OpenDevice and SetActivePort before the worker starts; later only through a PortHold.
    UsbPort& Port() { return port_; }
    win::Clock& Clock() { return clock_; }
    const LinkProfile& Profile() const { return profile_; }

    // --- holding the port --------------------------------------------------------
    // Waits until the port is free. Must not be called by a thread that holds it.
    PortHold HoldPort();
    // Nothing (refused) when IsLinkBusy or another exchange holds the port.
    std::optional<PortHold> TryHoldPort();

    // FT_Close on the active device once no exchange is on the port (the stop sequence).
    // Requests made afterwards reach no device and fail (or, offline, are answered locally).
    void ClosePort();

    // --- requests ------------------------------------------------------------------
    // Opcode 3. Address 0, more than 245 data bytes or offline: false, nothing sent.
    // Waits for the port; logs the write (LogDspWrite) once.
    bool WriteDspParameter(uint8_t chip, uint16_t address, const uint8_t* data, size_t n);
    // Opcode 2; on success n (at most 246) data bytes are copied into buffer. Refusable.
    bool ReadDspParameter(uint8_t chip, uint16_t address, uint8_t* buffer, size_t n);
    // Controller: opcode 7; SecondProgram: opcode 0x11; Program (and any other value):
    // opcode 5. Up to three exchanges, stopping at the first success; n at most 246.
    // Refusable unless access is PortAccess::Wait (then refused only offline or not connected).
    bool WriteEeprom(EepromKind kind, uint16_t address, const uint8_t* data, size_t n,
                     PortAccess access = PortAccess::Refusable);
    // Opcode kind × 2 + 4 after a 4 ms pause; n at most 246. Refusable unless access is
    // PortAccess::Wait (then refused only offline or not connected). The second
    // program EEPROM has no read request: refused.
    bool ReadEeprom(EepromKind kind, uint16_t address, uint8_t* buffer, size_t n,
                    PortAccess access = PortAccess::Refusable);
    // Opcode 10; offline: true at once.
    bool SetDeviceBaudrate(uint8_t code);
    // Opcode 9, no answer: pauses 5 ms and never fails. Offline: nothing.
    void SetPcMode(uint8_t mode);
    // Opcode 11 (result not looked at). Offline: nothing.
    void SendControlRequest(uint8_t argument);
    // Ten bytes 42 00 … to bring the processor's receiver back to the start of a frame,
    // then whatever comes back is read and dropped. Always true; offline: nothing sent.
    bool SyncLink();
    // The PC side's rate: 230400 when the crystal-variant counter is odd, else 250000.
    // Nothing with no device open.
    void SetFastBaudrate();
    // The PC side's rate (FT_SetBaudRate on the active device, e.g. back to 19200 while
    // probing). Rate changes go through here or UsbPort::SetBaudRate so that the poll
    // budgets know the rate.
    bool SetPortBaudRate(uint32_t baudRate);
    // Any other request (the identification, request 12, request 13): the payload is
    // staged and sent with Transact; on success the answer payload (opcode echo first)
    // is copied into answer (as much as fits). Offline: false, nothing sent. A busy flag,
    // when given, is raised while the exchange runs.
    bool Exchange(std::span<const uint8_t> payload, size_t answerLength, uint32_t polls, PortAccess access,
                  std::span<uint8_t> answer = {}, std::optional<BusyFlag> busy = std::nullopt);
    // Waits for `expected` bytes for `polls` polls and returns the count waiting: an
    // answer complete by the last poll is taken, and a wait in vain lasts all polls.
    // Also for the bootloader's replies, which travel outside the link's frames.
    uint32_t WaitForAnswer(FT_HANDLE handle, size_t expected, uint32_t polls);

    // --- link state ------------------------------------------------------------------
    bool IsOfflineMode() const { return offline_.load(); }
    void SetOffline(bool offline) { offline_.store(offline); }
    bool IsConnected() const { return connected_.load(); }
    void SetConnected(bool connected) { connected_.store(connected); }
    // Offline, not connected, or any busy flag raised.
    bool IsLinkBusy() const;
    bool IsBusy(BusyFlag flag) const { return busy_[size_t(flag)].load(); }
    // Attempts per exchange; 0 and 1 both mean one attempt.
    int AttemptLimit() const { return attemptLimit_.load(); }
    void SetAttemptLimit(int limit) { attemptLimit_.store(limit); }
    // The failure question is armed while the count is above 0; each question raises it.
    int FailureQuestionArmed() const { return failureQuestionArmed_.load(); }
    void SetFailureQuestionArmed(int count) { failureQuestionArmed_.store(count); }
    unsigned CrystalVariantCounter() const { return crystalVariantCounter_.load(); }
    void RaiseCrystalVariantCounter() { crystalVariantCounter_.fetch_add(1); }

    // Polls of one EEPROM write exchange: Controller n + 15, else n / 20 + 15, times the
    // profile's factor (3 × 21 = 63 for 128 bytes, 3 × 17 = 51 for a 2-byte controller write).
    uint32_t EepromWritePolls(EepromKind kind, size_t n) const;

private:
    friend class PortHold;
    static constexpr size_t kAnswerBufferSize = 512;

    bool Transact(size_t payloadLength, size_t answerLength, uint8_t header, uint32_t polls);
    // An attempt that got no answer in time may still be answered, later than any wait.
    // Whichever loop sends again (Transact's own attempts, WriteEeprom's tries, a
    // caller's), that answer must not be taken for another request's: before another
    // request goes out, a barrier clears the line (LineBarrier). False when the line is
    // not clear: the request still goes out (none is left out), but its attempt fails
    // whatever comes back. Not once this link has
    // taken the processor out of PC mode (PC MODE 0, the bootloader entry): there it
    // answers no READ EEPROM, and only SET BAUDRATE follows (the stop sequence).
    bool ClearLineFor(FT_HANDLE handle, std::span<const uint8_t> frame, size_t answerLength);
    // Sends a barrier (unless as many as may be due are due) and waits its time for the
    // answer of the last barrier sent. True once it has come.
    bool SendBarrier(FT_HANDLE handle);
    // A purge drops what the PC has not sent yet: a request cut there would reach the
    // processor glued to the next one. An attempt that ends early (an answer that
    // is not this request's came at once) waits until its request has left.
    void NoteSent(size_t frameBytes);
    void WaitUntilSent();
    // The processor went into its bootloader, out of PC mode.
    void LeaveLinkMode();
    // The late answers of earlier copies of the same request may arrive glued to this
    // copy's: when the bytes read are nothing but valid answers to it, the last one is
    // taken (moved to the front of the answer buffer) and the others count as come.
    bool TakeGluedAnswers(std::span<const uint8_t> frame, size_t bytesRead, size_t answerLength, uint8_t opcode);
    std::optional<PortHold> AcquirePort(PortAccess access);
    void ReleasePort(std::unique_lock<std::mutex>& lock);
    void AskFailureQuestion();
    // Opcode and one argument byte, waiting for the port.
    bool SendWaitingRequest(LinkOpcode opcode, uint8_t argument, size_t answerLength, uint32_t polls);
    bool ExchangeHeld(PortHold& hold, std::span<const uint8_t> payload, size_t answerLength, uint32_t polls);

    win::Clock& clock_;
    const LinkProfile profile_;
    LinkUi* ui_;
    LinkLog* log_;
    NullLinkUi nullUi_;
    NullLinkLog nullLog_;
    UsbPort port_;

    std::mutex portMutex_;
    std::atomic<std::thread::id> portOwner_{};
    // Guarded by portMutex_.
    std::array<uint8_t, LinkFrame::kMaxPayload> staging_{};
    std::array<uint8_t, LinkFrame::kMaxFrame> frame_{};
    std::array<uint8_t, kAnswerBufferSize> answer_{};
    size_t answerLength_ = 0;
    int pendingQuestions_ = 0;
    // Answers still due for copies that went out without an answer in time.
    LineBarrier line_;
    // This link took the processor out of PC mode and has not put it back since.
    bool outOfPcMode_ = false;
    // When the last request written has left the PC (see WaitUntilSent).
    uint64_t sentByMicros_ = 0;

    std::atomic<bool> offline_{false};
    std::atomic<bool> connected_{false};
    std::array<std::atomic<bool>, 4> busy_{};
    std::atomic<int> attemptLimit_{0};
    std::atomic<int> failureQuestionArmed_{0};
    std::atomic<unsigned> crystalVariantCounter_{0};
};

// The port held for one exchange or a few. Freeing it (destruction or Release) asks
// the failure question when an exchange under it failed with the question armed, so
// the question is never shown while the port is held.
class DeviceLink::PortHold {
public:
    PortHold(PortHold&& other) noexcept = default;
    PortHold& operator=(PortHold&& other) = delete;
    ~PortHold() { Release(); }

    // The request staging buffer: the payload, opcode first.
    std::span<uint8_t> Staging() { return link_->staging_; }
    // One exchange of the payloadLength staged bytes, expecting answerLength payload bytes
    // back, waiting up to polls polls (or, with no answer expected, pausing polls ms).
    bool Transact(size_t payloadLength, size_t answerLength, uint8_t header, uint32_t polls)
    {
        return link_->Transact(payloadLength, answerLength, header, polls);
    }
    // The answer payload of the last successful Transact, opcode echo first.
    std::span<const uint8_t> AnswerPayload() const
    {
        return {link_->answer_.data() + LinkFrame::kPayloadOffset, link_->answerLength_};
    }
    UsbPort& Port() { return link_->port_; }
    FT_HANDLE Handle() { return link_->port_.ActiveHandle(); }
    void Release()
    {
        if (lock_.owns_lock())
            link_->ReleasePort(lock_);
    }

private:
    friend class DeviceLink;
    PortHold(DeviceLink& link, std::unique_lock<std::mutex> lock) : link_(&link), lock_(std::move(lock)) {}

    DeviceLink* link_;
    std::unique_lock<std::mutex> lock_;
};

} // namespace devicelink
