#pragma once
// The SD-card export: what a program bank of the processor holds, copied into a
// text file in the download text format. The bank header is read from the first
// program EEPROM, its block directory walked and every block written as a block
// of text (a comment line, a first data line with the block mark, then six
// bytes to a line; every line ends in CR LF). The connect window shows the
// progress; afterwards the stored setting is read back into the setting model.
//
// Runs on the GUI thread with synchronous requests.
#include "devicelink/core/DeviceLink.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "devicelink/core/TransferDisplay.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace devicelink {

inline constexpr std::string_view kSdExportWaitText = " The download will take some time. Please wait !";
inline constexpr std::string_view kSdExportWaitCaption = "KS1 file download";
inline constexpr std::string_view kSdExportFilter = "KS1-SD-File (*.ks1)|*.ks1|KS2-SD-File (*.ks2)|*.ks2";
inline constexpr std::string_view kSdExportFailedCaption = "Error";
// The pause before each piece of a block.
inline constexpr uint32_t kSdExportPiecePauseMs = 10;

// Which bank is exported: type 1 the bank of header 0, type 3 the bank of header 1.
enum class SdExportType : int { Bank0 = 1, Bank1 = 3 };

enum class SdExportResult {
    Exported,
    Offline,        // nothing done
    FileNotCreated, // the file could not be written: nothing read
    ReadFailed,     // the processor stopped answering: no file left behind
};

// The name of the second file of a model with two banks: the last character raised by two.
std::string SecondSdFileName(const std::string& path);

class SdCardExport {
public:
    SdCardExport(DeviceLink& link, TransferDisplay& display, StoredSettingImage& storedSetting);

    // Exports the bank into the file at path (overwritten). The file appears only
    // complete: it is written under a temporary name and renamed at the end. A
    // failure is told to the user; the stored setting is read back in any case
    // unless the link went offline.
    SdExportResult DownloadSettingFile(const std::filesystem::path& path, SdExportType type);
    // The export command's files: bank 0 into path and, on a model with two
    // banks, bank 1 into SecondSdFileName(path). A failed file ends the run.
    SdExportResult ExportSdCardFiles(const std::filesystem::path& path, int bankCount);
    // Reads one block and appends its data lines to `text`; false when a read
    // was not answered.
    bool DumpEepromBlock(std::string& text, uint16_t start, uint16_t length);

    int ProgressCount() const { return progress_; }

private:
    bool Read(uint16_t address, uint8_t* buffer, size_t n);

    DeviceLink& link_;
    TransferDisplay& display_;
    StoredSettingImage& storedSetting_;
    int progress_ = 0;
};

} // namespace devicelink
