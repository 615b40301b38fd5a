#pragma once
// The stored setting image: a copy of the setting file in the first program
// EEPROM from 0xF100, followed by the 32-bit sum of its bytes (big-endian).
// Store queues it behind the parameter words it writes in store mode; the DSP
// tool reads it back at the hand-over and after an SD-card export, checks its
// sum and loads it into the setting model. It also keeps the two flags that
// tell the rest of the program whether the model holds the stored setting.
//
// Everything runs on the GUI thread; the image is written by the transfer worker.
#include "devicelink/flows/BankHeader.h"
#include "devicelink/core/DeviceLink.h"
#include "devicelink/core/TransferDisplay.h"
#include "devicelink/core/TransferQueue.h"
#include "devicelink/core/TransferRequests.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace devicelink {

inline constexpr uint16_t kSettingImageAddress = kStoredImageAddress;
inline constexpr size_t kSettingImagePiece = 128;
// The image length that the first byte selects: the current form's magic
// starts with 0x68, anything else is read as the older form.
inline constexpr uint8_t kCurrentFormFirstByte = 0x68;
inline constexpr size_t kCurrentFormImageLength = 2954;
inline constexpr size_t kOlderFormImageLength = 2936;
inline constexpr size_t kSettingImageSumLength = 4;
// Every read asks for this many bytes more than it uses.
inline constexpr size_t kReadSlack = kEepromReadSlack;
// The image and its sum stay inside the EEPROM's 16-bit addresses.
inline constexpr size_t kMaxSettingImageLength = 0x10000 - kSettingImageAddress - kSettingImageSumLength;

inline constexpr std::string_view kNoStoredSettingText = "No data for displaying DSP setting found !";
inline constexpr std::string_view kStoredSettingCaption = "Info";
inline constexpr std::string_view kInTmpName = "in.tmp";
inline constexpr std::string_view kOutTmpName = "out.tmp";

// The 32-bit sum of the bytes, each unsigned, modulo 2^32.
uint32_t SettingImageSum(const uint8_t* bytes, size_t length);

enum class QueueImageResult {
    Queued,
    Refused,     // no bytes, or more than the EEPROM holds behind 0xF100: nothing queued
    NotQueued,   // the ring refused a piece (no worker): the image is incomplete
};

class StoredSettingImage {
public:
    // Loads a setting file into the setting model; false when it could not.
    using LoadSetting = std::function<bool(const std::filesystem::path&)>;
    // Whether "Read DSP Setting" is ticked.
    using TickedSource = std::function<bool()>;

    StoredSettingImage(DeviceLink& link, TransferQueue& queue, TransferDisplay& display,
                       std::filesystem::path workingDirectory);

    void SetLoadSetting(LoadSetting load) { load_ = std::move(load); }
    void SetTickedSource(TickedSource ticked) { ticked_ = std::move(ticked); }

    // Queues the image in pieces of 128 bytes from 0xF100, then its sum. The worker
    // reads the image back before it writes the sum, and the sum after it; it leaves
    // the sum out when a write of the store failed or the image did not read back as
    // written (TransferQueue::QueueStoreSum).
    QueueImageResult QueueSettingImage(const uint8_t* bytes, size_t length);
    // Reads the image back into "in.tmp", checks its sum and loads it. True when
    // loaded. A failed check (or a read that was not answered) shows "No data
    // for displaying DSP setting found !" and marks the setting unusable.
    bool ReadStoredSetting();
    // Whether the stored setting is to be read at the hand-over: "Read DSP
    // Setting" ticked and the link not offline. Not ticked on a live link also
    // marks the stored setting unusable.
    bool WantStoredSetting();

    bool IsStoredSettingUnusable() const { return unusable_; }
    void MarkStoredSettingUnusable() { unusable_ = true; }
    bool IsStoredSettingLoaded() const { return loaded_; }
    void ClearStoredSettingLoaded() { loaded_ = false; }
    // A setting file was saved: nothing to do with the image.
    void NotifySettingSaved(const std::string& fileName);

    std::filesystem::path InTmpPath() const { return workingDirectory_ / kInTmpName; }
    // Where Store writes the setting before it reads the image back.
    std::filesystem::path OutTmpPath() const { return workingDirectory_ / kOutTmpName; }

private:
    bool Fail();

    DeviceLink& link_;
    TransferQueue& queue_;
    TransferDisplay& display_;
    std::filesystem::path workingDirectory_;
    LoadSetting load_;
    TickedSource ticked_;
    bool loaded_ = false;
    bool unusable_ = false;
};

} // namespace devicelink
