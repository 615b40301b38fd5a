#pragma once
// The PC's rule for an answer frame, written out here so that tests of the
// simulator and of procsim do not lean on the link's own check: exactly A + 5
// bytes, 0x43, a length and its complement, 0x01, then the request's opcode
// echoed (A being the answer's payload length the request expects).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

inline bool IsAcceptedAnswer(const std::vector<uint8_t>& answer, uint8_t opcode, std::size_t answerLength)
{
    return answer.size() == answerLength + 5 && answer[0] == 0x43 && answer[2] == uint8_t(~answer[1]) &&
           answer[3] == 0x01 && answer[4] == opcode;
}

} // namespace testsupport
