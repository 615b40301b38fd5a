/*
 * Builds each record as a string under the lock, then writes and flushes it in one go. Requests
 * and answers meet in WriteFrameRecord, retry and error lines in WriteExchangeLine, and a null
 * file handle is what switches a log off. The request has to be logged before its answer, because
 * the opcode remembered from it helps decide whether the answer's bytes are masked.
 */
#include "devicelink/core/ProtocolLog.h"

#include "devicelink/core/LinkFrame.h"
#include "platform/win/TimeOfDay.h"

#include <array>
#include <string>

namespace devicelink {

namespace {

// The position is the opcode value, so the order is fixed: 0 gives IIC SEND, 10 gives SET
// BAUDRATE. The line break in each name puts the frame bytes on a line of their own.
constexpr std::array<std::string_view, 11> kOpcodeNames = {
    "IIC SEND      \n", "IIC READ      \n", "READ DSP      \n", "WRITE DSP     \n",
    "READ EEPROM   \n", "WRITE EEPROM  \n", "READ AVREEP   \n", "WRITE AVREEP  \n",
    "EEPROMOFFSET  \n", "PC MODE       \n", "SET BAUDRATE  \n",
};
constexpr std::string_view kUnknownName = " UNKNOWN      \n";

constexpr int kFrameBytesPerLine = 32;
constexpr int kDspWriteBytesPerLine = 4;
// Header bytes first, then the opcode, then the request's arguments.
constexpr size_t kOpcodeAt = 4;

void Append(std::string& out, const char* format, auto... values)
{
    char buffer[64];
    // snprintf returns the length the whole text would need, not what fitted: for 70 only the 63
    // characters before the terminating zero are appended. A negative result, a format error,
    // appends nothing.
    int length = std::snprintf(buffer, sizeof buffer, format, values...);
    if (length > 0)
        out.append(buffer, size_t(length) < sizeof buffer ? size_t(length) : sizeof buffer - 1);
}

void WriteAndFlush(std::FILE* file, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

// Takes the handle by reference to null it, so a second Close, or the destructor after Close,
// finds nothing left to close.
void CloseFile(std::FILE*& file)
{
    if (file)
        std::fclose(file);
    file = nullptr;
}

} // namespace

int32_t SystemMillisecondsSinceMidnightUtc()
{
    return win::MillisecondsSinceMidnight(win::SystemTimeOfDay().UtcNow());
}

std::string_view OpcodeLogName(uint8_t opcode)
{
    return opcode < kOpcodeNames.size() ? kOpcodeNames[opcode] : kUnknownName;
}

ProtocolLog::ProtocolLog(TimeOfDaySource timeOfDay) : timeOfDay_(std::move(timeOfDay)) {}

ProtocolLog::~ProtocolLog()
{
    Close();
}

bool ProtocolLog::OpenDspWriteLog(const std::filesystem::path& path)
{
    std::lock_guard lock(mutex_);
    // The earlier file is closed before the new one is tried. If the open then fails, the log is
    // off and records are dropped until a later open succeeds.
    CloseFile(dspWrites_);
    dspWrites_ = std::fopen(path.c_str(), "wb");
    return dspWrites_ != nullptr;
}

bool ProtocolLog::OpenDebugLog(const std::filesystem::path& path)
{
    std::lock_guard lock(mutex_);
    CloseFile(debug_);
    debug_ = std::fopen(path.c_str(), "wb");
    return debug_ != nullptr;
}

bool ProtocolLog::IsDebugLogOpen() const
{
    std::lock_guard lock(mutex_);
    return debug_ != nullptr;
}

bool ProtocolLog::IsDspWriteLogOpen() const
{
    std::lock_guard lock(mutex_);
    return dspWrites_ != nullptr;
}

void ProtocolLog::MarkConnectTime()
{
    // The clock is read before SetConnectTime takes the lock; mutex_ is not recursive, so holding
    // it here as well would block.
    SetConnectTime(timeOfDay_());
}

void ProtocolLog::SetConnectTime(int32_t millisecondsSinceMidnight)
{
    std::lock_guard lock(mutex_);
    connectTime_ = millisecondsSinceMidnight;
}

void ProtocolLog::LogCommand(uint8_t header, const uint8_t* frame, size_t count)
{
    // A request of four bytes or fewer has no opcode; 0xFF stands in, which logs as unknown, and
    // frame[4] is not read.
    WriteFrameRecord(FrameKind::Request, header, count > kOpcodeAt ? frame[kOpcodeAt] : 0xFF, frame, count);
}

void ProtocolLog::LogAnswer(uint8_t header, const uint8_t* frame, size_t count)
{
    WriteFrameRecord(FrameKind::Answer, header, frame[kOpcodeAt], frame, count);
}

void ProtocolLog::WriteFrameRecord(FrameKind kind, uint8_t header, uint8_t opcode, const uint8_t* bytes,
                                   size_t count)
{
    std::lock_guard lock(mutex_);
    if (!debug_)
        return;
    // Across midnight the difference goes negative; "%08d" then shows a minus
    // sign and the digits, as the trace always did.
    int32_t stamp = timeOfDay_() - connectTime_;
    // The time source has just been called with the lock held, so it must not log through this
    // object itself.
    std::string record;
    if (kind == FrameKind::Request)
        Append(record, "%08d Command: %02X, Anz: %3d  ", int(stamp), unsigned(header), int(count));
    else
        Append(record, "%08d Answer: %02X, Anz: %3d   ", int(stamp), unsigned(header), int(count));
    record += OpcodeLogName(opcode);
    record += "    ";
    // The bootloader entry carries the bootloader key (request and echo, and the
    // sum that would give it away): those bytes are never written, also not of an
    // answer to it whose opcode byte came damaged.
    constexpr uint8_t kEntry = uint8_t(LinkOpcode::EnterBootloader);
    const bool secret = opcode == kEntry || (kind == FrameKind::Answer && lastRequestOpcode_ == kEntry);
    // Kept until the next request, so each answer to a repeated attempt is still judged by the
    // opcode that was sent.
    if (kind == FrameKind::Request)
        lastRequestOpcode_ = opcode;
    // In a masked frame of seven bytes, indexes 0 to 4 appear in hex and 5 and 6 as asterisks.
    // Both forms are four characters wide, so columns and length stay readable.
    for (size_t i = 0; i < count; ++i) {
        if (secret && i > kOpcodeAt)
            record += " **,";
        else
            Append(record, " %02X,", unsigned(bytes[i]));
        // A frame of 40 bytes gives lines of 32 and 8. One of exactly 32 leaves an indented empty
        // line behind it.
        if ((i + 1) % kFrameBytesPerLine == 0)
            record += "\n    ";
    }
    record += "\n";
    WriteAndFlush(debug_, record);
}

void ProtocolLog::LogRetry(int attempt, size_t bytesRead)
{
    WriteExchangeLine("!!! TX Repeat !!! ", attempt, bytesRead);
}

void ProtocolLog::LogError(int attempts, size_t bytesRead)
{
    WriteExchangeLine("!!! Error !!! ", attempts, bytesRead);
}

// Both numbers are hexadecimal, unlike the decimal count of a frame record: 10 bytes read appear
// as 0A.
void ProtocolLog::WriteExchangeLine(std::string_view prefix, int attempts, size_t bytesRead)
{
    std::lock_guard lock(mutex_);
    if (!debug_)
        return;
    std::string line(prefix);
    Append(line, "%02X %02X \n\n", unsigned(attempts), unsigned(bytesRead));
    WriteAndFlush(debug_, line);
}

void ProtocolLog::LogNote(std::string_view text)
{
    std::lock_guard lock(mutex_);
    if (!debug_)
        return;
    std::string line(text);
    line += '\n';
    WriteAndFlush(debug_, line);
}

void ProtocolLog::LogDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, size_t count)
{
    std::lock_guard lock(mutex_);
    if (!dspWrites_)
        return;
    // The leading break ends a data line the previous record left open: six bytes give a line of
    // four and an unfinished line of two.
    std::string record = "\n";
    Append(record, "-> DSP%d Address=%4d \n", int(chip), int(address));
    for (size_t i = 0; i < count; ++i) {
        // Padded with a space, not a zero: 0x05 is written as " 5,". The address above is decimal.
        Append(record, "%2x,", unsigned(data[i]));
        if ((i + 1) % kDspWriteBytesPerLine == 0)
            record += "\n";
    }
    WriteAndFlush(dspWrites_, record);
}

void ProtocolLog::Close()
{
    // Both handles become null under one lock, so a call waiting for it finds its log closed and
    // returns without writing.
    std::lock_guard lock(mutex_);
    CloseFile(debug_);
    CloseFile(dspWrites_);
}

} // namespace devicelink
