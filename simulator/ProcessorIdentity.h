#pragma once
// Who the simulated processor says it is: the 174-byte answer to the
// identification request (opcode 8), and the identities of the known models.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ProcessorIdentity {
    uint16_t bankBase[2] = {0x00F0, 0x79F0}; // EEPROM bases of the two DSP banks
    std::array<char, 8> firmwareId{};        // first two characters name the ".ZEL" file
    std::array<uint8_t, 128> extra{};        // further bytes the PC stores and does not use
    std::array<char, 16> deviceName{};       // characters 0 to 8 select the PC's model row
    std::array<uint8_t, 16> tail{};          // last 16 bytes, stored and not used

    // The identification answer payload (opcode echo first) with the given state byte.
    std::vector<uint8_t> AnswerPayload(uint8_t stateByte) const;

    void SetFirmwareId(std::string_view id);   // padded with spaces, cut at 8
    void SetDeviceName(std::string_view name); // padded with spaces, cut at 16
    std::string FirmwareIdText() const;
    std::string DeviceNameText() const;
};

constexpr size_t kIdentityAnswerLength = 174;

// The identity of a known model ("KV20", "ORVEL", "TARN", "LUMIK", "KV22",
// "KV62", "CORVA", "PELTA"; case-insensitive), or nothing for an unknown one.
std::optional<ProcessorIdentity> IdentityForModel(std::string_view model);
std::vector<std::string> KnownModels();

} // namespace sim
