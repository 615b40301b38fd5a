#pragma once
// The frames of the device link. A request (PC to processor) is
//   0x42, L = P + 1, ~L, 0x01, P payload bytes (opcode first), sum of the payload;
// an answer (processor to PC) is
//   0x43, length, ~length, 0x01, A payload bytes (opcode echo first), sum.
// All lengths are 8-bit, so a frame is at most 255 bytes and a payload at most 250.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace devicelink {

enum class LinkOpcode : uint8_t {
    IicSend = 0,                 // never sent
    IicRead = 1,                 // never sent
    ReadDsp = 2,
    WriteDsp = 3,
    ReadEeprom = 4,
    WriteEeprom = 5,
    ReadControllerEeprom = 6,    // "READ AVREEP"
    WriteControllerEeprom = 7,   // "WRITE AVREEP"
    Identify = 8,                // "EEPROMOFFSET"
    PcMode = 9,
    SetBaudrate = 10,
    ControlRequest = 11,
    EnterBootloader = 12,
    ProgrammingDone = 13,
    WriteSecondEeprom = 0x11,
};

struct LinkFrame {
    static constexpr uint8_t kRequestStart = 0x42;
    static constexpr uint8_t kAnswerStart = 0x43;
    static constexpr uint8_t kHeaderByte = 0x01;
    static constexpr size_t kOverhead = 5;            // start, length, complement, header, sum
    static constexpr size_t kMaxFrame = 255;
    static constexpr size_t kMaxPayload = kMaxFrame - kOverhead;
    static constexpr size_t kPayloadOffset = 4;

    // Sum of the bytes modulo 256.
    static uint8_t Sum(std::span<const uint8_t> bytes);

    // Writes the request frame for the payload into frame (P + 5 bytes) and returns its
    // length; 0 when the payload is empty or longer than kMaxPayload.
    static size_t BuildRequest(std::span<const uint8_t> payload, uint8_t header, uint8_t* frame);
    static std::vector<uint8_t> Request(std::span<const uint8_t> payload, uint8_t header = kHeaderByte);
    static std::vector<uint8_t> Request(std::initializer_list<uint8_t> payload);

    // The answer frame as the processor sends it: 0x43, A + 1, ~(A + 1), 0x01, payload, sum.
    static std::vector<uint8_t> Answer(std::span<const uint8_t> payload);
    static std::vector<uint8_t> Answer(std::initializer_list<uint8_t> payload);

    // The validity rule of the receiver, applied to an answer as read (byte 2 not yet
    // complemented): exactly A + 5 bytes, 0x43, byte 2 the complement of byte 1, 0x01, and
    // the opcode echoed. The length byte's value and the sum are not examined.
    static bool IsValidAnswer(std::span<const uint8_t> received, size_t answerLength, uint8_t opcode);
};

} // namespace devicelink
