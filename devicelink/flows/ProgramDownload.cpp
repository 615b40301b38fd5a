/*
 * Writes one or two program files into EEPROM banks, signing them only after their bytes have been
 * read back. RunDownload checks the files, asks about one that looks odd, and has
 * DownloadProgramFiles invalidate old headers, stream the text through Download, compare and sign.
 * Each accepted write is noted in a WrittenBytes, which the read-back works from. The first
 * failure stops the writing, and its text and file name come back for the message box. Every run
 * that starts ends with the programming-done request, whatever its result.
 */
#include "devicelink/flows/ProgramDownload.h"

#include "platform/win/FileNames.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

namespace devicelink {

std::string UnlikeProgramQuestion(const std::string& name, const std::string& unlike)
{
    return " VQ-Update file: '" + name + "' does not look like a program file (" + unlike +
           "). Write it into the DSP anyway ? ";
}

std::string UnusableFileMessage(const std::string& name, const std::string& problem)
{
    return std::string(kUnusableFilePrefix) + name + std::string(kUnusableFileMiddle) + problem +
           std::string(kUnusableFileSuffix);
}

// Raises the last character by two, so a name ending in "1" leads to one ending in "3". This
// matches the program numbers, which are also two apart. An empty name stays empty.
std::string CompanionFileName(const std::string& fileName)
{
    std::string companion = fileName;
    if (!companion.empty())
        companion.back() = char(companion.back() + 2);
    return companion;
}

// The state of one file's download: where its bytes go and the buffered EEPROM
// writer that gathers them into writes of 128 bytes. The first write the
// processor does not take is kept in `failed`; nothing is sent after it. Every
// write taken is noted in `written`, to be read back before the banks are signed.
struct ProgramDownload::Download {
    // Both references are borrowed; the link and the notes must outlive this object.
    DeviceLink& link;
    WrittenBytes& written;
    EepromKind eeprom;
    int header;
    bool failed = false;

    // Start and length describe the block now being filled, for its directory entry;
    // runningAddress is where the next data byte of the file belongs.
    uint16_t blockStart = 0;
    uint16_t blockLength = 0;
    uint16_t runningAddress = 0;
    uint8_t directoryIndex = 0;
    std::array<uint8_t, 128> buffer{};
    // The number of buffered bytes not yet written. It is below 128 between calls, because a full
    // buffer is written at once.
    size_t fill = 0;
    uint16_t writerAddress = 0;

    // An empty write sends nothing and reports success unless an earlier one failed, so flushing
    // an empty buffer costs no transfer.
    bool WriteEepromChunk(EepromKind kind, uint16_t address, const uint8_t* bytes, size_t count)
    {
        if (failed || count == 0)
            return !failed;
        failed = !link.WriteEeprom(kind, address, bytes, count, PortAccess::Wait);
        if (!failed)
            written.Note(kind, address, bytes, count);
        return !failed;
    }
    void WriteProgramEeprom(uint16_t address, const uint8_t* bytes, size_t count)
    {
        WriteEepromChunk(eeprom, address, bytes, count);
    }
    void WriteAvrEeprom(uint16_t cell, const uint8_t* bytes, size_t count)
    {
        WriteEepromChunk(EepromKind::Controller, cell, bytes, count);
    }
    // Discards whatever is still buffered, so a caller that wants those bytes must flush first.
    void SetEepromWriterAddress(uint16_t address)
    {
        writerAddress = address;
        fill = 0;
    }
    void BufferEepromBytes(const uint8_t* bytes, size_t count, bool flush)
    {
        for (size_t i = 0; i < count; ++i) {
            buffer[fill++] = bytes[i];
            if (fill == buffer.size()) {
                WriteProgramEeprom(writerAddress, buffer.data(), fill);
                writerAddress = uint16_t(writerAddress + fill);
                fill = 0;
            }
        }
        // The flush does not advance writerAddress. More data may follow only after
        // SetEepromWriterAddress, or they would overwrite the bytes just flushed.
        if (flush) {
            WriteProgramEeprom(writerAddress, buffer.data(), fill);
            fill = 0;
        }
    }
    void WriteDirectoryEntry()
    {
        // An empty block, such as one closed by a mark before any data, gets no entry and uses up
        // no directory index.
        if (blockLength == 0)
            return;
        const auto entry = BankHeader::Entry(blockStart, blockLength);
        WriteProgramEeprom(uint16_t(BankHeader::HeaderAddress(header) + BankHeader::kDirectoryOffset +
                                    BankHeader::kEntrySize * directoryIndex),
                           entry.data(), entry.size());
        ++directoryIndex;
    }
    void WriteDirective(const DownloadDirective& directive)
    {
        switch (directive.kind) {
        case DirectiveKind::EnableFlag: WriteAvrEeprom(EnableFlagCell(header), directive.bytes, 1); break;
        case DirectiveKind::ProgramFlag: WriteAvrEeprom(ProgramFlagCell(header), directive.bytes, 1); break;
        case DirectiveKind::Version: WriteAvrEeprom(VersionCell(header), directive.bytes, 2); break;
        }
    }
    // Handles one line in a fixed order: directives, then the block mark, then data. Data on the
    // same line as a mark therefore belong to the new block.
    void TakeLine(const char* line, size_t count)
    {
        const DownloadLine parsed = ParseDownloadLine(line, count);
        for (const DownloadDirective& directive : parsed.directives)
            WriteDirective(directive);
        if (parsed.blockMark) {
            // The held bytes must go out before the writer is moved, and the entry must be written
            // before start and length are reset, since both still describe the old block.
            BufferEepromBytes(nullptr, 0, true);
            WriteDirectoryEntry();
            // Blocks lie back to back. If the first starts at 256 and holds 300 bytes, its entry
            // records 256 and 300, and the next block starts at 556.
            blockStart = runningAddress;
            blockLength = 0;
            SetEepromWriterAddress(blockStart);
        }
        BufferEepromBytes(parsed.data.data(), parsed.data.size(), false);
        runningAddress = uint16_t(runningAddress + parsed.data.size());
        blockLength = uint16_t(blockLength + parsed.data.size());
    }
    // Kind and header are parameters, not taken from the members, because the final step also
    // touches banks other than the one downloaded. The same holds for WriteBankMarker.
    void WriteBankSignature(EepromKind kind, int h)
    {
        WriteEepromChunk(kind, uint16_t(BankHeader::HeaderAddress(h) + BankHeader::kSignatureOffset),
                         BankHeader::kSignature, sizeof BankHeader::kSignature);
    }
    void WriteBankMarker(EepromKind kind, int h)
    {
        const uint8_t marker = BankHeader::kInvalidMarker;
        WriteEepromChunk(kind, uint16_t(BankHeader::HeaderAddress(h) + BankHeader::kMarkerOffset), &marker, 1);
    }
};

ProgramDownload::ProgramDownload(DeviceLink& link, TransferDisplay& display, std::filesystem::path workingDirectory)
    : link_(link), display_(display), workingDirectory_(std::move(workingDirectory))
{
}

std::filesystem::path ProgramDownload::Find(const std::string& name) const
{
    return win::FindFile(name, workingDirectory_);
}

// Reads and checks a file without sending anything; the result Written here means only that the
// file may be written. The buffer can be filled even when the file is refused.
DownloadFileOutcome ProgramDownload::ReadProgramFile(const std::string& name, int n, bool twoFileMode,
                                                     std::vector<uint8_t>& bytes) const
{
    const std::filesystem::path path = Find(name);
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as missing instead of
    // throwing; so does a directory.
    if (!std::filesystem::is_regular_file(path, error))
        return {DownloadFileResult::Missing, {}};
    // n counts from 0, program numbers from 1.
    const std::optional<BankSlot> slot = LookUpBank(n + 1, twoFileMode);
    if (!slot)
        return {DownloadFileResult::Refused, "there is no bank for program " + std::to_string(n + 1)};
    const uintmax_t size = std::filesystem::file_size(path, error);
    // Checked before the buffer is allocated, so the file's size cannot demand more memory than
    // the limit.
    if (error || size > kMaxDownloadFileBytes)
        return {DownloadFileResult::Refused, "the file is too long for a program file"};
    std::ifstream file(path, std::ios::binary);
    bytes.assign(size_t(size), 0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return {DownloadFileResult::Refused, "the file cannot be read"};
    // The limit is the data room of this program's own bank, so the same file may fit one bank and
    // not another.
    const DownloadTextCheck check =
        CheckDownloadText(bytes.data(), bytes.size(), slot->dataEnd() - slot->dataStart());
    if (!check.Accepted())
        return {DownloadFileResult::Refused, check.problem, {}};
    // Odd-looking text is no refusal: the result stays Written, and the third field carries the
    // reason for the question RunDownload asks.
    if (!check.LooksLikeProgram())
        return {DownloadFileResult::Written, {}, "line " + std::to_string(check.unlikeLine) + ": " + check.unlikeText};
    return {DownloadFileResult::Written, {}, {}};
}

namespace {
const std::string kNotTaken = "the DSP did not take the program";
} // namespace

// Takes its name from downloadFileName_, which must have been set before. The name of a failed
// file is dropped, as there is only one.
DownloadFileOutcome ProgramDownload::DownloadProgramFile(int n, bool twoFileMode)
{
    std::string failedName;
    return DownloadProgramFiles({{downloadFileName_, n}}, twoFileMode, failedName);
}

DownloadFileOutcome ProgramDownload::DownloadProgramFiles(const std::vector<ProgramFilePiece>& pieces,
                                                          bool twoFileMode, std::string& failedName)
{
    struct Read {
        std::vector<uint8_t> bytes;
        DownloadFileOutcome outcome;
    };
    // Every file is read and checked before the first write, so a bad second file leaves the
    // EEPROM untouched. The bytes are kept, and what is written is exactly what was checked.
    std::vector<Read> files;
    for (const ProgramFilePiece& piece : pieces) {
        Read file;
        file.outcome = ReadProgramFile(piece.name, piece.n, twoFileMode, file.bytes);
        if (file.outcome.result != DownloadFileResult::Written) {
            failedName = piece.name;
            return file.outcome;
        }
        files.push_back(std::move(file));
    }

    // What each file wrote, to be found again before any bank is signed.
    std::vector<WrittenBytes> written(pieces.size());
    auto fail = [&](size_t piece, std::string problem) {
        failedName = pieces[piece].name;
        return DownloadFileOutcome{DownloadFileResult::WriteFailed, std::move(problem)};
    };
    // An empty text from ReadBack means no difference. The first piece that differs decides the
    // outcome.
    auto readBack = [&](const std::vector<WrittenBytes>& bytes) -> std::optional<DownloadFileOutcome> {
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (std::string difference = bytes[i].ReadBack(link_); !difference.empty())
                return fail(i, std::move(difference));
        }
        return std::nullopt;
    };

    // The companion's bank goes invalid before the main bank is touched: until both
    // are written and checked, neither holds a signature.
    if (twoFileMode && pieces.size() > 1) {
        // The lookup can be dereferenced because ReadProgramFile has already refused any piece
        // without a bank, using the same number and mode.
        const BankSlot companion = *LookUpBank(pieces[1].n + 1, twoFileMode);
        // The guard notes into written[1], the same record that the companion's own download adds
        // to later.
        Download guard{link_, written[1], companion.eeprom, companion.header};
        guard.WriteBankMarker(companion.eeprom, companion.header);
        if (guard.failed)
            return fail(1, kNotTaken);
        if (std::string difference = written[1].ReadBack(link_); !difference.empty())
            return fail(1, std::move(difference));
    }

    for (size_t i = 0; i < pieces.size(); ++i) {
        const int programNumber = pieces[i].n + 1;
        const BankSlot slot = *LookUpBank(programNumber, twoFileMode);
        Download download{link_, written[i], slot.eeprom, slot.header};
        downloadFileName_ = pieces[i].name;

        // The program number goes in as a character: program 1 becomes '1'.
        const auto header = BankHeader::Fresh(char('0' + programNumber));
        download.WriteProgramEeprom(BankHeader::HeaderAddress(slot.header), header.data(), header.size());
        // For program 1 this extra byte goes through the same noted write, so the read-back below
        // covers it together with the header.
        if (programNumber == 1)
            download.WriteProgramEeprom(kStoredImageAddress, &kSpoiledImageByte, 1);
        // The old signature must be gone before the bank's data is written over: a
        // header write the processor answered but did not keep would leave it signed
        // over whatever the download got to write.
        if (download.failed)
            return fail(i, kNotTaken);
        if (std::string difference = written[i].ReadBack(link_); !difference.empty())
            return fail(i, std::move(difference));

        download.blockStart = download.runningAddress = slot.dataStart();
        download.SetEepromWriterAddress(slot.dataStart());
        DownloadLineSplitter splitter([&](const char* line, size_t count) { download.TakeLine(line, count); });
        const std::vector<uint8_t>& bytes = files[i].bytes;
        // The file is fed in pieces so that a failed write ends the loop early. If a piece were
        // 100 bytes, a file of 250 would go as 100, 100 and 50.
        for (size_t at = 0; at < bytes.size() && !download.failed; at += kDownloadFilePiece)
            splitter.Feed(bytes.data() + at, std::min(kDownloadFilePiece, bytes.size() - at));
        // No mark follows the last block, so its remaining bytes and its directory entry are
        // written here.
        download.BufferEepromBytes(nullptr, 0, true);
        download.WriteDirectoryEntry();
        if (download.failed)
            return fail(i, kNotTaken);
    }
    // Nothing is signed over bytes the processor does not hold.
    if (auto failed = readBack(written))
        return *failed;

    // Signatures get notes of their own, so the second read-back compares only this last step and
    // not the data again.
    std::vector<WrittenBytes> signatures(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const BankSlot slot = *LookUpBank(pieces[i].n + 1, twoFileMode);
        Download download{link_, signatures[i], slot.eeprom, slot.header};
        if (!twoFileMode) {
            download.WriteBankSignature(EepromKind::Program, slot.header);
            // With header 0 just signed, header 1 is marked invalid, and the other way round. If
            // the signature write fails, the marker is not sent and the other bank keeps its
            // state.
            download.WriteBankMarker(EepromKind::Program, slot.header == 0 ? 1 : 0);
        } else {
            // In two-file mode the pieces' own EEPROM is signed and both headers of the opposite
            // one are marked invalid.
            const EepromKind other =
                slot.eeprom == EepromKind::Program ? EepromKind::SecondProgram : EepromKind::Program;
            download.WriteBankSignature(slot.eeprom, slot.header);
            download.WriteBankMarker(other, 1);
            download.WriteBankMarker(other, 0);
        }
        if (download.failed)
            return fail(i, kNotTaken);
    }
    if (auto failed = readBack(signatures))
        return *failed;
    // The outcome is Written, since any other result returned earlier. The list of pieces must not
    // be empty, or there is no front element.
    return files.front().outcome;
}

// Shows a box only for a missing or refused file; other results pass silently.
void ProgramDownload::ShowRefusal(const std::string& name, const DownloadFileOutcome& outcome)
{
    if (outcome.result == DownloadFileResult::Missing) {
        display_.ShowMessage(std::string(kUpdateFileMissingPrefix) + name + std::string(kUpdateFileMissingSuffix),
                             kDownloadErrorCaption);
    } else if (outcome.result == DownloadFileResult::Refused) {
        display_.ShowMessage(UnusableFileMessage(name, outcome.problem), kDownloadErrorCaption);
    }
}

std::string DspToolDownloadFailedText(const std::string& name, const std::string& problem)
{
    return " Programming failed: " + problem + " ('" + name +
           "'). The DSP program is not valid. Please start the update again ! ";
}

DownloadFileOutcome ProgramDownload::CheckProgramFile(const std::string& name, int n, bool twoFileMode) const
{
    std::vector<uint8_t> unused;
    return ReadProgramFile(name, n, twoFileMode, unused);
}

// For n = 0 in two-file mode the pieces are 0 and 2, that is programs 1 and 3.
std::vector<ProgramFilePiece> ProgramFilePieces(const std::string& fileName, int n, bool twoFileMode)
{
    std::vector<ProgramFilePiece> pieces{{fileName, n}};
    if (twoFileMode)
        pieces.push_back({CompanionFileName(fileName), n + 2});
    return pieces;
}

ProgramFilesCheck ProgramDownload::CheckProgramFiles(const std::string& fileName, int n, bool twoFileMode) const
{
    ProgramFilesCheck check;
    for (const ProgramFilePiece& piece : ProgramFilePieces(fileName, n, twoFileMode)) {
        check.outcome = CheckProgramFile(piece.name, piece.n, twoFileMode);
        // Only the first odd-looking file is remembered, so the user gets one question at most for
        // the pair.
        if (check.unlike.empty() && !check.outcome.unlike.empty()) {
            check.unlikeName = piece.name;
            check.unlike = check.outcome.unlike;
        }
        // Stopping here leaves the failing file's outcome in the check, which the caller relies on
        // together with failedName.
        if (check.outcome.result != DownloadFileResult::Written) {
            check.failedName = piece.name;
            break;
        }
    }
    return check;
}

// Returns 0 only when the link is offline. A 1 means that the run took place, not that it
// succeeded; lastRunEnd_ tells how it ended.
int ProgramDownload::DownloadProgram(int n, const std::string& fileName, uint8_t& bankCount)
{
    lastRunEnd_ = DownloadRunEnd::NotRun;
    if (link_.IsOfflineMode())
        return 0;
    RunDownload(n, fileName, bankCount, {DspToolDownloadFailedText, {}});
    return 1;
}

DownloadRunOutcome ProgramDownload::RunDownload(int n, const std::string& fileName, uint8_t& bankCount,
                                                const DownloadRunTexts& texts)
{
    DownloadRunOutcome run;
    downloadFileName_ = fileName;
    std::error_code error;
    // A companion file beside the main one switches to two-file mode, and the caller's bankCount
    // is changed with it. It is not reset here: if it was already 2 and the companion is absent,
    // the check ends as Missing.
    if (std::filesystem::is_regular_file(Find(CompanionFileName(fileName)), error))
        bankCount = 2;
    const bool twoFileMode = bankCount == 2;

    const ProgramFilesCheck check = CheckProgramFiles(fileName, n, twoFileMode);
    DownloadFileOutcome outcome = check.outcome;
    run.failedName = check.failedName;
    // The question comes only after all files passed, so nobody is asked about a download that
    // would be refused anyway.
    if (outcome.result == DownloadFileResult::Written && !check.unlike.empty() &&
        !display_.AskYesNo(UnlikeProgramQuestion(check.unlikeName, check.unlike), kUnlikeProgramCaption)) {
        run.end = DownloadRunEnd::Cancelled;
    } else {
        if (outcome.result == DownloadFileResult::Written)
            outcome = DownloadProgramFiles(ProgramFilePieces(fileName, n, twoFileMode), twoFileMode, run.failedName);
        run.result = outcome.result;
        if (outcome.result == DownloadFileResult::Written) {
            run.end = DownloadRunEnd::Finished;
            // This hook may be empty, as DownloadProgram leaves it; texts.failed is called without
            // a check and must be set.
            if (texts.beforeFinishedMessage)
                texts.beforeFinishedMessage();
            display_.ShowMessage(kProgrammingFinishedText, kProgrammingFinishedCaption);
        } else if (outcome.result == DownloadFileResult::WriteFailed) {
            run.end = DownloadRunEnd::Failed;
            display_.ShowMessage(texts.failed(run.failedName, outcome.problem), kDownloadErrorCaption);
        } else {
            // Only a missing file reaches the Failed branch here, because WriteFailed was handled
            // above.
            run.end = outcome.result == DownloadFileResult::Refused ? DownloadRunEnd::Refused : DownloadRunEnd::Failed;
            ShowRefusal(run.failedName, outcome);
        }
    }
    lastRunEnd_ = run.end;
    // Sent even after a cancelled or refused run, when nothing was written. Its result is ignored
    // and does not change the outcome.
    SendProgrammingDone();
    return run;
}

bool ProgramDownload::SendProgrammingDone()
{
    const std::array<uint8_t, 1> request{kProgrammingDoneOpcode};
    return link_.Exchange(request, 1, kProgrammingDonePolls, PortAccess::Wait);
}

} // namespace devicelink
