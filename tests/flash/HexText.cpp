/*
 * Builds Intel-HEX text record by record and has an outside Python script turn a finished file
 * into a flash image. That image is written beside the hex file and read back, so the expected
 * bytes do not depend on the reader under test.
 */
#include "HexText.h"

#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace flashtest {

std::string HexRecordText(uint16_t address, uint8_t type, const Bytes& data, bool lowerCase, int checksumDelta)
{
    Bytes bytes = {uint8_t(data.size()), uint8_t(address >> 8), uint8_t(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = uint8_t(sum + b);
    // With a delta of 0 the bytes of the record add up to 0 modulo 256: the end record 00 00 00 01
    // sums to 01, so FF follows.
    bytes.push_back(uint8_t(-sum + checksumDelta));
    std::string text = ":";
    char pair[3];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, lowerCase ? "%02x" : "%02X", unsigned(b));
        text += pair;
    }
    return text + "\r\n";
}

std::string DataRecords(uint16_t address, const Bytes& data, size_t perRecord)
{
    std::string text;
    for (size_t at = 0; at < data.size(); at += perRecord) {
        const Bytes piece(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(std::min(at + perRecord, data.size())));
        text += HexRecordText(uint16_t(address + at), 0x00, piece);
    }
    return text;
}

Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes bytes(n);
    // i * 13 repeats every 256 bytes; adding i >> 8 shifts each such page by one, so data
    // misplaced by 256 bytes still show.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 13 + (i >> 8));
    return bytes;
}

Bytes ReferenceImage(const std::filesystem::path& hexFile)
{
    const std::filesystem::path image = hexFile.string() + ".reference.bin";
    const std::string command = std::string("/usr/bin/python3 ") + VELTRONA_SOURCE_DIR + "/tests/flash/hex_image.py '" +
                                hexFile.string() + "' '" + image.string() + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "python3-intelhex could not read " << hexFile << " (scripts/install-deps installs it)";
        return {};
    }
    return testsupport::ReadFileBytes(image);
}

} // namespace flashtest
