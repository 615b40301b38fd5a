/*
 * Checks a complete Intel-HEX image in memory and returns either its records or one problem text.
 * ReadIntelHex cuts the bytes into tokens and counts lines, and ParseRecord validates each token
 * that starts with a colon. The first problem ends the reading and empties the record list, so the
 * valid beginning of a bad file is not handed on.
 */
#include "devicelink/flows/IntelHexFile.h"

#include "devicelink/flows/HexDigits.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace devicelink {

namespace {

// Count, two address bytes, type and checksum.
constexpr size_t kRecordOverhead = 5;

bool IsSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string AtLine(size_t line)
{
    return " (line " + std::to_string(line) + ")";
}

// Two upper-case digits, high half first: type 4 gives "04".
std::string TypeText(uint8_t type)
{
    static const char* kDigits = "0123456789ABCDEF";
    return std::string{kDigits[type >> 4], kDigits[type & 15]};
}

// The record of one token (its ":" removed), or why it cannot be taken.
std::optional<HexRecord> ParseRecord(std::string_view digits, size_t line, std::string& problem)
{
    // This must come before the loop, which reads digits in pairs and would otherwise step past
    // the token's end.
    if (digits.size() % 2 != 0) {
        problem = "a record with an odd number of hex digits" + AtLine(line);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    for (size_t i = 0; i < digits.size(); i += 2) {
        const std::optional<uint8_t> byte = HexPairValue(digits[i], digits[i + 1]);
        if (!byte) {
            problem = "a record with a character that is no hex digit" + AtLine(line);
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    // Guards the fixed positions read below; a lone ":" has no bytes and ends here.
    if (bytes.size() < kRecordOverhead) {
        problem = "a record too short to hold its count, address, type and checksum" + AtLine(line);
        return std::nullopt;
    }
    const size_t count = bytes[0];
    // A count of 16 needs 21 bytes, which is 42 digits after the colon.
    if (bytes.size() != count + kRecordOverhead) {
        problem = "a record whose length does not match its data count" + AtLine(line);
        return std::nullopt;
    }
    // The sum wraps at 256 and includes the checksum byte: 00 00 00 01 FF add up to 0x100, which
    // leaves 0.
    uint8_t sum = 0;
    for (uint8_t byte : bytes)
        sum = uint8_t(sum + byte);
    if (sum != 0) {
        problem = "a record with a wrong checksum" + AtLine(line);
        return std::nullopt;
    }
    HexRecord record;
    record.address = uint16_t(bytes[1] << 8 | bytes[2]);
    const uint8_t type = bytes[3];
    // The enum can hold every byte value, so an unknown type survives the cast and reaches the
    // default case.
    record.type = HexRecordType(type);
    record.data.assign(bytes.begin() + 4, bytes.end() - 1);
    switch (record.type) {
    case HexRecordType::Data:
        if (record.data.empty()) {
            problem = "a data record without data" + AtLine(line);
            return std::nullopt;
        }
        break;
    case HexRecordType::EndOfFile:
        if (!record.data.empty()) {
            problem = "an end record with data" + AtLine(line);
            return std::nullopt;
        }
        break;
    case HexRecordType::ExtendedSegmentAddress:
    case HexRecordType::ExtendedLinearAddress:
        problem = "an extended address record (type " + TypeText(type) +
                  "): the microcontroller has no memory above 64 KiB" + AtLine(line);
        return std::nullopt;
    case HexRecordType::StartSegmentAddress:
    case HexRecordType::StartLinearAddress:
        problem = "a start address record (type " + TypeText(type) + "), which the bootloader cannot take" + AtLine(line);
        return std::nullopt;
    default:
        problem = "a record of unknown type " + TypeText(type) + AtLine(line);
        return std::nullopt;
    }
    record.skipped = record.address >= kFlashApplicationLimit;
    // A record may end exactly at the limit: 16 bytes at 0x37F0 end at 0x3800 and pass, while 17
    // are refused.
    if (!record.skipped && record.address + record.data.size() > kFlashApplicationLimit) {
        problem = "data that run into the bootloader's memory at 0x3800" + AtLine(line);
        return std::nullopt;
    }
    return record;
}

} // namespace

uint8_t HexPairToByte(const char* pair)
{
    return HexPairValue(pair[0], pair[1]).value_or(0);
}

IntelHexCheck ReadIntelHex(const uint8_t* bytes, size_t size)
{
    IntelHexCheck check;
    size_t line = 1;
    size_t at = 0;
    bool anyData = false;
    while (at < size) {
        if (IsSpace(bytes[at])) {
            // Only the line feed counts, so a CR LF pair is one line.
            if (bytes[at] == '\n')
                ++line;
            ++at;
            continue;
        }
        const size_t start = at;
        while (at < size && !IsSpace(bytes[at]))
            ++at;
        if (bytes[start] != ':')
            continue; // not a record
        const std::string_view digits(reinterpret_cast<const char*>(bytes) + start + 1, at - start - 1);
        std::optional<HexRecord> record = ParseRecord(digits, line, check.problem);
        if (!record) {
            check.records.clear();
            return check;
        }
        const bool end = record->type == HexRecordType::EndOfFile;
        // Skipped data do not count, so a file with data only at or above the limit is refused at
        // its end record.
        anyData = anyData || (!record->skipped && !end);
        check.records.push_back(std::move(*record));
        if (end) {
            if (!anyData) {
                check.records.clear();
                check.problem = "no data for the microcontroller's memory below 0x3800";
            }
            // Whatever follows the end record is neither read nor checked.
            return check;
        }
    }
    // An empty input ends here too.
    check.records.clear();
    check.problem = "no end record: the file may be cut short";
    return check;
}

} // namespace devicelink
