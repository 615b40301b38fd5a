#pragma once
// The frame the PC sends for a payload (opcode first), built here byte by byte
// so that tests of the simulator and of the logs do not lean on the link's own
// frame builder: 42, L, ~L, 01, payload, the payload's sum modulo 256, where L
// counts the payload and the sum.
#include <cstdint>
#include <vector>

namespace testsupport {

std::vector<uint8_t> RequestFrame(const std::vector<uint8_t>& payload);

} // namespace testsupport
