#include "devicelink/flows/SdCardExport.h"

#include "devicelink/flows/BankHeader.h"
#include "devicelink/flows/RepeatedEepromRead.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace devicelink {

namespace {

constexpr size_t kPiece = 128;
// The header is read as a whole piece: its 120 bytes and what follows.
constexpr size_t kHeaderRead = kPiece + kReadSlack;
constexpr int kBytesPerLine = 6;
constexpr std::string_view kFileKindLine = "/* Veltrona SD-card file */\r\n";

std::string Format(const char* format, auto... values)
{
    char line[64];
    const int n = std::snprintf(line, sizeof line, format, values...);
    return std::string(line, size_t(std::max(n, 0)));
}

// Appends bytes six to a line; the count runs on across the pieces of a block.
void AppendDataBytes(std::string& text, const uint8_t* bytes, size_t count, int& lineCount)
{
    for (size_t i = 0; i < count; ++i) {
        text += Format("0x%02X, ", unsigned(bytes[i]));
        if (++lineCount == kBytesPerLine) {
            text += "\r\n";
            lineCount = 0;
        }
    }
}

} // namespace

std::string SecondSdFileName(const std::string& path)
{
    std::string second = path;
    if (!second.empty())
        second.back() = char(second.back() + 2);
    return second;
}

SdCardExport::SdCardExport(DeviceLink& link, TransferDisplay& display, StoredSettingImage& storedSetting)
    : link_(link), display_(display), storedSetting_(storedSetting)
{
}

bool SdCardExport::Read(uint16_t address, uint8_t* buffer, size_t n)
{
    return ReadEepromUntilAnswered(link_, address, buffer, n) == RepeatedReadResult::Answered;
}

bool SdCardExport::DumpEepromBlock(std::string& text, uint16_t start, uint16_t length)
{
    std::array<uint8_t, kPiece + kReadSlack> piece{};
    if (!Read(start, piece.data(), 2 + kReadSlack))
        return false;
    text += Format("0x%02X, 0x%02X, ", unsigned(piece[0]), unsigned(piece[1]));
    text += "\t\t\t\r\n";

    // Signed: a block of length 1 still shows two bytes and nothing more.
    int left = int(length) - 2;
    uint16_t address = uint16_t(start + 2);
    int lineCount = 0;
    while (left > 0) {
        const size_t count = size_t(std::min<int>(left, int(kPiece)));
        // The last piece (1 to 128 bytes) does not move the bar, even when it is a full one.
        const bool lastPiece = left <= int(kPiece);
        link_.Clock().Sleep(kSdExportPiecePauseMs);
        if (!Read(address, piece.data(), count + kReadSlack))
            return false;
        if (!lastPiece) {
            progress_ += int(kPiece);
            display_.SetTransferBarPosition(progress_);
        }
        AppendDataBytes(text, piece.data(), count, lineCount);
        address = uint16_t(address + count);
        left -= int(count);
    }
    if (lineCount > 0)
        text += "\r\n";
    return true;
}

SdExportResult SdCardExport::DownloadSettingFile(const std::filesystem::path& path, SdExportType type)
{
    if (link_.IsOfflineMode())
        return SdExportResult::Offline;
    progress_ = 0;

    // The file is written beside its final place first, so that a failed export
    // leaves no file that looks complete, and one that cannot be created costs no read.
    std::filesystem::path partial = path;
    partial += ".part";
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) {
        display_.ShowMessage(" The SD-card file '" + path.string() + "' cannot be written ! ", kSdExportFailedCaption);
        return SdExportResult::FileNotCreated;
    }

    const uint16_t headerAddress = BankHeader::HeaderAddress(type == SdExportType::Bank0 ? 0 : 1);
    std::array<uint8_t, kHeaderRead> header{};
    // The first two reads only wake the processor's EEPROM; the third is the header.
    link_.ReadEeprom(EepromKind::Program, headerAddress, header.data(), header.size());
    link_.ReadEeprom(EepromKind::Program, headerAddress, header.data(), header.size());
    bool complete = Read(headerAddress, header.data(), header.size());

    std::vector<DirectoryEntry> directory;
    int total = 0;
    if (complete) {
        directory = ReadDirectory(std::span<const uint8_t>(header.data(), BankHeader::kSize));
        for (const DirectoryEntry& entry : directory)
            total += entry.length;
        if (type == SdExportType::Bank0)
            display_.ShowMessage(kSdExportWaitText, kSdExportWaitCaption);
        display_.ShowTransferWindow();
        display_.SetTransferBarMaximum(total);
        display_.SetTransferBarPosition(0);
        display_.ProcessPendingMessages();
    }

    std::string text(kFileKindLine);
    for (size_t index = 0; complete && index < directory.size(); ++index) {
        const DirectoryEntry& entry = directory[index];
        text += Format("/*%2d. 0x%04x,0x%04x */\r\n", int(index), unsigned(entry.start), unsigned(entry.length));
        complete = DumpEepromBlock(text, entry.start, entry.length);
    }
    text += "\r\n\r\n";

    std::error_code ignored;
    SdExportResult result = SdExportResult::Exported;
    if (complete) {
        file.write(text.data(), std::streamsize(text.size()));
        file.close();
        if (!file) {
            result = SdExportResult::FileNotCreated;
        } else {
            std::filesystem::rename(partial, path, ignored);
            if (ignored)
                result = SdExportResult::FileNotCreated;
        }
    } else {
        result = SdExportResult::ReadFailed;
    }
    if (result != SdExportResult::Exported) {
        file.close();
        std::filesystem::remove(partial, ignored);
    }

    // A processor that stopped answering would only make the read-back wait and fail as well.
    if (!link_.IsOfflineMode() && result != SdExportResult::ReadFailed)
        storedSetting_.ReadStoredSetting();
    display_.HideTransferWindow();

    if (link_.IsOfflineMode())
        return result;
    if (result == SdExportResult::ReadFailed)
        display_.ShowMessage(" The DSP did not answer. The SD-card file '" + path.string() + "' was not written ! ",
                             kSdExportFailedCaption);
    else if (result == SdExportResult::FileNotCreated)
        display_.ShowMessage(" The SD-card file '" + path.string() + "' cannot be written ! ", kSdExportFailedCaption);
    return result;
}

SdExportResult SdCardExport::ExportSdCardFiles(const std::filesystem::path& path, int bankCount)
{
    const SdExportResult first = DownloadSettingFile(path, SdExportType::Bank0);
    if (first != SdExportResult::Exported || bankCount < 2)
        return first;
    return DownloadSettingFile(SecondSdFileName(path.string()), SdExportType::Bank1);
}

} // namespace devicelink
