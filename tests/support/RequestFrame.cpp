/*
 * Builds the frame in one pass, summing the payload while appending it: 10 02 becomes 42 03 FC 01
 * 10 02 12.
 */
#include "support/RequestFrame.h"

namespace testsupport {

std::vector<uint8_t> RequestFrame(const std::vector<uint8_t>& payload)
{
    // At most 254 payload bytes, or L no longer fits its byte.
    const uint8_t length = uint8_t(payload.size() + 1);
    std::vector<uint8_t> frame{0x42, length, uint8_t(~length), 0x01};
    uint8_t sum = 0;
    for (uint8_t byte : payload) {
        frame.push_back(byte);
        sum = uint8_t(sum + byte);
    }
    frame.push_back(sum);
    return frame;
}

} // namespace testsupport
