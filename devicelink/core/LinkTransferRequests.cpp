/*
 * Passes the transfer worker's requests on to the device link and returns the link's results
 * unchanged; the bank bases come from a callback instead.
 */
#include "devicelink/core/LinkTransferRequests.h"

namespace devicelink {

// The link is kept by reference and must outlive this object.
LinkTransferRequests::LinkTransferRequests(DeviceLink& link, BankBaseSource bankBases)
    : link_(link), bankBases_(std::move(bankBases))
{
}

bool LinkTransferRequests::IsOfflineMode() const
{
    return link_.IsOfflineMode();
}

bool LinkTransferRequests::WriteDspParameter(uint8_t chip, uint16_t wordAddress, const uint8_t* data, int n)
{
    // n must not be negative, since the cast would make it a huge size.
    return link_.WriteDspParameter(chip, wordAddress, data, size_t(n));
}

bool LinkTransferRequests::ReadDspParameter(uint8_t chip, uint16_t wordAddress, uint8_t* buffer, int n)
{
    return link_.ReadDspParameter(chip, wordAddress, buffer, size_t(n));
}

bool LinkTransferRequests::WriteEeprom(EepromKind kind, uint16_t address, const uint8_t* data, int n)
{
    return link_.WriteEeprom(kind, address, data, size_t(n), PortAccess::Wait);
}

bool LinkTransferRequests::ReadEeprom(EepromKind kind, uint16_t address, uint8_t* buffer, int n)
{
    return link_.ReadEeprom(kind, address, buffer, size_t(n), PortAccess::Wait);
}

uint16_t LinkTransferRequests::EepromBankBase(int bank) const
{
    // Calling an empty std::function would throw, so without a source the base is 0.
    return bankBases_ ? bankBases_(bank) : 0;
}

} // namespace devicelink
