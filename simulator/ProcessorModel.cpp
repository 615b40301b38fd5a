/*
 * Plays a serial-line processor as a sequence of timed events. PcSend queues bytes with their
 * arrival times, and AdvanceTo works through the events up to a given moment: arriving bytes go
 * through the parser to HandleFrame, which checks the request, executes it on the memories and
 * schedules the answer, whose bytes later move to arrived_ for TakeArrived. Faults can change this
 * path at several points. Nothing happens by itself between calls, so callers must move the time
 * forward before they look at results.
 */
#include "simulator/ProcessorModel.h"

#include <algorithm>
#include <cstdio>

namespace sim {

namespace {

constexpr uint8_t kRequestStart = 0x42;
constexpr uint8_t kAnswerStart = 0x43;
constexpr uint8_t kHeaderByte = 0x01;
constexpr size_t kEepromPage = 128;
// Past the 100 polls that the PC waits for a bootloader reply.
constexpr uint64_t kLateBootloaderReplyMicros = 150000;

enum Opcode : uint8_t {
    kReadDsp = 2,
    kWriteDsp = 3,
    kReadEeprom = 4,
    kWriteEeprom = 5,
    kReadController = 6,
    kWriteController = 7,
    kIdentify = 8,
    kPcMode = 9,
    kSetBaudrate = 10,
    kControlRequest = 11,
    kBootloaderEntry = 12,
    kProgrammingDone = 13,
    kWriteEeprom2 = 0x11,
};

const char* OpcodeName(uint8_t opcode)
{
    switch (opcode) {
    case kReadDsp: return "read DSP";
    case kWriteDsp: return "write DSP";
    case kReadEeprom: return "read EEPROM";
    case kWriteEeprom: return "write EEPROM";
    case kReadController: return "read controller EEPROM";
    case kWriteController: return "write controller EEPROM";
    case kIdentify: return "identify";
    case kPcMode: return "PC mode";
    case kSetBaudrate: return "set baud rate";
    case kControlRequest: return "request 11";
    case kBootloaderEntry: return "bootloader entry";
    case kProgrammingDone: return "programming done";
    case kWriteEeprom2: return "write EEPROM 2";
    default: return "unknown";
    }
}

// High byte first: 01 80 gives 0x0180. The caller makes sure that both bytes exist.
uint16_t Word16(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

bool IsEepromRequest(uint8_t opcode)
{
    return (opcode >= kReadEeprom && opcode <= kWriteController) || opcode == kWriteEeprom2;
}

Eeprom EepromOf(uint8_t opcode)
{
    if (opcode == kReadController || opcode == kWriteController)
        return Eeprom::Controller;
    return opcode == kWriteEeprom2 ? Eeprom::Program2 : Eeprom::Program1;
}

// Runs before CheckRequest, so it tests the lengths itself; a request that is too short keeps the
// default address and length. A DSP write has its address one byte later than a DSP read because
// of its extra third byte.
RequestFacts FactsOf(const std::vector<uint8_t>& payload)
{
    RequestFacts facts;
    facts.opcode = payload[0];
    const size_t p = payload.size();
    if ((facts.opcode == kReadDsp && p >= 4) || (facts.opcode == kWriteDsp && p >= 5))
        facts.address = Word16(payload, facts.opcode == kReadDsp ? 2 : 3);
    if (IsEepromRequest(facts.opcode) && p >= 4) {
        facts.address = Word16(payload, 1);
        // A count of 0 is given as 1, so the facts of an EEPROM request cover at least one byte.
        facts.length = std::max<uint16_t>(payload[3], 1);
    }
    return facts;
}

// The bootloader entry carries the bootloader key (in the request, its echo and
// their sums): logs show those bytes as "**".
std::string Hex(const std::vector<uint8_t>& bytes, size_t limit = 24)
{
    // In a frame the opcode is byte 4, after start, length, complement and header. From byte 5 on
    // the text is masked; the opcode itself stays readable.
    const bool secret = bytes.size() > 4 && bytes[4] == kBootloaderEntry;
    std::string text;
    char cell[4];
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        if (secret && i > 4)
            std::snprintf(cell, sizeof cell, "**");
        else
            std::snprintf(cell, sizeof cell, "%02X", bytes[i]);
        if (i)
            text += ' ';
        text += cell;
    }
    if (bytes.size() > limit)
        text += " … (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

} // namespace

const char* FrameOutcomeName(FrameOutcome outcome)
{
    switch (outcome) {
    case FrameOutcome::Answered: return "answered";
    case FrameOutcome::NoAnswer: return "no answer due";
    case FrameOutcome::Violation: return "violation";
    case FrameOutcome::BadSum: return "bad sum";
    case FrameOutcome::Lost: return "lost";
    case FrameOutcome::Dead: return "not answering";
    case FrameOutcome::IgnoredByBootloader: return "ignored by the bootloader";
    }
    return "?";
}

std::string FormatFrameRecord(const FrameRecord& record)
{
    char head[64];
    std::snprintf(head, sizeof head, "%10.3f ms @%-6u ", double(record.micros) / 1000.0, record.rate);
    std::string text = head + std::string(OpcodeName(record.opcode())) + ": " + Hex(record.bytes) + " -> " +
                       FrameOutcomeName(record.outcome);
    if (!record.note.empty())
        text += " (" + record.note + ")";
    if (!record.answer.empty())
        text += ": " + Hex(record.answer);
    return text;
}

// A seed of 0 is replaced by 1 because the shift-and-xor generator would stay at 0 for good. The
// other initializers read config_ after the argument was moved into it, so config_ has to be
// declared before rate_ and random_.
ProcessorModel::ProcessorModel(ProcessorConfig config)
    : config_(std::move(config)), rate_(config_.startRate), random_(config_.randomSeed ? config_.randomSeed : 1)
{
}

// --- The line ---

void ProcessorModel::SetPcRate(uint32_t baud, uint64_t now)
{
    // Bytes due before this moment are delivered first, while the old PC rate still decides
    // whether they are readable.
    AdvanceTo(now);
    pcRate_ = baud;
}

void ProcessorModel::PcSend(std::span<const uint8_t> bytes, uint64_t now)
{
    AdvanceTo(now);
    // New bytes queue up behind those still on the line. Each keeps the rate it was sent at, so a
    // later SetPcRate does not change bytes already under way.
    const uint64_t start = std::max(now, inboundFree_);
    for (size_t i = 0; i < bytes.size(); ++i)
        inbound_.push_back({ByteArrivalMicros(start, i, pcRate_), bytes[i], pcRate_, false});
    if (!bytes.empty())
        inboundFree_ = inbound_.back().arrival;
}

void ProcessorModel::PcCancelSending(uint64_t now)
{
    AdvanceTo(now);
    // A byte whose line time has begun goes out whole.
    while (!inbound_.empty()) {
        const LineByte& last = inbound_.back();
        // The arrival time less one byte time is when the start bit went out. At 19200 baud a byte
        // arriving at 1000 µs began at 479 µs, so a cancel at 500 µs leaves it.
        const uint64_t started = last.arrival - (ByteArrivalMicros(0, 0, last.rate));
        if (started <= now)
            break;
        inbound_.pop_back();
    }
    // The line becomes free after the last byte that was kept; otherwise the next PcSend would
    // wait for bytes that were withdrawn.
    inboundFree_ = inbound_.empty() ? now : inbound_.back().arrival;
}

size_t ProcessorModel::PcBytesOnTheWay(uint64_t now) const
{
    // Does not advance the model: a byte that is due but not yet processed is not counted,
    // although it is still in the queue.
    return size_t(std::count_if(inbound_.begin(), inbound_.end(), [now](const LineByte& b) { return b.arrival > now; }));
}

// Takes the earliest of the four kinds of event that AdvanceTo handles. A new kind of event has to
// be added in both places, or a caller that jumps from event to event would pass over it.
std::optional<uint64_t> ProcessorModel::NextEventMicros() const
{
    std::optional<uint64_t> next;
    auto consider = [&next](std::optional<uint64_t> when) {
        if (when && (!next || *when < *next))
            next = when;
    };
    if (!inbound_.empty())
        consider(inbound_.front().arrival);
    if (!outbound_.empty())
        consider(outbound_.front().arrival);
    if (!rateChanges_.empty())
        consider(rateChanges_.begin()->first);
    consider(parser_.ExpiryTime(config_.timing.frameGapMicros));
    return next;
}

std::optional<uint64_t> ProcessorModel::NextByteToPcMicros() const
{
    if (outbound_.empty())
        return std::nullopt;
    return outbound_.front().arrival;
}

std::optional<uint64_t> ProcessorModel::NextOutputMicros() const
{
    std::optional<uint64_t> next = NextByteToPcMicros();
    if (!inbound_.empty()) {
        // A byte still on its way cannot draw an answer sooner than the reply time after its
        // arrival. This is a moment to look again, not a promise that output comes then.
        const uint64_t earliestAnswer = inbound_.front().arrival + config_.timing.replyMicros;
        if (!next || earliestAnswer < *next)
            next = earliestAnswer;
    }
    return next;
}

// Handles one event per round and then looks at the queues afresh, because an event can create
// others that are also due by `now`: the last byte of a request schedules an answer, and that
// answer may have left before `now` too.
void ProcessorModel::AdvanceTo(uint64_t now)
{
    while (true) {
        // At equal times: bytes leaving first, then bytes arriving, then a rate
        // change, so that the last byte of a SET BAUDRATE answer still leaves at
        // the old rate.
        const uint64_t never = UINT64_MAX;
        const uint64_t out = outbound_.empty() ? never : outbound_.front().arrival;
        const uint64_t in = inbound_.empty() ? never : inbound_.front().arrival;
        const uint64_t change = rateChanges_.empty() ? never : rateChanges_.begin()->first;
        const uint64_t expiry = parser_.ExpiryTime(config_.timing.frameGapMicros).value_or(never);
        const uint64_t first = std::min({out, in, change, expiry});
        if (first == never || first > now)
            return;
        if (out == first) {
            // Copied before the pop, which would leave a reference to the front dangling.
            LineByte sent = outbound_.front();
            outbound_.pop_front();
            DeliverByte(sent);
        } else if (in == first) {
            LineByte received = inbound_.front();
            inbound_.pop_front();
            ReceiveByte(received);
        } else if (change == first) {
            rate_ = rateChanges_.begin()->second;
            rateChanges_.erase(rateChanges_.begin());
        } else {
            // The parser is given the expiry time and not `now`, so that frames found after a gap
            // are dated when the gap ended, however far the clock has jumped.
            HandleFrames(parser_.Expire(first, config_.timing.frameGapMicros), first);
        }
    }
}

std::vector<uint8_t> ProcessorModel::TakeArrived()
{
    std::vector<uint8_t> bytes;
    // The swap empties arrived_, so each byte is handed out once. The model is not advanced here.
    bytes.swap(arrived_);
    return bytes;
}

uint8_t ProcessorModel::RandomByte()
{
    // A xorshift step: the same seed and the same course of events give the same rubbish, which
    // keeps a run repeatable.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return uint8_t(random_ >> 8);
}

void ProcessorModel::ReceiveByte(const LineByte& received)
{
    // Compares the rate the byte was sent at with the processor's rate at the moment of arrival,
    // so a rate change while it was on the line can garble it.
    if (RatesMatch(received.rate, rate_)) {
        if (inBootloader_)
            FeedBootloader(received.byte, received.arrival);
        HandleFrames(parser_.Feed(received.byte, !received.noise, received.arrival), received.arrival);
        return;
    }
    ++garbled_;
    if (config_.mismatch == LineMismatch::Drop)
        return;
    uint8_t rubbish = RandomByte();
    // Rubbish must not look like the start of a request. The parser is also told that the byte is
    // not clean, so that a bad sum resulting from it is not held against the PC.
    if (rubbish == kRequestStart)
        rubbish = 0x00;
    if (inBootloader_)
        FeedBootloader(rubbish, received.arrival);
    HandleFrames(parser_.Feed(rubbish, false, received.arrival), received.arrival);
}

void ProcessorModel::FeedBootloader(uint8_t byte, uint64_t micros)
{
    // The frame parser still sees the bytes, so that the log shows the link's
    // requests that reach the bootloader (and ignores them).
    const std::optional<Bootloader::Reply> reply = bootloader_.Feed(byte, micros);
    if (!reply)
        return;
    if (reply->leave) {
        // The application starts afresh: PC mode off, the receiver empty.
        inBootloader_ = false;
        pcMode_ = false;
        parser_.Reset();
    }
    // The withheld reply comes after the change of state: a silent bootloader still leaves for the
    // application.
    if (config_.bootloaderFault == BootloaderFault::Silent)
        return;
    // The busy time of the bootloader delays its reply, just as a memory write delays an ordinary
    // answer.
    uint64_t start = micros + config_.timing.replyMicros + reply->busyMicros;
    if (config_.bootloaderFault == BootloaderFault::LateReply)
        start += kLateBootloaderReplyMicros;
    ScheduleAnswer(reply->bytes, start);
}

void ProcessorModel::DeliverByte(const LineByte& sent)
{
    // The PC's rate at arrival decides. If the PC switches before the last answer byte is in, that
    // byte is garbled even though it left at the rate agreed on.
    if (RatesMatch(sent.rate, pcRate_)) {
        arrived_.push_back(sent.byte);
        return;
    }
    ++garbled_;
    if (config_.mismatch == LineMismatch::Drop)
        return;
    uint8_t rubbish = RandomByte();
    if (rubbish == kAnswerStart)
        rubbish = 0x00;
    arrived_.push_back(rubbish);
}

void ProcessorModel::InjectNoise(std::span<const uint8_t> bytes, uint64_t now)
{
    AdvanceTo(now);
    // These bytes take no line time, pass no rate check and go to the frame parser alone, not to
    // the bootloader.
    for (uint8_t byte : bytes)
        HandleFrames(parser_.Feed(byte, false, now), now);
}

// --- The processor ---

void ProcessorModel::SetStateScript(std::vector<uint8_t> states)
{
    // An empty script becomes a single state 1, because NextState subtracts one from the size and
    // needs at least one entry.
    config_.stateScript = states.empty() ? std::vector<uint8_t>{1} : std::move(states);
    stateIndex_ = 0;
}

uint8_t ProcessorModel::NextState() const
{
    const auto& script = config_.stateScript;
    // The last state repeats: with the script 1, 2 the identify requests get 1, 2, 2 and so on.
    return script[std::min(stateIndex_, script.size() - 1)];
}

void ProcessorModel::SetLevelWord(uint8_t chip, uint16_t wordAddress, int channel)
{
    levelWords_[{chip, wordAddress}] = std::max(channel, 0);
}

void ProcessorModel::SetLevelSelector(uint8_t chip, uint16_t wordAddress, int channelCount)
{
    levelSelector_ = {{chip, wordAddress}, std::max(channelCount, 1)};
}

void ProcessorModel::SetLevel(int channel, uint8_t value)
{
    if (channel < 0)
        return;
    // Channels below a newly used one are filled in with level 0.
    if (levels_.size() <= size_t(channel))
        levels_.resize(size_t(channel) + 1, 0);
    levels_[size_t(channel)] = value;
}

void ProcessorModel::SetAllLevels(uint8_t value)
{
    // Without this, setting the levels before any channel exists would have no effect.
    if (levels_.empty())
        levels_.resize(1);
    std::fill(levels_.begin(), levels_.end(), value);
}

// Resets the line and the running state and drops answers that have not yet left. Memories,
// levels, log and violations stay, and so do bytes the PC has already sent, which arrive at the
// start rate's receiver.
void ProcessorModel::PowerCycle(uint64_t now)
{
    AdvanceTo(now);
    rate_ = config_.startRate;
    pcMode_ = false;
    answering_ = true;
    inBootloader_ = false;
    stateIndex_ = 0;
    parser_.Reset();
    outbound_.clear();
    outboundFree_ = now;
    rateChanges_.clear();
}

std::vector<FrameRecord> ProcessorModel::FramesWithOpcode(uint8_t opcode) const
{
    std::vector<FrameRecord> frames;
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(frames),
                 [opcode](const FrameRecord& r) { return r.opcode() == opcode; });
    return frames;
}

void ProcessorModel::Violation(uint64_t now, const std::string& what)
{
    char when[32];
    std::snprintf(when, sizeof when, "%.3f ms: ", double(now) / 1000.0);
    violations_.push_back(when + what);
}

void ProcessorModel::Record(FrameRecord record)
{
    // The limit is at least 10, so that a tenth of it is never zero. Dropping the oldest tenth at
    // once, 100 records at a limit of 1000, avoids shifting the log for every new frame.
    // framesRecorded_ goes on counting the dropped ones.
    const size_t limit = std::max<size_t>(config_.frameLogLimit, 10);
    if (log_.size() >= limit)
        log_.erase(log_.begin(), log_.begin() + std::ptrdiff_t(limit / 10));
    log_.push_back(std::move(record));
    ++framesRecorded_;
}

void ProcessorModel::HandleFrames(std::vector<ParsedFrame> frames, uint64_t now)
{
    for (const ParsedFrame& frame : frames)
        HandleFrame(frame, now);
}

// The order of the tests decides what is logged: sum, a dead processor, the bootloader, the key,
// fault rules that stop the request, and then the format. A request that fails an early test does
// not reach the fault rules or the memories.
void ProcessorModel::HandleFrame(const ParsedFrame& frame, uint64_t now)
{
    FrameRecord record;
    record.micros = now;
    record.rate = rate_;
    record.bytes = frame.bytes;
    // Strips the four leading bytes and the sum. What follows reads payload[0], so the parser must
    // deliver at least one payload byte.
    const std::vector<uint8_t> payload(frame.bytes.begin() + 4, frame.bytes.end() - 1);

    if (!frame.sumOk) {
        record.outcome = FrameOutcome::BadSum;
        // Line rubbish produces bad sums; a clean frame with one came so from the PC.
        if (frame.clean) {
            record.note = "wrong sum";
            Violation(now, "wrong sum: " + Hex(frame.bytes));
        }
        Record(std::move(record));
        return;
    }
    if (!answering_) {
        record.outcome = FrameOutcome::Dead;
        Record(std::move(record));
        return;
    }
    if (inBootloader_) {
        record.outcome = FrameOutcome::IgnoredByBootloader;
        Record(std::move(record));
        return;
    }
    // Tested before CheckRequest, whose problems are logged together with the frame. An entry of
    // another length goes on to CheckRequest and is refused there.
    if (payload.size() == 5 && payload[0] == kBootloaderEntry &&
        !std::equal(payload.begin() + 1, payload.end(), config_.bootloaderKey.begin())) {
        // Not a processor's own mistake to report with the bytes: the key stays out of the log.
        Violation(now, "bootloader entry with a wrong key");
        record.outcome = FrameOutcome::Violation;
        record.note = "wrong bootloader key";
        Record(std::move(record));
        return;
    }

    const std::optional<FaultRule> fault = faults_.Match(FactsOf(payload));
    if (fault)
        record.note = DescribeFaultRule(*fault);
    // Without a rule the value is a mere filler, so each test of `action` has to test `fault` as
    // well.
    const FaultAction action = fault ? fault->action : FaultAction::LoseAnswer;

    if (fault && (action == FaultAction::StopAnswering || action == FaultAction::PowerCycle ||
                  action == FaultAction::LoseRequest)) {
        record.outcome = action == FaultAction::StopAnswering ? FrameOutcome::Dead : FrameOutcome::Lost;
        // Recorded before the power cycle, which may play further events of its own and so add
        // later frames to the log.
        Record(std::move(record));
        if (action == FaultAction::StopAnswering)
            answering_ = false;
        if (action == FaultAction::PowerCycle)
            PowerCycle(now);
        return;
    }

    bool fatal = false;
    if (auto problem = CheckRequest(payload, fatal)) {
        Violation(now, *problem + ": " + Hex(frame.bytes));
        record.note = record.note.empty() ? *problem : *problem + "; " + record.note;
        // A problem that is not fatal, a request outside PC mode, is noted as a violation and then
        // carried out as usual.
        if (fatal) {
            record.outcome = FrameOutcome::Violation;
            Record(std::move(record));
            return;
        }
    }

    // A refused write is answered like a successful one after the same busy time; the difference
    // shows when the memory is read back.
    const Answer answer = Execute(payload, fault && action == FaultAction::RefuseWrite);
    const uint64_t ready = now + config_.timing.replyMicros + answer.busyMicros;
    uint64_t done = ready;

    if (!answer.payload) {
        record.outcome = FrameOutcome::NoAnswer;
    } else if (fault && action == FaultAction::LoseAnswer) {
        record.outcome = FrameOutcome::Lost;
    } else {
        std::vector<uint8_t> bytes = BuildAnswerFrame(*answer.payload, fault);
        const uint64_t start = ready + (fault && action == FaultAction::DelayAnswer ? fault->value : 0);
        // A split at 3 of a 7-byte answer sends 3 bytes, pauses for value2 microseconds and sends
        // the other 4. A split point at or past the end sends the answer whole.
        if (fault && action == FaultAction::SplitAnswer && fault->value < bytes.size()) {
            const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + fault->value);
            const std::vector<uint8_t> rest(bytes.begin() + fault->value, bytes.end());
            done = ScheduleAnswer(head, start);
            done = ScheduleAnswer(rest, done + fault->value2);
        } else {
            done = ScheduleAnswer(bytes, start);
        }
        record.outcome = FrameOutcome::Answered;
        record.answer = std::move(bytes);
    }

    // The new rate takes effect when the last answer byte has left, so the PC can still read the
    // answer at the old one. If the answer is lost, it takes effect when the answer would have
    // started.
    if (answer.newRate)
        rateChanges_[done] = *answer.newRate;
    if (answer.enterBootloader) {
        // From the next received byte on, ReceiveByte feeds the bootloader as well as the parser,
        // and complete frames are logged as ignored.
        inBootloader_ = true;
        bootloader_.ResetReceiver();
    }
    if (fault && action == FaultAction::StrayBytes) {
        std::vector<uint8_t> stray;
        for (uint32_t i = 0; i < fault->value; ++i)
            stray.push_back(RandomByte());
        ScheduleAnswer(stray, done + fault->value2);
    }
    Record(std::move(record));
    if (fault && action == FaultAction::Noise) {
        std::vector<uint8_t> noise;
        for (uint32_t i = 0; i < fault->value; ++i)
            noise.push_back(RandomByte());
        // The noise enters the parser right behind this request and may lead back into
        // HandleFrame, so the request is recorded first.
        for (uint8_t byte : noise)
            HandleFrames(parser_.Feed(byte, false, now), now);
    }
}

std::optional<std::string> ProcessorModel::CheckRequest(const std::vector<uint8_t>& payload, bool& fatal) const
{
    // Each early return below is therefore fatal. Execute reads the payload without length checks
    // of its own and relies on these tests, so a new opcode needs its length tested here.
    fatal = true;
    const uint8_t opcode = payload[0];
    const size_t p = payload.size();
    auto fillerIsFF = [&](size_t from) {
        return std::all_of(payload.begin() + std::ptrdiff_t(from), payload.end(), [](uint8_t b) { return b == 0xFF; });
    };
    switch (opcode) {
    case kReadDsp:
        if (p < 5)
            return "DSP read without data bytes";
        if (!fillerIsFF(4))
            return "DSP read filler not 0xFF";
        break;
    case kWriteDsp:
        if (p < 6)
            return "DSP write without data bytes";
        if (payload[2] != 1)
            return "DSP write third byte not 1";
        break;
    case kReadEeprom:
    case kReadController:
        // A 16-byte read has a payload of 20 bytes: opcode, two address bytes, the count 16 and 16
        // filler bytes. A count of 0 fails on the minimum of 5.
        if (p < 5 || payload[3] != p - 4)
            return "EEPROM read count does not match its length";
        if (!fillerIsFF(4))
            return "EEPROM read filler not 0xFF";
        break;
    case kWriteEeprom:
    case kWriteController:
    case kWriteEeprom2:
        if (p < 5 || payload[3] != p - 4)
            return "EEPROM write count does not match its length";
        break;
    case kIdentify:
    case kProgrammingDone:
        if (p != 1)
            return std::string(OpcodeName(opcode)) + " with arguments";
        break;
    case kPcMode:
        if (p != 2 || payload[1] > 1)
            return "PC mode argument not 0 or 1";
        break;
    case kSetBaudrate:
    case kControlRequest:
        if (p != 2)
            return std::string(OpcodeName(opcode)) + " without exactly one argument";
        break;
    case kBootloaderEntry:
        if (p != 5)
            return "bootloader entry without a 4-byte key";
        break;
    default:
        return "unknown opcode " + std::to_string(opcode);
    }
    // The format is sound from here on, so being outside PC mode is reported without stopping the
    // request.
    fatal = false;
    if (config_.pcModeRequired && !pcMode_ && opcode != kPcMode && opcode != kSetBaudrate && opcode != kBootloaderEntry)
        return std::string(OpcodeName(opcode)) + " outside PC mode";
    return std::nullopt;
}

// Overlays a live level on a read that starts exactly at a registered level word; a read that
// merely passes over such a word returns plain memory.
std::vector<uint8_t> ProcessorModel::ReadDspWithLevels(uint8_t chip, uint16_t address, size_t count) const
{
    std::vector<uint8_t> data = memories_.ReadDsp(chip, address, count);
    auto word = levelWords_.find({chip, address});
    if (word == levelWords_.end() || count < 2)
        return data;
    int channel = word->second;
    if (levelSelector_) {
        const auto [where, channels] = *levelSelector_;
        // The selector is one word per channel. The last word equal to 1.0 picks the channel; if
        // there is none, the channel registered for the level word stays.
        const std::vector<uint8_t> selector = memories_.ReadDsp(where.first, where.second, size_t(channels) * 4);
        static constexpr uint8_t kSelected[4] = {0x00, 0x80, 0x00, 0x00}; // 1.0 in 5.23
        for (int c = 0; c < channels; ++c)
            if (std::equal(kSelected, kSelected + 4, selector.begin() + c * 4))
                channel = c;
    }
    std::fill(data.begin(), data.begin() + std::min<size_t>(4, count), 0);
    // The level goes into the second byte with the rest of the word zero: level 0x40 reads 00 40
    // 00 00, which is 0.5 in 5.23. A channel without a level reads 0, and bytes after the first
    // word keep their memory contents.
    data[1] = size_t(channel) < levels_.size() ? levels_[size_t(channel)] : 0;
    return data;
}

// Carries out a request that CheckRequest has passed and returns what is to follow from it. A
// missing payload means that no answer is due. Rate change and bootloader start are handed back
// for HandleFrame to apply, since the answer has to be scheduled at the old rate first.
ProcessorModel::Answer ProcessorModel::Execute(const std::vector<uint8_t>& payload, bool refuseWrites)
{
    Answer answer;
    const uint8_t opcode = payload[0];
    std::vector<uint8_t> reply{opcode};
    switch (opcode) {
    case kReadDsp: {
        const uint8_t chip = payload[1];
        const uint16_t address = Word16(payload, 2);
        reply.insert(reply.end(), payload.begin() + 1, payload.begin() + 4);
        const auto data = ReadDspWithLevels(chip, address, payload.size() - 4);
        reply.insert(reply.end(), data.begin(), data.end());
        break;
    }
    case kWriteDsp: {
        const uint8_t chip = payload[1];
        const uint16_t address = Word16(payload, 3);
        if (!refuseWrites)
            memories_.WriteDsp(chip, address, std::span(payload).subspan(5));
        reply.insert(reply.end(), {chip, payload[3], payload[4], 0});
        break;
    }
    case kReadEeprom:
    case kReadController: {
        reply.insert(reply.end(), payload.begin() + 1, payload.begin() + 4);
        const auto data = memories_.ReadEeprom(EepromOf(opcode), Word16(payload, 1), payload[3]);
        reply.insert(reply.end(), data.begin(), data.end());
        break;
    }
    case kWriteEeprom:
    case kWriteController:
    case kWriteEeprom2: {
        const uint16_t address = Word16(payload, 1);
        const size_t count = payload[3];
        if (!refuseWrites)
            memories_.WriteEeprom(EepromOf(opcode), address, std::span(payload).subspan(4));
        if (opcode == kWriteController) {
            answer.busyMicros = uint32_t(count) * config_.timing.controllerByteWriteMicros;
        } else {
            // Counts the pages touched, not the bytes: 16 bytes at address 120 end at 135 and
            // touch pages 0 and 1, so two page times are charged. The test for 0 keeps count - 1
            // from wrapping.
            const size_t pages = count == 0 ? 0 : (address + count - 1) / kEepromPage - address / kEepromPage + 1;
            answer.busyMicros = uint32_t(pages) * config_.timing.eepromPageWriteMicros;
        }
        reply.insert(reply.end(), {payload[1], payload[2], payload[3], 0});
        break;
    }
    case kIdentify:
        // The state is taken before the index moves on, so the first request gets the first entry.
        // The index may run past the script; NextState limits it.
        reply = config_.identity.AnswerPayload(NextState());
        ++stateIndex_;
        break;
    case kPcMode:
        pcMode_ = payload[1] == 1;
        return answer; // PC MODE has no answer
    case kSetBaudrate:
        reply.push_back(payload[1]);
        answer.newRate = RateForBaudCode(config_.variant, payload[1]);
        break;
    case kControlRequest:
        reply.push_back(payload[1]);
        break;
    case kBootloaderEntry:
        // The key was checked: the bootloader starts once this answer has gone.
        reply.insert(reply.end(), payload.begin() + 1, payload.end());
        answer.enterBootloader = true;
        break;
    case kProgrammingDone:
        break;
    default:
        return answer;
    }
    answer.payload = std::move(reply);
    return answer;
}

std::vector<uint8_t> ProcessorModel::BuildAnswerFrame(const std::vector<uint8_t>& payload,
                                                      const std::optional<FaultRule>& fault) const
{
    // The length counts the payload and the sum: the 174-byte identification gives 175, sent as AF
    // with the complement 50.
    uint8_t length = uint8_t(payload.size() + 1);
    // Raised before the complement is formed, so the two still agree and the error shows in the
    // number of bytes that follow.
    if (fault && fault->action == FaultAction::BadLengthValue)
        length = uint8_t(length + 1);
    std::vector<uint8_t> frame{kAnswerStart, length, uint8_t(~length), kHeaderByte};
    // The sum covers the payload and leaves out the four leading bytes, modulo 256.
    uint8_t sum = 0;
    for (uint8_t byte : payload) {
        frame.push_back(byte);
        sum = uint8_t(sum + byte);
    }
    frame.push_back(sum);
    if (!fault)
        return frame;
    // The damage is done after the sum was formed, so the sum byte still belongs to the intact
    // payload.
    switch (fault->action) {
    case FaultAction::BadStartByte: frame[0] = kRequestStart; break;
    case FaultAction::BadComplement: frame[2] ^= 0x01; break;
    case FaultAction::BadHeaderByte: frame[3] = 0x02; break;
    case FaultAction::WrongEcho: frame[4] = uint8_t(frame[4] + 1); break;
    case FaultAction::BadSum: frame.back() = uint8_t(frame.back() + 1); break;
    case FaultAction::ExtraBytes: frame.insert(frame.end(), fault->value, 0x55); break;
    case FaultAction::ShortAnswer:
        // Limited to the frame's size, so a large value leaves an empty answer instead of wrapping
        // around.
        frame.resize(frame.size() - std::min<size_t>(fault->value, frame.size()));
        break;
    default: break;
    }
    return frame;
}

// Puts bytes on the line to the PC no earlier than `start` and behind those already queued, and
// returns when the last one has left. At 19200 baud a 10-byte answer takes 5209 µs. For no bytes
// it returns the possible start, so callers can still reckon the next step from the result.
uint64_t ProcessorModel::ScheduleAnswer(const std::vector<uint8_t>& bytes, uint64_t start)
{
    start = std::max(start, outboundFree_);
    // Each byte carries the processor's rate at scheduling time, so a rate change that comes later
    // does not touch it.
    for (size_t i = 0; i < bytes.size(); ++i)
        outbound_.push_back({ByteArrivalMicros(start, i, rate_), bytes[i], rate_, false});
    outboundFree_ = bytes.empty() ? start : outbound_.back().arrival;
    return outboundFree_;
}

} // namespace sim
