/*
 * Runs framed request/answer exchanges with a device over a USB serial port, one at a time, for
 * the threads that share the link. A request method checks its arguments and the link state, takes
 * the port as a PortHold, stages its payload and calls Transact, which builds the frame, sends it,
 * waits, validates the answer and repeats up to the attempt limit. The mutex behind PortHold
 * guards the buffers and the record of unanswered copies; the offline, connected and busy flags
 * are atomics read without it. A failed exchange only counts a question for the user, which is
 * asked after the port is free.
 */
#include "devicelink/core/DeviceLink.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace devicelink {

namespace {

// Largest data counts that still fit an 8-bit frame length (payload at most 250).
constexpr size_t kMaxDspWriteData = LinkFrame::kMaxPayload - 5;
// Four bytes come before the data: opcode, chip and address for the DSP, or opcode, address and
// count for an EEPROM. That leaves 250 - 4 = 246.
constexpr size_t kMaxReadData = LinkFrame::kMaxPayload - 4;
constexpr size_t kMaxEepromWriteData = LinkFrame::kMaxPayload - 4;

// Pads a read request with as many bytes as it asks for, so that the request and its answer have
// the same length.
constexpr uint8_t kFillerByte = 0xFF;

// Raises a busy flag for the life of an exchange.
class BusyScope {
public:
    explicit BusyScope(std::atomic<bool>& flag) : flag_(flag) { flag_.store(true); }
    ~BusyScope() { flag_.store(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<bool>& flag_;
};

uint8_t High(uint16_t value)
{
    return uint8_t(value >> 8);
}

uint8_t Low(uint16_t value)
{
    return uint8_t(value & 0xFF);
}

} // namespace

uint32_t PollBudget(uint32_t polls, size_t frameBytes, size_t answerBytes, uint32_t baudRate)
{
    // Ten bits a byte (start, eight data, stop); an unknown rate counts as the slowest in use.
    const uint64_t rate = baudRate != 0 ? baudRate : 19200;
    // Both divisions round up. Seven bytes each way at 19200 baud give 140 bits, 7292
    // microseconds, so 8 polls plus 4 of allowance: a request asking for 5 polls gets 12.
    const uint64_t lineMicros = (uint64_t(frameBytes + answerBytes) * 10 * 1000000 + rate - 1) / rate;
    const uint64_t linePolls = (lineMicros + 999) / 1000 + kLineAllowancePolls;
    return uint32_t(std::max<uint64_t>(polls, linePolls));
}

DeviceLink::DeviceLink(win::Clock& clock, LinkProfile profile)
    : clock_(clock), profile_(profile), ui_(&nullUi_), log_(&nullLog_)
{
}

DeviceLink::~DeviceLink() = default;

void DeviceLink::SetUi(LinkUi* ui)
{
    // The null object stands in for nullptr, so the rest of the class calls ui_ without a test.
    // The pointer is not owned and must stay valid while requests run.
    ui_ = ui ? ui : &nullUi_;
}

void DeviceLink::SetLog(LinkLog* log)
{
    log_ = log ? log : &nullLog_;
}

DeviceLink::PortHold DeviceLink::HoldPort()
{
    // The port is not re-entrant: a thread holding it would wait for itself.
    assert(portOwner_.load() != std::this_thread::get_id());
    std::unique_lock lock(portMutex_);
    // Recorded only once the mutex is held; the assert above compares against it to catch a thread
    // that would deadlock on itself.
    portOwner_.store(std::this_thread::get_id());
    return PortHold(*this, std::move(lock));
}

std::optional<DeviceLink::PortHold> DeviceLink::TryHoldPort()
{
    // Looked at before the mutex, so that a request bound to be refused does not take the port
    // even briefly.
    if (IsLinkBusy())
        return std::nullopt;
    std::unique_lock lock(portMutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return std::nullopt;
    // The state may have changed while this thread took the port.
    if (IsLinkBusy())
        return std::nullopt;
    // Set after the last refusal: the early returns above free the mutex through the lock's
    // destructor, which would not clear the owner.
    portOwner_.store(std::this_thread::get_id());
    return PortHold(*this, std::move(lock));
}

std::optional<DeviceLink::PortHold> DeviceLink::AcquirePort(PortAccess access)
{
    if (access == PortAccess::Refusable)
        return TryHoldPort();
    return HoldPort();
}

void DeviceLink::ReleasePort(std::unique_lock<std::mutex>& lock)
{
    // The count is guarded by the port mutex, so it is copied and reset before the unlock. The
    // owner is cleared before it too; done later, it could wipe out the id of the next thread to
    // take the port.
    const int questions = pendingQuestions_;
    pendingQuestions_ = 0;
    portOwner_.store(std::thread::id());
    lock.unlock();
    // Runs with the port free, so the thread showing the question does not block other requests.
    // Several exchanges may have failed under one hold, but a Yes makes the remaining rounds
    // return at once.
    for (int i = 0; i < questions; ++i)
        AskFailureQuestion();
}

void DeviceLink::AskFailureQuestion()
{
    // After Yes, or once the stop sequence has disarmed the question, nobody is asked again.
    if (IsOfflineMode() || FailureQuestionArmed() <= 0)
        return;
    const bool closeApplication = ui_->AskCloseApplication(kCommunicationProblemsText, kCommunicationProblemsCaption);
    // Raised only while still armed: the stop sequence may have disarmed the question
    // while it was open, and must find it disarmed for its last requests.
    int armed = failureQuestionArmed_.load();
    // Raises the count only from a value above 0. A plain increment could turn a 0 stored
    // meanwhile by another thread into 1 and arm the question again. A failed exchange reloads
    // armed, so the loop ends as soon as it sees 0.
    while (armed > 0 && !failureQuestionArmed_.compare_exchange_weak(armed, armed + 1)) {
    }
    if (!closeApplication)
        return;
    SetOffline(true);
    ui_->ClearProgressCountdown();
    ui_->StartStopTimer();
}

bool DeviceLink::IsLinkBusy() const
{
    if (IsOfflineMode() || !IsConnected())
        return true;
    // A snapshot only: a flag may change right after it is read, which is why TryHoldPort asks
    // again once it has the mutex.
    return std::any_of(busy_.begin(), busy_.end(), [](const std::atomic<bool>& flag) { return flag.load(); });
}

uint32_t DeviceLink::EepromWritePolls(EepromKind kind, size_t n) const
{
    // The division drops the remainder, so outside the controller fewer than 20 bytes add nothing
    // to the base of 15.
    const uint32_t wait = kind == EepromKind::Controller ? uint32_t(n + 15) : uint32_t(n / 20 + 15);
    return profile_.eepromWriteWaitFactor * wait;
}

// Sends the staged payload and returns true once a valid answer has come, or after the pause when
// none is expected. The caller must hold the port, since the staging, frame and answer buffers are
// shared. The opcode is taken from the first staged byte and decides the special cases below.
bool DeviceLink::Transact(size_t payloadLength, size_t answerLength, uint8_t header, uint32_t polls)
{
    if (payloadLength == 0 || payloadLength > LinkFrame::kMaxPayload ||
        answerLength + LinkFrame::kOverhead > LinkFrame::kMaxFrame)
        return false;
    const size_t frameLength =
        LinkFrame::BuildRequest(std::span<const uint8_t>(staging_.data(), payloadLength), header, frame_.data());
    const uint8_t opcode = staging_[0];
    const size_t expected = answerLength + LinkFrame::kOverhead;
    // Worked out once for all attempts, from the rate in force now; the rate must therefore not
    // change while the exchange runs.
    const uint32_t answerPolls = PollBudget(polls, frameLength, expected, port_.CurrentBaudRate());
    FT_HANDLE handle = port_.ActiveHandle();
    // An exchange that fails from here on leaves AnswerPayload empty instead of showing the
    // previous answer.
    answerLength_ = 0;
    // No device open (closed by the stop sequence): nothing can answer, so nobody waits for it.
    if (handle == nullptr)
        return answerLength == 0;

    const std::span<const uint8_t> frame(frame_.data(), frameLength);
    answer_[LinkFrame::kPayloadOffset] = 0xFF;
    int attemptsMade = 0;
    size_t bytesRead = 0;
    // The test comes last, so an attempt limit of 0 still sends the request once.
    do {
        const int attempt = attemptsMade++;
        const bool lineClear = ClearLineFor(handle, frame, answerLength);
        log_->LogCommand(header, frame_.data(), frameLength);
        // The read timeout stays at 2 ms because the bytes are already waiting when they are read.
        // The write timeout grows with the frame: 28 bytes give 4 ms.
        FT_SetTimeouts(handle, 2, uint32_t(frameLength / 14 + 2));
        // Must come before the purge, which would otherwise cut off a previous frame still on its
        // way out. The purge then drops old input, so that the count of waiting bytes starts from
        // zero.
        WaitUntilSent();
        FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX);
        line_.NotePurge();
        port_.PortWrite(frame_.data(), uint32_t(frameLength));
        NoteSent(frameLength);
        if (answerLength == 0) {
            // PC MODE: nothing comes back; the pause gives the processor its time.
            if (opcode == uint8_t(LinkOpcode::PcMode))
                outOfPcMode_ = staging_[1] != 1;
            // With no answer expected, polls is a plain pause in milliseconds and the wire-time
            // budget is not used. There is no second attempt, as nothing could show that the first
            // one failed.
            clock_.Sleep(polls);
            return true;
        }

        const uint32_t waiting = WaitForAnswer(handle, expected, answerPolls);
        // The count waiting can exceed the expected length when late answers have piled up, so the
        // read is capped at the buffer's size.
        bytesRead = port_.PortRead(answer_.data(), std::min<uint32_t>(waiting, uint32_t(answer_.size())));
        if (!lineClear)
            line_.Feed(std::span<const uint8_t>(answer_.data(), bytesRead)); // a barrier's late answer may be among them
        // On a line not clear of earlier answers the request still goes out and is given
        // its time, but whatever comes back may be an earlier request's: the attempt
        // fails, and the next one clears the line first.
        const bool valid =
            lineClear &&
            (LinkFrame::IsValidAnswer(std::span<const uint8_t>(answer_.data(), bytesRead), answerLength, opcode) ||
             TakeGluedAnswers(frame, bytesRead, answerLength, opcode));
        // Logged with byte 2 complemented, so that a good answer shows bytes 1 and 2 equal.
        answer_[2] = uint8_t(~answer_[2]);
        // Validation has to be finished by now, because byte 2 no longer holds what was received.
        // After glued answers the log still gets the full count read, with the last answer copied
        // over the first.
        log_->LogAnswer(header, answer_.data(), bytesRead);
        // Done whether or not the answer was valid: the request has gone out, so the processor may
        // already have left the link. Further attempts then go out without a barrier.
        if (opcode == uint8_t(LinkOpcode::EnterBootloader))
            LeaveLinkMode();
        if (valid) {
            answerLength_ = answerLength;
            return true;
        }
        // Records that this copy may still be answered. The next ClearLineFor and TakeGluedAnswers
        // decide from this record what a late answer may belong to.
        line_.NoteUnanswered(frame);
        log_->LogRetry(attempt, bytesRead);
        clock_.Sleep(1);
    } while (attemptsMade < AttemptLimit());

    // With the question disarmed the failure goes back to the caller without an error entry in the
    // log.
    if (FailureQuestionArmed() <= 0)
        return false;
    log_->LogError(attemptsMade, bytesRead);
    // Asked once the port is free (PortHold::Release).
    ++pendingQuestions_;
    return false;
}

// Returns the number of bytes waiting, which may be fewer than expected or, with late answers,
// more; the caller must check it. Zero polls return 0 without asking the device.
uint32_t DeviceLink::WaitForAnswer(FT_HANDLE handle, size_t expected, uint32_t polls)
{
    // Woken by the bytes themselves: the first poll looks at once, the last one
    // (polls - 1) ms later, and a wait in vain ends with the last poll's pause.
    if (polls > 0) {
        uint32_t rx = 0;
        // The timeout is in microseconds. For 30 polls it is 29000, and the 1 ms sleep after a
        // wait in vain brings the total to 30 ms, the same as the polling loop below.
        if (FT_WaitForReceived(handle, uint32_t(expected), (polls - 1) * 1000, &rx) == FT_OK) {
            if (rx < expected)
                clock_.Sleep(1);
            return rx;
        }
    }
    // A device that cannot wait (or reports an error) is polled every millisecond.
    uint32_t waiting = 0;
    for (uint32_t poll = 0; poll < polls; ++poll) {
        uint32_t rx = 0, tx = 0, events = 0;
        waiting = FT_GetStatus(handle, &rx, &tx, &events) == FT_OK ? rx : 0;
        if (waiting >= expected)
            break;
        clock_.Sleep(1);
    }
    return waiting;
}

bool DeviceLink::TakeGluedAnswers(std::span<const uint8_t> frame, size_t bytesRead, size_t answerLength,
                                  uint8_t opcode)
{
    const size_t one = answerLength + LinkFrame::kOverhead;
    // This many earlier copies of the same frame went out without an answer in time. With none
    // due, or with a barrier's answer still to come, extra bytes cannot be explained as copies and
    // are refused.
    const uint32_t copiesDue = line_.CopiesDue(frame);
    if (copiesDue == 0 || line_.BarriersDue() || bytesRead <= one || bytesRead % one != 0)
        return false;
    const size_t answers = bytesRead / one;
    // The copies due plus the one just sent are the most that can have come. With seven-byte
    // answers and one copy due, 14 bytes pass as two answers, while 21 bytes would be three and
    // are refused.
    if (answers > copiesDue + 1)
        return false;
    for (size_t i = 0; i < answers; ++i)
        if (!LinkFrame::IsValidAnswer(std::span<const uint8_t>(answer_.data() + i * one, one), answerLength, opcode))
            return false;
    // At least two answers are present here, so source and target do not overlap. The last one is
    // kept, as it belongs to the newest copy.
    std::copy_n(answer_.begin() + std::ptrdiff_t((answers - 1) * one), one, answer_.begin());
    // The answers before the last one settle earlier copies, which are then no longer waited for.
    line_.TakeCopies(uint32_t(answers - 1));
    return true;
}

bool DeviceLink::ClearLineFor(FT_HANDLE handle, std::span<const uint8_t> frame, size_t answerLength)
{
    // PC MODE takes no answer. SET BAUDRATE, the probe for the processor's rate, goes
    // out also when nothing answers at the PC's rate: no answer but another SET
    // BAUDRATE's has its echo.
    const uint8_t opcode = frame[LinkFrame::kPayloadOffset];
    if (answerLength == 0 || opcode == uint8_t(LinkOpcode::SetBaudrate) || outOfPcMode_ || line_.Admits(frame))
        return true;
    // A false result does not stop the request. Transact sends it anyway and counts the attempt as
    // failed.
    return SendBarrier(handle);
}

bool DeviceLink::SendBarrier(FT_HANDLE handle)
{
    // Without a count no further barrier may be sent now; the code below then just waits for the
    // answer to one that is already due.
    if (const std::optional<uint8_t> count = line_.NextBarrierCount()) {
        const std::vector<uint8_t> payload = LineBarrier::BarrierPayload(*count);
        // A local buffer, because frame_ holds the request that is waiting to go out after the
        // barrier and the caller's span points into it.
        std::array<uint8_t, LinkFrame::kMaxFrame> frame{};
        const size_t frameLength = LinkFrame::BuildRequest(payload, LinkFrame::kHeaderByte, frame.data());
        log_->LogCommand(LinkFrame::kHeaderByte, frame.data(), frameLength);
        FT_SetTimeouts(handle, 2, uint32_t(frameLength / 14 + 2));
        WaitUntilSent();
        FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX);
        port_.PortWrite(frame.data(), uint32_t(frameLength));
        NoteSent(frameLength);
        line_.NoteBarrierSent(*count);
    }
    const size_t longest = LineBarrier::LongestFrame();
    const uint32_t polls = PollBudget(kBarrierPolls, longest, longest, port_.CurrentBaudRate());
    // One deadline covers the whole wait, so stray bytes arriving in pieces do not start the time
    // again.
    const uint64_t deadline = clock_.NowMicros() + uint64_t(polls) * 1000;
    std::array<uint8_t, kAnswerBufferSize> bytes{};
    for (;;) {
        uint32_t rx = 0, tx = 0, events = 0;
        if (FT_GetStatus(handle, &rx, &tx, &events) == FT_OK && rx > 0) {
            const uint32_t read = port_.PortRead(bytes.data(), std::min<uint32_t>(rx, uint32_t(bytes.size())));
            if (read > 0) {
                // Gets the bytes as received; the complement of byte 2 that follows is for the log
                // only and must not come first.
                const bool clear = line_.Feed(std::span<const uint8_t>(bytes.data(), read));
                bytes[2] = uint8_t(~bytes[2]);
                log_->LogAnswer(LinkFrame::kHeaderByte, bytes.data(), read);
                if (clear)
                    return true;
                // Looks for more input at once, before the deadline is checked, so bytes that have
                // already arrived are still used.
                continue;
            }
        }
        const uint64_t now = clock_.NowMicros();
        if (now >= deadline)
            return false;
        uint32_t waiting = 0;
        // Waits for a single byte, as late answers of other lengths may come before the barrier's.
        // If the driver cannot wait, the loop polls every millisecond until the deadline.
        if (FT_WaitForReceived(handle, 1, uint32_t(deadline - now), &waiting) != FT_OK)
            clock_.Sleep(1);
        else if (waiting == 0)
            return false;
    }
}

void DeviceLink::NoteSent(size_t frameBytes)
{
    const uint64_t rate = port_.CurrentBaudRate() != 0 ? port_.CurrentBaudRate() : 19200;
    // Ten bits a byte, rounded up, plus 1 ms of margin. Seven bytes at 19200 baud take 3646
    // microseconds, so the time noted is 4646 microseconds from now.
    sentByMicros_ = clock_.NowMicros() + (uint64_t(frameBytes) * 10 * 1000000 + rate - 1) / rate + 1000;
}

void DeviceLink::WaitUntilSent()
{
    const uint64_t now = clock_.NowMicros();
    // Rounds up to whole milliseconds, so the sleep does not end early: 4646 microseconds left
    // become 5 ms.
    if (now < sentByMicros_)
        clock_.Sleep(uint32_t((sentByMicros_ - now + 999) / 1000));
}

// The state lasts until PC MODE 1 is sent or the port is closed.
void DeviceLink::LeaveLinkMode()
{
    // The bootloader answers no request of the link: no barrier is sent any more.
    outOfPcMode_ = true;
}

// Stages the payload under a hold the caller already has, so the bytes cannot be overwritten by
// another thread before they are sent. An empty payload or one longer than the staging buffer is
// refused.
bool DeviceLink::ExchangeHeld(PortHold& hold, std::span<const uint8_t> payload, size_t answerLength, uint32_t polls)
{
    if (payload.empty() || payload.size() > staging_.size())
        return false;
    std::copy(payload.begin(), payload.end(), hold.Staging().begin());
    return hold.Transact(payload.size(), answerLength, LinkFrame::kHeaderByte, polls);
}

bool DeviceLink::Exchange(std::span<const uint8_t> payload, size_t answerLength, uint32_t polls, PortAccess access,
                          std::span<uint8_t> answer, std::optional<BusyFlag> busy)
{
    if (IsOfflineMode())
        return false;
    std::optional<PortHold> hold = AcquirePort(access);
    if (!hold)
        return false;
    std::optional<BusyScope> busyScope;
    if (busy)
        busyScope.emplace(busy_[size_t(*busy)]);
    const bool ok = ExchangeHeld(*hold, payload, answerLength, polls);
    if (ok) {
        std::span<const uint8_t> received = hold->AnswerPayload();
        // Copies the shorter of the two lengths: a small buffer gets the start of the answer, and
        // the default empty span gets nothing.
        std::copy_n(received.begin(), std::min(received.size(), answer.size()), answer.begin());
    }
    // Lowers the flag before hold is destroyed, so a failure question asked there does not find it
    // still raised by this exchange.
    busyScope.reset();
    return ok;
}

bool DeviceLink::WriteDspParameter(uint8_t chip, uint16_t address, const uint8_t* data, size_t n)
{
    if (address == 0 || n > kMaxDspWriteData || (n > 0 && data == nullptr) || IsOfflineMode())
        return false;
    PortHold hold = HoldPort();
    // Declared after hold and so destroyed before it: the flag is down by the time the port is
    // freed and a question may be asked.
    BusyScope busy(busy_[size_t(BusyFlag::DspWriteOrIdentification)]);
    std::span<uint8_t> payload = hold.Staging();
    payload[0] = uint8_t(LinkOpcode::WriteDsp);
    payload[1] = chip;
    payload[2] = 1;
    payload[3] = High(address);
    payload[4] = Low(address);
    std::copy_n(data, n, payload.begin() + 5);
    log_->LogDspWrite(chip, address, data, n);
    // The answer has five payload bytes however much data was written, so n lengthens only the
    // request.
    return hold.Transact(n + 5, 5, LinkFrame::kHeaderByte, profile_.dspPolls);
}

bool DeviceLink::ReadDspParameter(uint8_t chip, uint16_t address, uint8_t* buffer, size_t n)
{
    if (n > kMaxReadData || (n > 0 && buffer == nullptr))
        return false;
    std::optional<PortHold> hold = TryHoldPort();
    if (!hold)
        return false;
    BusyScope busy(busy_[size_t(BusyFlag::DspRead)]);
    std::span<uint8_t> payload = hold->Staging();
    payload[0] = uint8_t(LinkOpcode::ReadDsp);
    payload[1] = chip;
    payload[2] = High(address);
    payload[3] = Low(address);
    std::fill_n(payload.begin() + 4, n, kFillerByte);
    const bool ok = hold->Transact(n + 4, n + 4, LinkFrame::kHeaderByte, profile_.dspPolls);
    // The first four payload bytes of the answer are skipped; the data begins where the filler
    // stood in the request. On failure buffer is left untouched.
    if (ok)
        std::copy_n(hold->AnswerPayload().begin() + 4, n, buffer);
    return ok;
}

bool DeviceLink::ReadEeprom(EepromKind kind, uint16_t address, uint8_t* buffer, size_t n, PortAccess access)
{
    if (kind == EepromKind::SecondProgram || n > kMaxReadData || (n > 0 && buffer == nullptr))
        return false;
    if (access == PortAccess::Wait ? IsOfflineMode() || !IsConnected() : IsLinkBusy())
        return false;
    // Pauses before taking the port, so other requests can use it meanwhile. AcquirePort then
    // checks the state again for a refusable read.
    clock_.Sleep(kEepromReadPauseMs);
    std::optional<PortHold> hold = AcquirePort(access);
    if (!hold)
        return false;
    BusyScope busy(busy_[size_t(BusyFlag::EepromRead)]);
    std::span<uint8_t> payload = hold->Staging();
    payload[0] = uint8_t(int(kind) * 2 + 4);
    payload[1] = High(address);
    payload[2] = Low(address);
    payload[3] = uint8_t(n);
    std::fill_n(payload.begin() + 4, n, kFillerByte);
    const bool ok = hold->Transact(n + 4, n + 4, LinkFrame::kHeaderByte, kEepromReadPolls);
    if (ok)
        std::copy_n(hold->AnswerPayload().begin() + 4, n, buffer);
    return ok;
}

bool DeviceLink::WriteEeprom(EepromKind kind, uint16_t address, const uint8_t* data, size_t n, PortAccess access)
{
    if (n > kMaxEepromWriteData || (n > 0 && data == nullptr))
        return false;
    if (access == PortAccess::Wait && (IsOfflineMode() || !IsConnected()))
        return false;
    std::optional<PortHold> hold = AcquirePort(access);
    if (!hold)
        return false;
    // Raised across all tries, also while the port is let go for the question between two of them.
    BusyScope busy(busy_[size_t(BusyFlag::EepromWrite)]);
    const uint8_t opcode = kind == EepromKind::Controller      ? uint8_t(LinkOpcode::WriteControllerEeprom)
                           : kind == EepromKind::SecondProgram ? uint8_t(LinkOpcode::WriteSecondEeprom)
                                                               : uint8_t(LinkOpcode::WriteEeprom);
    const uint32_t polls = EepromWritePolls(kind, n);
    bool ok = false;
    // A try is a full exchange with its own attempts: with an attempt limit of 2, up to 3 × 2 = 6
    // frames go out.
    for (int tryNumber = 0; tryNumber < kWriteEepromTries && !ok; ++tryNumber) {
        if (!hold) {
            // The failure question was asked between two tries; after Yes nothing more is sent.
            if (IsOfflineMode())
                break;
            // Waits even when access is refusable: the write has begun, and its own busy flag
            // would make TryHoldPort refuse it.
            hold.emplace(HoldPort());
        }
        // Staged anew for each try, since another thread may have used the buffer while the port
        // was free.
        std::span<uint8_t> payload = hold->Staging();
        payload[0] = opcode;
        payload[1] = High(address);
        payload[2] = Low(address);
        payload[3] = uint8_t(n);
        std::copy_n(data, n, payload.begin() + 4);
        ok = hold->Transact(n + 4, 5, LinkFrame::kHeaderByte, polls);
        // The count is read while the port is held, as it must be. Letting go here asks the
        // question before the next try; with none pending, the next try follows under the same
        // hold.
        if (!ok && pendingQuestions_ > 0)
            hold.reset();
    }
    // Frees the port while the busy flag is still up; left to the end of the scope, the flag would
    // drop first.
    hold.reset();
    return ok;
}

// The hold ends with this function, so a question raised by a failure is answered before the
// caller goes on.
bool DeviceLink::SendWaitingRequest(LinkOpcode opcode, uint8_t argument, size_t answerLength, uint32_t polls)
{
    const std::array<uint8_t, 2> payload = {uint8_t(opcode), argument};
    PortHold hold = HoldPort();
    return ExchangeHeld(hold, payload, answerLength, polls);
}

bool DeviceLink::SetDeviceBaudrate(uint8_t code)
{
    if (IsOfflineMode())
        return true;
    return SendWaitingRequest(LinkOpcode::SetBaudrate, code, 2, kSetBaudratePolls);
}

void DeviceLink::SetPcMode(uint8_t mode)
{
    if (!IsOfflineMode())
        SendWaitingRequest(LinkOpcode::PcMode, mode, 0, kPcModePauseMs);
}

void DeviceLink::SendControlRequest(uint8_t argument)
{
    // The result is dropped, but a failure with the question armed still leads to the question.
    if (!IsOfflineMode())
        SendWaitingRequest(LinkOpcode::ControlRequest, argument, 2, kControlRequestPolls);
}

bool DeviceLink::SyncLink()
{
    if (IsOfflineMode())
        return true;
    static constexpr std::array<uint8_t, 10> kSyncBytes = {0x42, 0x00, 0x42, 0x00, 0x42, 0x00, 0x42, 0x00, 0x42, 0x00};
    PortHold hold = HoldPort();
    FT_HANDLE handle = port_.ActiveHandle();
    if (handle == nullptr)
        return true;
    FT_SetTimeouts(handle, 8, 8);
    FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX);
    // Written straight to the port as raw bytes, without a link frame around them and without an
    // entry in the log.
    port_.PortWrite(kSyncBytes.data(), uint32_t(kSyncBytes.size()));
    uint32_t waiting = 0;
    for (uint32_t poll = 0; poll < kSyncLinkPolls; ++poll) {
        uint32_t rx = 0, tx = 0, events = 0;
        waiting = FT_GetStatus(handle, &rx, &tx, &events) == FT_OK ? rx : 0;
        if (waiting > 0)
            break;
        clock_.Sleep(1);
    }
    // Whatever came back is dropped, in pieces of the answer buffer's size.
    while (waiting > 0) {
        // With 1200 bytes waiting, the pieces are 512, 512 and 176.
        const uint32_t piece = std::min<uint32_t>(waiting, uint32_t(answer_.size()));
        const uint32_t read = port_.PortRead(answer_.data(), piece);
        // A read that brings nothing ends the loop, which would otherwise never finish. The min
        // below keeps the unsigned count from wrapping past zero.
        if (read == 0)
            break;
        waiting -= std::min(read, waiting);
    }
    return true;
}

void DeviceLink::ClosePort()
{
    PortHold hold = HoldPort();
    // Answers still due belong to the device being closed. Kept, they would make the first
    // requests to the next one wait for a barrier.
    line_.Clear();
    outOfPcMode_ = false;
    port_.CloseActive();
}

void DeviceLink::SetFastBaudrate()
{
    PortHold hold = HoldPort();
    FT_HANDLE handle = port_.ActiveHandle();
    if (handle == nullptr)
        return;
    // The counter starts at 0, so the rate is 250000 until it has been raised once.
    port_.SetBaudRate((CrystalVariantCounter() % 2 == 1) ? 230400 : 250000);
}

bool DeviceLink::SetPortBaudRate(uint32_t baudRate)
{
    // Taking the port keeps the rate from changing in the middle of an exchange. A caller that
    // already has a PortHold must set the rate through its Port() instead, or it would wait for
    // itself.
    PortHold hold = HoldPort();
    return port_.SetBaudRate(baudRate);
}

} // namespace devicelink
