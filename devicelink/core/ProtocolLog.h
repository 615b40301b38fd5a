#pragma once
// The two protocol logs of the DSP tool: "Debug.txt" (every request and answer
// frame with a time stamp, and the exchange's retry and error lines) and
// "alltrans.txt" (every DSP write with its chip, word address and data bytes).
// Nothing reads them back; they trace the traffic with a processor.
//
// Both files are opened "wb" (emptied; a line break is the single byte 0x0A)
// and stay open until Close. A file that cannot be created is simply not
// written. Every record is flushed when it is complete, so that the trace
// survives a crash; the port exchange it describes costs far more.
//
// Records of both threads go through one lock, so a record is never cut by
// another and nothing is written after Close.
#include "devicelink/core/LinkLog.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <cstddef>
#include <string_view>

namespace devicelink {

// Milliseconds since midnight of the system clock in UTC:
// (hour × 3600 + minute × 60 + second) × 1000 + millisecond.
using TimeOfDaySource = std::function<int32_t()>;
int32_t SystemMillisecondsSinceMidnightUtc();

// The name of an opcode in "Debug.txt": padded with spaces to 14 characters
// and followed by a line break (" UNKNOWN" for anything past SET BAUDRATE).
std::string_view OpcodeLogName(uint8_t opcode);

class ProtocolLog final : public LinkLog {
public:
    explicit ProtocolLog(TimeOfDaySource timeOfDay = SystemMillisecondsSinceMidnightUtc);
    ~ProtocolLog() override;
    ProtocolLog(const ProtocolLog&) = delete;
    ProtocolLog& operator=(const ProtocolLog&) = delete;

    // "alltrans.txt", created with the connect window. False when it cannot be created.
    bool OpenDspWriteLog(const std::filesystem::path& path = "alltrans.txt");
    // "Debug.txt", created at "Connect". False when it cannot be created.
    bool OpenDebugLog(const std::filesystem::path& path = "Debug.txt");
    bool IsDebugLogOpen() const;
    bool IsDspWriteLogOpen() const;

    // The zero of the time stamps: the time of day at "Connect".
    void MarkConnectTime();
    void SetConnectTime(int32_t millisecondsSinceMidnight);

    // One request record; the header byte is the frame's byte 3 (always 0x01),
    // count the frame's length.
    void LogCommand(uint8_t header, const uint8_t* frame, size_t count) override;
    // One answer record of `count` bytes read (byte 2 already complemented by the
    // exchange). The name comes from frame[4], which must be readable even when
    // fewer than five bytes were read: the exchange presets it to 0xFF, so a short
    // first answer logs " UNKNOWN" and a later one whatever an earlier attempt
    // left there.
    void LogAnswer(uint8_t header, const uint8_t* frame, size_t count) override;
    // After each failed attempt (attempt counted from 0).
    void LogRetry(int attempt, size_t bytesRead) override;
    // After the last failed attempt when the failure question is armed.
    void LogError(int attempts, size_t bytesRead) override;
    // A line of text of the tool's own in "Debug.txt" (a line break is added).
    void LogNote(std::string_view text);
    // One record per DSP write request, before its exchange.
    void LogDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, size_t count) override;

    // Closes both logs; later records are dropped.
    void Close();

private:
    enum class FrameKind { Request, Answer };
    void WriteFrameRecord(FrameKind kind, uint8_t header, uint8_t opcode, const uint8_t* bytes, size_t count);

    void WriteExchangeLine(std::string_view prefix, int attempts, size_t bytesRead);

    TimeOfDaySource timeOfDay_;
    mutable std::mutex mutex_;
    std::FILE* debug_ = nullptr;
    std::FILE* dspWrites_ = nullptr;
    int32_t connectTime_ = 0;
    uint8_t lastRequestOpcode_ = 0xFF; // the answer that follows belongs to it
};

} // namespace devicelink
