#pragma once
// The program download: a DSP program written into the processor's program
// EEPROM from one program file, or from a main file and its companion (the
// same name with its last character raised by two) on a model with two banks.
// Each file fills one bank: its header with the bank name, its blocks one
// after the other from the bank's base + 240 with their directory entries, and
// at the end the signature "B$" that makes the bank valid and the marker that
// makes the other bank (or banks) invalid. The directives of the file write
// cells of the control microcontroller's EEPROM as they are read.
//
// A program file is outside input: it is read whole and judged
// (CheckDownloadText) before anything is written. A write the processor does
// not take stops the download before the signature, so a bank that was not
// written completely is never marked valid. Before any bank is signed, every
// byte written is read back where the link can read it (DownloadReadBack.h);
// a difference is a failed download. In two-file mode the companion's bank is
// made invalid before the main bank is written, and both banks are signed only
// once both files are written and checked, so a failure never leaves a bank
// signed over a program that is not its own.
//
// RunDownload drives a download for both programs, the DSP tool's firmware
// check and the updater; each brings its own failure text.
//
// Runs on the GUI thread with synchronous requests.
#include "devicelink/flows/BankHeader.h"
#include "devicelink/flows/DownloadReadBack.h"
#include "devicelink/core/DeviceLink.h"
#include "devicelink/flows/DownloadText.h"
#include "devicelink/flows/ProgramStart.h"
#include "devicelink/core/TransferDisplay.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

inline constexpr std::string_view kProgrammingFinishedText = " Programming finished. Closing software ";
inline constexpr std::string_view kProgrammingFinishedCaption = "Info";
inline constexpr std::string_view kUpdateFileMissingPrefix = " VQ-Update file: '";
inline constexpr std::string_view kUpdateFileMissingSuffix = "' not found !";
inline constexpr std::string_view kUnusableFilePrefix = kUpdateFileMissingPrefix;
inline constexpr std::string_view kUnusableFileMiddle = "' cannot be used: ";
inline constexpr std::string_view kUnusableFileSuffix = " !";
inline constexpr std::string_view kDownloadErrorCaption = "Error";
inline constexpr std::string_view kUnlikeProgramCaption = "Warning";
inline constexpr uint8_t kProgrammingDoneOpcode = 13;
inline constexpr size_t kDownloadFilePiece = 512;
// The byte that spoils the stored setting image when program 1 is written.
inline constexpr uint8_t kSpoiledImageByte = 0xFF;

// Controller EEPROM cells of header index h.
inline constexpr uint16_t EnableFlagCell(int h) { return uint16_t(h); }
inline constexpr uint16_t ProgramFlagCell(int h) { return uint16_t(4 + h); }
inline constexpr uint16_t VersionCell(int h) { return uint16_t(8 + 2 * h); }

// The companion file's name: the last character raised by two ("KV20.VQ1" → "KV20.VQ3").
std::string CompanionFileName(const std::string& fileName);

enum class DownloadFileResult {
    Written,
    Missing,     // no such file
    Refused,     // not a program file (see problem): nothing written
    WriteFailed, // the processor did not take a write: the bank is left without signature
};

struct DownloadFileOutcome {
    DownloadFileResult result = DownloadFileResult::Missing;
    std::string problem; // for Refused and WriteFailed
    // A file that can be downloaded but does not look like a program file: its
    // first such line ("line 3: ..."); empty when it looks like one.
    std::string unlike{};
};

// One file of a download and the program number (less one) its bank takes.
struct ProgramFilePiece {
    std::string name;
    int n;
};
// The files of a download, in the order they are written: the chosen file for
// program number n + 1 and, in two-file mode, its companion for n + 3.
std::vector<ProgramFilePiece> ProgramFilePieces(const std::string& fileName, int n, bool twoFileMode);

// What the check of a download's files found before anything is written.
struct ProgramFilesCheck {
    DownloadFileOutcome outcome; // the first refusal, or Written when every file can be downloaded
    std::string failedName;      // the file refused
    // The first file that does not look like a program file, and its first such line.
    std::string unlikeName;
    std::string unlike;
};

// What a program brings to RunDownload.
struct DownloadRunTexts {
    // The box after a write the processor did not take or did not keep, for the file
    // named and what went wrong.
    std::function<std::string(const std::string& name, const std::string& problem)> failed;
    // Runs after a finished download, before its message (the updater's request 11).
    std::function<void()> beforeFinishedMessage;
};

// How a run ended and, after a failure, the file it failed on.
struct DownloadRunOutcome {
    DownloadRunEnd end = DownloadRunEnd::NotRun;
    DownloadFileResult result = DownloadFileResult::Missing;
    std::string failedName;
};

// The question before a file that does not look like a program file is written.
std::string UnlikeProgramQuestion(const std::string& name, const std::string& unlike);
// The DSP tool's box after a failed download.
std::string DspToolDownloadFailedText(const std::string& name, const std::string& problem);
// The box for a file that cannot be a program file (DownloadFileResult::Refused).
std::string UnusableFileMessage(const std::string& name, const std::string& problem);

class ProgramDownload {
public:
    ProgramDownload(DeviceLink& link, TransferDisplay& display, std::filesystem::path workingDirectory);

    // The DSP tool's download from the firmware check: the file (and its
    // companion on a model with two banks, or when the companion exists, which
    // sets bankCount to 2), then the completion message and request 13. A file
    // that does not look like a program file is written only when the user says
    // Yes to the question. 0 when the link is offline (nothing done), otherwise 1.
    int DownloadProgram(int n, const std::string& fileName, uint8_t& bankCount);
    // How the last run ended (NotRun before the first).
    DownloadRunEnd LastRunEnd() const { return lastRunEnd_; }
    // A download run of either program: the companion found (bankCount becomes 2),
    // the files checked (a missing or unusable one named in an Error box), the question
    // for a file that does not look like a program, the files written, checked and
    // signed, the completion message or texts.failed, and request 13 after every run.
    DownloadRunOutcome RunDownload(int n, const std::string& fileName, uint8_t& bankCount,
                                   const DownloadRunTexts& texts);
    // Downloads the file named by DownloadFileName() under program number n + 1, by
    // itself: written, checked, then signed.
    DownloadFileOutcome DownloadProgramFile(int n, bool twoFileMode);
    // Downloads the pieces together: the companion's bank invalid first (two-file mode),
    // each file written, all checked, then each bank signed. The outcome of the first
    // piece that failed (failedName says which), or Written.
    DownloadFileOutcome DownloadProgramFiles(const std::vector<ProgramFilePiece>& pieces, bool twoFileMode,
                                             std::string& failedName);
    // Reads the named file whole and judges it for the bank of program number n + 1,
    // sending nothing: Written when it can be downloaded.
    DownloadFileOutcome CheckProgramFile(const std::string& name, int n, bool twoFileMode) const;
    // Checks the files of ProgramFilePieces, sending nothing: all are judged before the
    // first write, so that a refused companion does not leave a new main program
    // beside an old second bank.
    ProgramFilesCheck CheckProgramFiles(const std::string& fileName, int n, bool twoFileMode) const;
    // Request 13, after every download run (waits for the port).
    bool SendProgrammingDone();

    void SetDownloadFileName(std::string name) { downloadFileName_ = std::move(name); }
    const std::string& DownloadFileName() const { return downloadFileName_; }

private:
    struct Download;

    std::filesystem::path Find(const std::string& name) const;
    // Reads the whole file and judges it for the bank of program number n + 1.
    DownloadFileOutcome ReadProgramFile(const std::string& name, int n, bool twoFileMode,
                                        std::vector<uint8_t>& bytes) const;
    void ShowRefusal(const std::string& name, const DownloadFileOutcome& outcome);

    DeviceLink& link_;
    TransferDisplay& display_;
    std::filesystem::path workingDirectory_;
    std::string downloadFileName_;
    DownloadRunEnd lastRunEnd_ = DownloadRunEnd::NotRun;
};

} // namespace devicelink
