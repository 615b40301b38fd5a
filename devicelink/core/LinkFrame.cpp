/*
 * Builds request and answer frames and checks a received answer. The forms taking a list forward
 * to those taking a span, and every request is laid out by BuildRequest, so its size limit holds
 * for all of them.
 */
#include "devicelink/core/LinkFrame.h"

#include <algorithm>

namespace devicelink {

uint8_t LinkFrame::Sum(std::span<const uint8_t> bytes)
{
    unsigned sum = 0;
    for (uint8_t byte : bytes)
        sum += byte;
    return uint8_t(sum);
}

size_t LinkFrame::BuildRequest(std::span<const uint8_t> payload, uint8_t header, uint8_t* frame)
{
    if (payload.empty() || payload.size() > kMaxPayload)
        return 0;
    // Counts the payload and the sum byte: payload {08} becomes 42 02 FD 01 08 08. The largest
    // payload, 250, gives 251 and still fits.
    const uint8_t length = uint8_t(payload.size() + 1);
    frame[0] = kRequestStart;
    frame[1] = length;
    frame[2] = uint8_t(~length);
    frame[3] = header;
    std::copy(payload.begin(), payload.end(), frame + kPayloadOffset);
    frame[kPayloadOffset + payload.size()] = Sum(payload);
    return payload.size() + kOverhead;
}

std::vector<uint8_t> LinkFrame::Request(std::span<const uint8_t> payload, uint8_t header)
{
    std::vector<uint8_t> frame(payload.size() + kOverhead);
    // A refused payload returns 0, which leaves the caller an empty vector.
    frame.resize(BuildRequest(payload, header, frame.data()));
    return frame;
}

std::vector<uint8_t> LinkFrame::Request(std::initializer_list<uint8_t> payload)
{
    return Request(std::span<const uint8_t>(payload.begin(), payload.size()));
}

std::vector<uint8_t> LinkFrame::Answer(std::span<const uint8_t> payload)
{
    const uint8_t length = uint8_t(payload.size() + 1);
    std::vector<uint8_t> frame(payload.size() + kOverhead);
    frame[0] = kAnswerStart;
    frame[1] = length;
    frame[2] = uint8_t(~length);
    frame[3] = kHeaderByte;
    for (size_t i = 0; i < payload.size(); ++i)
        frame[kPayloadOffset + i] = payload[i];
    frame.back() = Sum(payload);
    return frame;
}

std::vector<uint8_t> LinkFrame::Answer(std::initializer_list<uint8_t> payload)
{
    return Answer(std::span<const uint8_t>(payload.begin(), payload.size()));
}

bool LinkFrame::IsValidAnswer(std::span<const uint8_t> received, size_t answerLength, uint8_t opcode)
{
    // The size test guarantees at least five bytes before any is indexed. The cast matters: ~
    // works on int, and its negative result would never equal a byte.
    return received.size() == answerLength + kOverhead && received[0] == kAnswerStart &&
           received[1] == uint8_t(~received[2]) && received[3] == kHeaderByte && received[4] == opcode;
}

} // namespace devicelink
