// Checks of the Intel-HEX reader and the block buffer against any bytes: the
// reader never takes a file it should refuse (a record type other than data and
// end, data that reach the bootloader's memory, no end record), reads upper and
// lower case alike, and the blocks of an accepted file, programmed into erased
// flash, give exactly the image its records describe.
#include "tools/fuzz/IntelHexFuzzer.h"

#include "devicelink/flows/FlashBlocks.h"
#include "devicelink/flows/IntelHexFile.h"
#include "tools/fuzz/BrokenRules.h"

#include <algorithm>
#include <cctype>

namespace {

using devicelink::HexRecord;
using devicelink::HexRecordType;

bool SameRecords(const std::vector<HexRecord>& a, const std::vector<HexRecord>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const HexRecord& x, const HexRecord& y) {
        return x.address == y.address && x.type == y.type && x.data == y.data && x.skipped == y.skipped;
    });
}

// Room for the padding of a block that starts just below the limit.
constexpr size_t kImageSize = devicelink::kFlashApplicationLimit + devicelink::kFlashBlockSize;

} // namespace

namespace intelhexfuzz {

std::vector<std::string> BrokenRules(const uint8_t* data, size_t size)
{
    fuzzcheck::BrokenRules rules;
    const devicelink::IntelHexCheck check = devicelink::ReadIntelHex(data, size);

    std::vector<uint8_t> upper(data, data + size);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](uint8_t c) { return uint8_t(std::toupper(c)); });
    const devicelink::IntelHexCheck upperCheck = devicelink::ReadIntelHex(upper.data(), upper.size());
    rules.Require(upperCheck.Accepted() == check.Accepted() && SameRecords(upperCheck.records, check.records),
                  "upper and lower case read differently");

    if (!check.Accepted()) {
        rules.Require(check.records.empty(), "a refused file still hands out records");
        return rules.List();
    }
    rules.Require(!check.records.empty() && check.records.back().type == HexRecordType::EndOfFile,
                  "an accepted file that does not end with its end record");
    bool overlap = false;
    std::vector<bool> used(kImageSize, false);
    std::vector<uint8_t> expected(kImageSize, devicelink::kErasedByte);
    for (const HexRecord& record : check.records) {
        const bool end = record.type == HexRecordType::EndOfFile;
        rules.Require(end || record.type == HexRecordType::Data, "an accepted record of another type");
        rules.Require(end == record.data.empty(), "an accepted data record without data, or an end record with data");
        rules.Require(record.skipped == (record.address >= devicelink::kFlashApplicationLimit),
                      "skipped is not the same as at or above 0x3800");
        if (record.skipped || end)
            continue;
        if (!rules.Require(record.address + record.data.size() <= devicelink::kFlashApplicationLimit,
                           "accepted data that run into the bootloader's memory"))
            return rules.List();
        for (size_t i = 0; i < record.data.size(); ++i) {
            overlap = overlap || used[record.address + i];
            used[record.address + i] = true;
            expected[record.address + i] = record.data[i];
        }
    }

    // Programming ANDs into erased flash, as the processor's flash does.
    std::vector<uint8_t> flash(kImageSize, devicelink::kErasedByte);
    devicelink::FlashBlockBuffer buffer;
    std::vector<devicelink::FlashBlock> blocks;
    for (const HexRecord& record : check.records)
        if (!record.skipped)
            buffer.Add(record.address, record.data, blocks);
    if (auto rest = buffer.Finish())
        blocks.push_back(*rest);
    for (const devicelink::FlashBlock& block : blocks) {
        if (!rules.Require(block.byteAddress + devicelink::kFlashBlockSize <= kImageSize,
                           "a block beyond the application's memory and its padding"))
            return rules.List();
        for (size_t i = 0; i < block.bytes.size(); ++i)
            flash[block.byteAddress + i] &= block.bytes[i];
    }
    rules.Require(std::all_of(flash.begin() + devicelink::kFlashApplicationLimit, flash.end(),
                              [](uint8_t b) { return b == devicelink::kErasedByte; }),
                  "a block writes data into the bootloader's memory");
    // Overlapping records are written over each other; only a file without
    // them describes one image.
    if (!overlap)
        rules.Require(flash == expected, "the flash programmed with the blocks differs from the file's image");
    return rules.List();
}

} // namespace intelhexfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzcheck::AbortIfAnyBroken(intelhexfuzz::BrokenRules(data, size), "Intel-HEX fuzzer");
    return 0;
}
