/*
 * Builds and parses program bank headers and maps program numbers to places in EEPROM. Entry
 * writes a start and length pair high byte first, and ReadDirectory decodes pairs in that same
 * order, so the two must change together. LookUpBank yields a slot whose dataEnd bounds the bank's
 * data.
 */
#include "devicelink/flows/BankHeader.h"

#include <algorithm>

namespace devicelink {

std::array<uint8_t, BankHeader::kSize> BankHeader::Fresh(char programNumber, uint8_t spare)
{
    std::array<uint8_t, kSize> header{};
    // Whatever the name and the spare byte do not overwrite stays 0xFF.
    std::fill(header.begin(), header.end(), uint8_t(0xFF));
    const char name[kNameSize] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'V', 'Q', programNumber};
    std::copy(std::begin(name), std::end(name), header.begin());
    header[kSpareOffset] = spare;
    return header;
}

std::array<uint8_t, BankHeader::kEntrySize> BankHeader::Entry(uint16_t start, uint16_t length)
{
    // Start 0x1234 with length 0x0056 becomes the bytes 12 34 00 56.
    return {uint8_t(start >> 8), uint8_t(start), uint8_t(length >> 8), uint8_t(length)};
}

std::vector<DirectoryEntry> ReadDirectory(std::span<const uint8_t> header)
{
    std::vector<DirectoryEntry> entries;
    for (size_t index = 0; index < BankHeader::kDirectoryEntries; ++index) {
        const size_t at = BankHeader::kDirectoryOffset + index * BankHeader::kEntrySize;
        // A header cut short ends the list before a partial entry is read.
        if (at + BankHeader::kEntrySize > header.size())
            break;
        const DirectoryEntry entry{uint16_t(header[at] << 8 | header[at + 1]),
                                   uint16_t(header[at + 2] << 8 | header[at + 3])};
        // An end mark in either field stops the scan, so entries after it are not returned.
        if (entry.start == BankHeader::kEndOfDirectory || entry.length == BankHeader::kEndOfDirectory)
            break;
        entries.push_back(entry);
    }
    return entries;
}

uint32_t BankSlot::dataEnd() const
{
    // The first bank ends where the second begins, whichever EEPROM it is in.
    if (base == 0)
        return kSecondBankBase;
    // In the program EEPROM the second bank must stop before the stored image. Elsewhere it runs
    // to 0x10000, one past the last 16-bit address, hence the 32-bit result.
    return eeprom == EepromKind::Program ? kStoredImageAddress : 0x10000;
}

std::optional<BankSlot> LookUpBank(int programNumber, bool twoFileMode)
{
    if (!twoFileMode) {
        switch (programNumber) {
        case 1: return BankSlot{0, EepromKind::Program, 0};
        case 2: return BankSlot{1, EepromKind::Program, kSecondBankBase};
        default: return std::nullopt;
        }
    }
    // With two files the numbers alternate between the EEPROMs: 1 and 2 share base 0, 3 and 4 the
    // second base. Program 2 therefore lies elsewhere than in the other mode.
    switch (programNumber) {
    case 1: return BankSlot{0, EepromKind::Program, 0};
    case 2: return BankSlot{0, EepromKind::SecondProgram, 0};
    case 3: return BankSlot{1, EepromKind::Program, kSecondBankBase};
    case 4: return BankSlot{1, EepromKind::SecondProgram, kSecondBankBase};
    default: return std::nullopt;
    }
}

} // namespace devicelink
