/*
 * Stores a copy of the setting in the program EEPROM and loads it back. Storing only queues the
 * pieces and then their sum; reading back is synchronous, goes through a temporary file and hands
 * that file to the load callback once the sum agrees. Both directions use the same start address,
 * piece size and big-endian sum, so they must change together.
 */
#include "devicelink/flows/StoredSettingImage.h"

#include "devicelink/flows/RepeatedEepromRead.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace devicelink {

uint32_t SettingImageSum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += bytes[i];
    return sum;
}

StoredSettingImage::StoredSettingImage(DeviceLink& link, TransferQueue& queue, TransferDisplay& display,
                                       std::filesystem::path workingDirectory)
    : link_(link), queue_(queue), display_(display), workingDirectory_(std::move(workingDirectory))
{
}

QueueImageResult StoredSettingImage::QueueSettingImage(const uint8_t* bytes, size_t length)
{
    // The upper limit keeps the 16-bit address from wrapping: from 0xF100, 3836 image bytes and 4
    // sum bytes end exactly at 0xFFFF.
    if (length == 0 || length > kMaxSettingImageLength)
        return QueueImageResult::Refused;
    uint16_t address = kSettingImageAddress;
    bool allQueued = true;
    for (size_t offset = 0; offset < length; offset += kSettingImagePiece) {
        const size_t piece = std::min(kSettingImagePiece, length - offset);
        // The &= does not short-circuit, so later pieces are still queued after a refused one; the
        // refusal shows only in the result.
        allQueued &= queue_.QueueEepromWrite(0, address, bytes + offset, int(piece)) == QueueResult::Queued;
        address = uint16_t(address + piece);
    }
    const uint32_t sum = SettingImageSum(bytes, length);
    const uint8_t sumBytes[kSettingImageSumLength] = {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8),
                                                      uint8_t(sum)};
    allQueued &= queue_.QueueStoreSum(0, address, sumBytes, int(kSettingImageSumLength)) == QueueResult::Queued;
    return allQueued ? QueueImageResult::Queued : QueueImageResult::NotQueued;
}

bool StoredSettingImage::ReadStoredSetting()
{
    // Cleared first, so that every early return leaves the setting not loaded.
    loaded_ = false;
    if (link_.IsOfflineMode())
        return false;

    std::ofstream inTmp(InTmpPath(), std::ios::binary | std::ios::trunc);
    if (!inTmp)
        return Fail();
    std::array<uint8_t, kSettingImagePiece + kReadSlack> piece{};
    uint16_t address = kSettingImageAddress;
    // Starts with the shorter form; the first piece may raise it. Both lengths exceed 128 bytes,
    // so the first read is the same for either form.
    size_t length = kOlderFormImageLength;
    uint32_t sum = 0;
    for (size_t done = 0; done < length;) {
        const size_t count = std::min(kSettingImagePiece, length - done);
        if (ReadEepromUntilAnswered(link_, address, piece.data(), count + kReadSlack) != RepeatedReadResult::Answered)
            return Fail();
        if (done == 0 && piece[0] == kCurrentFormFirstByte)
            length = kCurrentFormImageLength;
        // Only count bytes are summed and written; the slack bytes read behind them are not part
        // of the image.
        sum += SettingImageSum(piece.data(), count);
        inTmp.write(reinterpret_cast<const char*>(piece.data()), std::streamsize(count));
        done += count;
        address = uint16_t(address + count);
    }
    if (ReadEepromUntilAnswered(link_, address, piece.data(), kSettingImageSumLength + kReadSlack) !=
        RepeatedReadResult::Answered)
        return Fail();
    // Closed before the load, so that the file is flushed and a failed write shows in the stream
    // state tested below.
    inTmp.close();
    const uint32_t stored = uint32_t(piece[0]) << 24 | uint32_t(piece[1]) << 16 | uint32_t(piece[2]) << 8 | piece[3];
    // An image whose sum agrees but which is no setting file (a zero-filled
    // area sums to its zero sum) is no more usable than one whose sum does not.
    if (stored != sum || !inTmp || !load_ || !load_(InTmpPath()))
        return Fail();
    loaded_ = true;
    return true;
}

bool StoredSettingImage::Fail()
{
    // After the link went offline (Yes to the failure question) the program is
    // ending: no message on top of it.
    if (!link_.IsOfflineMode())
        display_.ShowMessage(kNoStoredSettingText, kStoredSettingCaption);
    unusable_ = true;
    return false;
}

bool StoredSettingImage::WantStoredSetting()
{
    // Without a source the setting counts as ticked.
    const bool ticked = ticked_ ? ticked_() : true;
    if (link_.IsOfflineMode())
        return false;
    if (ticked)
        return true;
    unusable_ = true;
    return false;
}

void StoredSettingImage::NotifySettingSaved(const std::string&) {}

} // namespace devicelink
