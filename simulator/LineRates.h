#pragma once
// The processor's serial line: its two crystal variants and the rates that the
// SET BAUDRATE codes give. The processor's UART divides its crystal by
// 16 × (code + 1): code 3 gives the fast rate, 47 gives 19200 on the
// 14.7456 MHz variant and 51 gives 19231 (19200 within a UART's tolerance) on
// the 16 MHz variant; a code meant for the other variant leaves the processor
// at a rate the PC does not use (17723 or 20833 baud).
#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

enum class CrystalVariant {
    Fast230400, // 14.7456 MHz crystal
    Fast250000, // 16 MHz crystal
};

constexpr uint32_t kStartRate = 19200;

uint32_t CrystalHz(CrystalVariant variant);
uint32_t FastRate(CrystalVariant variant);
uint32_t RateForBaudCode(CrystalVariant variant, uint8_t code);
// Two ends understand each other when their rates differ by less than 3 %.
bool RatesMatch(uint32_t a, uint32_t b);
// When the i-th byte (from 0) of a burst that starts at `startMicros` has
// fully arrived: ten bits per byte (start, 8 data, stop).
uint64_t ByteArrivalMicros(uint64_t startMicros, size_t index, uint32_t rate);
// "230400" or "250000".
std::optional<CrystalVariant> ParseCrystalVariant(std::string_view text);

} // namespace sim
