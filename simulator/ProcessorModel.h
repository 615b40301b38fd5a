#pragma once
// The simulated processor and the serial line to it, without any I/O: the
// caller passes time in (microseconds on its own clock, never decreasing) and
// moves bytes in and out. Bytes the PC sends reach the processor after their
// line time at the PC's rate; a request is carried out when its last byte has
// arrived, and its answer leaves after the processor's reply time at the
// processor's rate. Where the two rates differ, every byte arrives garbled.
//
// Not thread-safe: a host (the in-process port back-end, procsim) serialises
// the calls.
#include "simulator/Bootloader.h"
#include "simulator/FaultPlan.h"
#include "simulator/LineRates.h"
#include "simulator/ProcessorIdentity.h"
#include "simulator/ProcessorMemories.h"
#include "simulator/RequestParser.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim {

struct ProcessorTiming {
    uint32_t replyMicros = 500;                // end of a request to the first byte of its answer
    uint32_t eepromPageWriteMicros = 5000;     // per 128-byte page a program EEPROM write touches
    uint32_t controllerByteWriteMicros = 3400; // per byte written to the controller EEPROM
    uint32_t frameGapMicros = 20000;           // a partial frame that gets no byte for this long is given up
};

enum class LineMismatch {
    Garble, // each byte arrives as another byte (never a frame start), the receiver sees rubbish
    Drop,   // the bytes are lost (framing errors)
};

struct ProcessorConfig {
    CrystalVariant variant = CrystalVariant::Fast250000;
    uint32_t startRate = kStartRate;   // the rate after power-on
    ProcessorIdentity identity = *IdentityForModel("KV20");
    std::vector<uint8_t> stateScript{1}; // state byte of each identification; the last one repeats
    ProcessorTiming timing;
    LineMismatch mismatch = LineMismatch::Garble;
    // Count a request made outside PC mode (other than PC MODE, SET BAUDRATE
    // and the bootloader entry) as a protocol violation; it is answered all the same.
    bool pcModeRequired = true;
    uint32_t randomSeed = 1; // garbled bytes and noise
    size_t frameLogLimit = 100000; // the oldest frames are forgotten beyond this (a long procsim run)
    // Request 12 starts the bootloader only with this key; another key gets no answer.
    std::array<uint8_t, 4> bootloaderKey = kDefaultBootloaderKey;
    BootloaderFault bootloaderFault = BootloaderFault::None;
};

enum class FrameOutcome {
    Answered,
    NoAnswer,  // carried out; the request has no answer (PC MODE)
    Violation, // a frame the PC should never send: not carried out, not answered
    BadSum,    // not carried out, not answered
    Lost,      // a fault lost the request or its answer
    Dead,      // the processor has stopped answering
    IgnoredByBootloader, // a request frame that reached the bootloader, which takes only its own commands
};

struct FrameRecord {
    uint64_t micros = 0; // when its last byte arrived
    uint32_t rate = 0;   // the processor's rate at that time
    std::vector<uint8_t> bytes;
    FrameOutcome outcome = FrameOutcome::Answered;
    std::vector<uint8_t> answer; // the answer frame as it left, faults included
    std::string note;            // violation or fault
    uint8_t opcode() const { return bytes.size() > 4 ? bytes[4] : 0; }
};

std::string FormatFrameRecord(const FrameRecord& record);
const char* FrameOutcomeName(FrameOutcome outcome);

class ProcessorModel {
public:
    explicit ProcessorModel(ProcessorConfig config = {});

    // --- The line, from the PC's end. ---
    void SetPcRate(uint32_t baud, uint64_t now);
    uint32_t PcRate() const { return pcRate_; }
    // Bytes the PC sends at `now`; they follow whatever is still on its line.
    void PcSend(std::span<const uint8_t> bytes, uint64_t now);
    // Forgets what the PC sent that has not started on the line yet.
    void PcCancelSending(uint64_t now);
    size_t PcBytesOnTheWay(uint64_t now) const;
    // Runs the line and the processor up to `now`.
    void AdvanceTo(uint64_t now);
    // The bytes that have reached the PC (up to the last AdvanceTo).
    std::vector<uint8_t> TakeArrived();
    size_t ArrivedCount() const { return arrived_.size(); }
    // The next moment something happens on the line or in the processor.
    std::optional<uint64_t> NextEventMicros() const;
    // When the next byte on its way to the PC arrives there.
    std::optional<uint64_t> NextByteToPcMicros() const;
    // The next moment something can reach the PC: the next byte on its way there,
    // or the reply time after the next byte from the PC (no request ends sooner,
    // and no answer starts sooner after its request). Until then the line and the
    // processor may be left alone and brought up to date later, in order.
    std::optional<uint64_t> NextOutputMicros() const;

    // --- The processor. ---
    uint32_t Rate() const { return rate_; }
    CrystalVariant Variant() const { return config_.variant; }
    void SetVariant(CrystalVariant variant) { config_.variant = variant; }
    bool PcMode() const { return pcMode_; }
    ProcessorIdentity& Identity() { return config_.identity; }
    ProcessorTiming& Timing() { return config_.timing; }
    void SetStateScript(std::vector<uint8_t> states);
    void SetState(uint8_t state) { SetStateScript({state}); }
    uint8_t NextState() const;
    ProcessorMemories& Memories() { return memories_; }
    const ProcessorMemories& Memories() const { return memories_; }
    FaultPlan& Faults() { return faults_; }

    // The level meter: a read of a level word answers 00 v 00 00, v being the
    // level of the word's channel or, with a channel selector, of the channel
    // whose selector word holds 0x00800000.
    void SetLevelWord(uint8_t chip, uint16_t wordAddress, int channel = 0);
    void SetLevelSelector(uint8_t chip, uint16_t wordAddress, int channelCount);
    void SetLevel(int channel, uint8_t value);
    void SetAllLevels(uint8_t value);

    // Restart: start rate, PC mode off, the state script from its beginning,
    // half-received and unsent bytes gone; memories kept.
    void PowerCycle(uint64_t now);
    void StopAnswering() { answering_ = false; }
    bool Answering() const { return answering_; }
    // Bytes that hit the processor's receiver at `now`, as if from the line.
    void InjectNoise(std::span<const uint8_t> bytes, uint64_t now);

    // The control microcontroller's bootloader: whether it runs (request 12 with
    // the key starts it, its "E" command or a power cycle ends it), its flash,
    // the commands it took and its fault.
    bool InBootloader() const { return inBootloader_; }
    Bootloader& ControllerBootloader() { return bootloader_; }
    const Bootloader& ControllerBootloader() const { return bootloader_; }
    void SetBootloaderFault(BootloaderFault fault) { config_.bootloaderFault = fault; }
    void SetBootloaderKey(const std::array<uint8_t, 4>& key) { config_.bootloaderKey = key; }

    // --- What it saw. ---
    const std::vector<FrameRecord>& FrameLog() const { return log_; }
    std::vector<FrameRecord> FramesWithOpcode(uint8_t opcode) const;
    void ClearFrameLog() { log_.clear(); }
    // Frames recorded since the start, forgotten ones included.
    uint64_t FramesRecorded() const { return framesRecorded_; }
    const std::vector<std::string>& Violations() const { return violations_; }
    size_t ViolationCount() const { return violations_.size(); }
    uint64_t DiscardedBytes() const { return parser_.DiscardedBytes(); }
    uint64_t GarbledBytes() const { return garbled_; }

private:
    struct LineByte {
        uint64_t arrival;
        uint8_t byte;
        uint32_t rate;
        bool noise;
    };
    struct Answer {
        std::optional<std::vector<uint8_t>> payload;
        uint32_t busyMicros = 0;            // time the request takes before the answer can start
        std::optional<uint32_t> newRate;    // after the answer has left
        bool enterBootloader = false;       // request 12 with the right key
    };

    void ReceiveByte(const LineByte& received);
    void FeedBootloader(uint8_t byte, uint64_t micros);
    void DeliverByte(const LineByte& sent);
    void HandleFrames(std::vector<ParsedFrame> frames, uint64_t now);
    void HandleFrame(const ParsedFrame& frame, uint64_t now);
    std::optional<std::string> CheckRequest(const std::vector<uint8_t>& payload, bool& fatal) const;
    Answer Execute(const std::vector<uint8_t>& payload, bool refuseWrites);
    std::vector<uint8_t> ReadDspWithLevels(uint8_t chip, uint16_t address, size_t count) const;
    std::vector<uint8_t> BuildAnswerFrame(const std::vector<uint8_t>& payload, const std::optional<FaultRule>& fault) const;
    uint64_t ScheduleAnswer(const std::vector<uint8_t>& bytes, uint64_t start);
    uint8_t RandomByte();
    void Violation(uint64_t now, const std::string& what);
    void Record(FrameRecord record);

    ProcessorConfig config_;
    ProcessorMemories memories_;
    FaultPlan faults_;
    RequestParser parser_;

    uint32_t pcRate_ = kStartRate;
    uint32_t rate_;
    bool pcMode_ = false;
    bool answering_ = true;
    bool inBootloader_ = false;
    Bootloader bootloader_;
    size_t stateIndex_ = 0;

    std::deque<LineByte> inbound_;  // PC → processor, in arrival order
    std::deque<LineByte> outbound_; // processor → PC, in arrival order
    uint64_t inboundFree_ = 0;      // when the PC's line is free again
    uint64_t outboundFree_ = 0;     // when the processor's line is free again
    std::map<uint64_t, uint32_t> rateChanges_;
    std::vector<uint8_t> arrived_;

    std::map<std::pair<uint8_t, uint16_t>, int> levelWords_;
    std::optional<std::pair<std::pair<uint8_t, uint16_t>, int>> levelSelector_;
    std::vector<uint8_t> levels_;

    std::vector<FrameRecord> log_;
    uint64_t framesRecorded_ = 0;
    std::vector<std::string> violations_;
    uint64_t garbled_ = 0;
    uint32_t random_;
};

} // namespace sim
