#pragma once
// Where the link reports its traffic: the request and answer frames, the retry and
// error lines of an exchange ("Debug.txt") and every DSP write ("alltrans.txt").
// The link calls these while it holds the port, so records never interleave; an
// implementation must not call back into the link. The default writes nothing.
#include <cstddef>
#include <cstdint>

namespace devicelink {

class LinkLog {
public:
    virtual ~LinkLog() = default;
    // One request frame; header is the frame's byte 3 (always 0x01), count its length.
    virtual void LogCommand(uint8_t header, const uint8_t* frame, size_t count) = 0;
    // One answer as read, byte 2 already complemented; count is the number of bytes
    // read. frame[4] is always readable, also when fewer than five bytes arrived: the
    // exchange sets it to 0xFF when it starts, later attempts leave what came before.
    virtual void LogAnswer(uint8_t header, const uint8_t* frame, size_t count) = 0;
    // After each failed attempt (attempt counted from 0, bytes read in it).
    virtual void LogRetry(int attempt, size_t bytesRead) = 0;
    // After the last failed attempt when the failure question is armed.
    virtual void LogError(int attempts, size_t bytesRead) = 0;
    // Once per DSP write request, before its exchange.
    virtual void LogDspWrite(uint8_t chip, uint16_t address, const uint8_t* data, size_t count) = 0;
};

class NullLinkLog final : public LinkLog {
public:
    void LogCommand(uint8_t, const uint8_t*, size_t) override {}
    void LogAnswer(uint8_t, const uint8_t*, size_t) override {}
    void LogRetry(int, size_t) override {}
    void LogError(int, size_t) override {}
    void LogDspWrite(uint8_t, uint16_t, const uint8_t*, size_t) override {}
};

} // namespace devicelink
