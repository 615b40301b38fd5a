#pragma once
// Who the processor says it is: the 174-byte answer payload of the identification
// request (opcode 8). Replaced by every successful identification and kept for the
// rest of the run; a failed identification sets both bank bases to 0 and leaves the
// rest as it was.
//
// The GUI thread writes it; the transfer worker reads the bank bases (store mode
// turns parameter writes into EEPROM writes at a bank's base), so those two are atomic.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace devicelink {

inline constexpr size_t kDeviceIdentitySize = 174;

class DeviceIdentity {
public:
    // Offsets in the answer payload (opcode echo at 0).
    static constexpr size_t kBankBaseOffset = 1;    // two big-endian 16-bit bases
    static constexpr size_t kStateOffset = 5;
    static constexpr size_t kFirmwareIdOffset = 6;  // 8 characters
    static constexpr size_t kFurtherOffset = 14;    // 128 bytes, stored and not used
    static constexpr size_t kDeviceNameOffset = 142; // 16 characters
    static constexpr size_t kTailOffset = 158;       // 16 bytes, stored and not used

    // Stores a successful answer (at least 174 bytes, opcode echo first). The firmware
    // id is taken only when the state byte is not 0.
    void Store(std::span<const uint8_t> answer);
    // A failed identification.
    void ClearBankBases();

    // EEPROM base of program bank 0 or 1 (any thread); 0 for another bank.
    uint16_t BankBase(int bank) const;
    uint8_t StateByte() const { return state_; }
    // Offline the identification reports the processor ready.
    void SetStateByte(uint8_t state) { state_ = state; }
    // The 8 characters of the firmware id (zero bytes while none was taken).
    std::string FirmwareId() const;
    // Name characters 0 to 8 and 9 to 15; every byte one character, zero bytes included.
    std::string DeviceName() const;
    std::string DeviceNameTail() const;

private:
    std::array<std::atomic<uint16_t>, 2> bankBase_{};
    uint8_t state_ = 0;
    std::array<char, 8> firmwareId_{};
    std::array<uint8_t, 128> further_{};
    std::array<char, 16> deviceName_{};
    std::array<uint8_t, 16> tail_{};
};

} // namespace devicelink
