#pragma once
// The transfer worker's requests, sent through the device link.
//
// The worker's EEPROM writes (store-mode parameter words, the setting image) and
// the reads of Store's read-back wait for the port like its DSP writes: refused
// because a GUI exchange happened to hold the port, a part of the stored setting
// would be lost (or taken as lost) without a word to anyone.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/TransferRequests.h"

#include <functional>

namespace devicelink {

class LinkTransferRequests final : public TransferRequests {
public:
    // The EEPROM base of program bank 0 or 1 from the last identification (0: none).
    using BankBaseSource = std::function<uint16_t(int bank)>;

    explicit LinkTransferRequests(DeviceLink& link, BankBaseSource bankBases = {});

    bool IsOfflineMode() const override;
    bool WriteDspParameter(uint8_t chip, uint16_t wordAddress, const uint8_t* data, int n) override;
    bool ReadDspParameter(uint8_t chip, uint16_t wordAddress, uint8_t* buffer, int n) override;
    bool WriteEeprom(EepromKind kind, uint16_t address, const uint8_t* data, int n) override;
    bool ReadEeprom(EepromKind kind, uint16_t address, uint8_t* buffer, int n) override;
    uint16_t EepromBankBase(int bank) const override;

private:
    DeviceLink& link_;
    BankBaseSource bankBases_;
};

} // namespace devicelink
