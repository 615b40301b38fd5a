/*
 * Splits one identification answer into fields and hands the texts out as copies. Store replaces
 * them after a success; ClearBankBases follows a failure.
 */
#include "devicelink/core/DeviceIdentity.h"

#include <algorithm>

namespace devicelink {

void DeviceIdentity::Store(std::span<const uint8_t> answer)
{
    // Checked before the first write, so a short answer changes nothing.
    if (answer.size() < kDeviceIdentitySize)
        return;
    for (int bank = 0; bank < 2; ++bank) {
        const size_t at = kBankBaseOffset + 2 * size_t(bank);
        // High byte first: 0x12, 0x34 become 0x1234.
        bankBase_[size_t(bank)].store(uint16_t(answer[at] << 8 | answer[at + 1]));
    }
    state_ = answer[kStateOffset];
    if (state_ != 0)
        std::copy_n(answer.begin() + kFirmwareIdOffset, firmwareId_.size(), firmwareId_.begin());
    std::copy_n(answer.begin() + kFurtherOffset, further_.size(), further_.begin());
    std::copy_n(answer.begin() + kDeviceNameOffset, deviceName_.size(), deviceName_.begin());
    std::copy_n(answer.begin() + kTailOffset, tail_.size(), tail_.begin());
}

void DeviceIdentity::ClearBankBases()
{
    for (auto& base : bankBase_)
        base.store(0);
}

uint16_t DeviceIdentity::BankBase(int bank) const
{
    // The range check comes before the cast, which would turn -1 into a huge index.
    return (bank == 0 || bank == 1) ? bankBase_[size_t(bank)].load() : 0;
}

std::string DeviceIdentity::FirmwareId() const
{
    return std::string(firmwareId_.data(), firmwareId_.size());
}

std::string DeviceIdentity::DeviceName() const
{
    // The explicit length keeps zero bytes, where a plain pointer would stop at the first.
    return std::string(deviceName_.data(), 9);
}

std::string DeviceIdentity::DeviceNameTail() const
{
    return std::string(deviceName_.data() + 9, 7);
}

} // namespace devicelink
