// Program files judged before anything is written: a text that the lenient reader
// would take but that does not look like a program file (a README renamed) is written
// only after Yes to a question naming its first such line; files as the SD-card export
// writes them, and as the format describes them, go in without a question.
#include "../transfer/TransferBench.h"

#include "devicelink/flows/ProgramDownload.h"
#include "devicelink/flows/SdCardExport.h"
#include "devicelink/flows/StoredSettingImage.h"
#include "simulator/ProgramBanks.h"
#include "support/FileContents.h"

#include <fstream>

using namespace devicelink;
using namespace transfertest;

namespace {

// Drives program downloads, file checks and exports against the bench's simulated processor and
// watches the questions put to the user, the requests that write to EEPROM and the EEPROM's own
// bytes. A preset answer in the display stands in for the user, and the end of the run tells
// Finished, Cancelled and Refused apart. Questions pile up in the display until a test clears
// them, so a test that counts them per download empties the list in between.
const std::string kReadme =
    "VQ programs\r\n"
    "===========\r\n"
    "\r\n"
    "The program starts at 0x3800 in the controller, and the stored setting\r\n"
    "lives at 0xF100 (0xF1 is its high byte).\r\n";

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps each "\r\n" as written, which matters to cases about line ends. The
    // temporary stream closes at the end of the statement, so the file is complete when the
    // function returns, and an older file of that name is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

class ProgramFileJudge : public TransferBench {
protected:
    void SetUp() override
    {
        TransferBench::SetUp();
        link.SetAttemptLimit(5);
        // Reports every setting file as loaded without looking at it; these tests are about
        // program files only.
        image.SetLoadSetting([](const std::filesystem::path&) { return true; });
    }
    Bytes Eeprom1(uint16_t address, size_t n) { return Memories().ReadEeprom(sim::Eeprom::Program1, address, n); }
    // Adds up three kinds of write request, so a test for "nothing written" has to see none of
    // them.
    size_t EepromWrites() { return RequestsOf(5).size() + RequestsOf(7).size() + RequestsOf(0x11).size(); }

    // Declared before the exporter, which is built from it: members are initialised in the order
    // of their declaration.
    StoredSettingImage image{link, queue, display, dir.Path()};
    SdCardExport exporter{link, display, image};
    ProgramDownload download{link, display, dir.Path()};
    uint8_t bankCount = 1;
};

TEST_F(ProgramFileJudge, AReadmeAsAProgramFileAsksFirstAndNoWritesNothing)
{
    WriteFile(dir / "README.VQ1", kReadme);
    // If the reader itself refused the text, the download would stop without the judge and the
    // rest of the test would prove nothing.
    ASSERT_TRUE(CheckDownloadText(reinterpret_cast<const uint8_t*>(kReadme.data()), kReadme.size(), 30480).Accepted())
        << "the lenient reader takes the text: only the judge stops it";
    // Both places are read before the download, since the later comparisons need the bytes as they
    // were: the start of the EEPROM and the stored setting.
    const Bytes headerBefore = Eeprom1(0, 14);
    const Bytes imageBefore = Eeprom1(0xF100, 4);

    display.answerYes = false;
    EXPECT_EQ(download.DownloadProgram(0, "README.VQ1", bankCount), 1);
    EXPECT_EQ(display.questions,
              std::vector<std::string>{"Warning:  VQ-Update file: 'README.VQ1' does not look like a program file "
                                       "(line 1: VQ programs). Write it into the DSP anyway ? "});
    EXPECT_EQ(download.LastRunEnd(), DownloadRunEnd::Cancelled);
    EXPECT_EQ(EepromWrites(), 0u) << "No wrote something";
    EXPECT_EQ(Eeprom1(0, 14), headerBefore);
    EXPECT_EQ(Eeprom1(0xF100, 4), imageBefore) << "the stored setting was spoiled";
    EXPECT_TRUE(display.messages.empty()) << "no completion message after No";

    // Yes: the user takes the responsibility, and the reader's bytes go in.
    display.questions.clear();
    display.answerYes = true;
    download.DownloadProgram(0, "README.VQ1", bankCount);
    EXPECT_EQ(display.questions.size(), 1u);
    EXPECT_EQ(download.LastRunEnd(), DownloadRunEnd::Finished);
    // The reader takes two hex digits after each "0x" and drops the rest of the number: 0x3800
    // gives 0x38, 0xF100 gives 0xF1, and 0xF1 stays as it is.
    EXPECT_EQ(Eeprom1(0xF0, 3), (Bytes{0x38, 0xF1, 0xF1})) << "\"0x3800\", \"0xF100\" and \"0xF1\"";
}

// The first line that no program file has is named; lines the format's rules take
// (comments, directives, "$" and two characters, text after a carriage return) are not.
TEST_F(ProgramFileJudge, TheQuestionNamesTheFirstLineUnlikeAProgram)
{
    const struct {
        const char* name;
        std::string text;
        std::string line; // empty: no question
    } cases[] = {
        {"prose after good data", "/* p */\r\n0x01, 0x02, \t\t\t\r\nsee the manual, page 0x12\r\n",
         "line 3: see the manual, page 0x12"},
        {"a word between data bytes", "0x01, 0x02, \t\t\t\r\n0x03 and 0x04\r\n", "line 2: 0x03 and 0x04"},
        {"an upper-case X is no token", "0x01, 0x02, \t\t\t\r\n0X03\r\n", "line 2: 0X03"},
        {"data without any block mark", "/* p */\r\n\r\n0x01, 0x02,\r\n0x03,\r\n", "line 3: 0x01, 0x02,"},
        {"comments, directives and text after CR",
         "/* Program file, version 2 */\r\n$O2$P+$E+$V12\r\n$X1\r\n0x01, 0x02, \t\t\t\r\n0x03 /* end */\r\n"
         "0x04\rnotes\r\n",
         ""},
        {"lower-case hex digits inside the token", "0xab, 0x0c, \t\t\t\r\n", ""},
        {"a letter past the 64 characters the reader scans",
         "0x01, 0x02, \t\t\t" + std::string(60, ' ') + "word\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "P.VQ1", c.text);
        display.questions.clear();
        // The answer is No for every case, so a download that finishes here cannot owe it to a
        // Yes.
        display.answerYes = false;
        Model().ClearFrameLog();
        download.DownloadProgram(0, "P.VQ1", bankCount);
        if (c.line.empty()) {
            // The streamed front() is evaluated only when the expectation fails, that is, when the
            // list holds at least one question.
            EXPECT_TRUE(display.questions.empty()) << display.questions.front();
            EXPECT_EQ(download.LastRunEnd(), DownloadRunEnd::Finished);
        } else {
            EXPECT_EQ(display.questions,
                      std::vector<std::string>{"Warning:  VQ-Update file: 'P.VQ1' does not look like a program file (" +
                                               c.line + "). Write it into the DSP anyway ? "});
            EXPECT_EQ(EepromWrites(), 0u);
        }
    }
}

// What the export writes goes back in without a question and comes out the same.
TEST_F(ProgramFileJudge, ExportDownloadExportGivesTheSameFileWithoutAQuestion)
{
    std::string program = "/* program */\r\n$V07\r\n";
    // The blocks have 1, 8, 15, 22 and 29 lines, 75 in all, with three bytes each: 225 bytes.
    // Different lengths make a block boundary that moves visible in the exported text.
    for (int block = 0; block < 5; ++block) {
        for (int line = 0; line < 1 + block * 7; ++line) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%02X, 0x%02X, 0x%02X,%s\r\n", (block * 31 + line) & 0xFF,
                          (line * 7) & 0xFF, 0xA0 + block, line == 0 ? "\t\t\t" : "");
            program += text;
        }
    }
    WriteFile(dir / "FIRST.VQ1", program);
    download.DownloadProgram(0, "FIRST.VQ1", bankCount);
    ASSERT_EQ(download.LastRunEnd(), DownloadRunEnd::Finished);

    ASSERT_EQ(exporter.DownloadSettingFile(dir / "first.ks1", SdExportType::Bank0), SdExportResult::Exported);
    const std::string exported = testsupport::ReadFileText(dir / "first.ks1");
    std::filesystem::copy_file(dir / "first.ks1", dir / "AGAIN.VQ1");
    // Wipes what the first download left, so the second export can match only if the second
    // download wrote the program again.
    Memories().FillEeprom(sim::Eeprom::Program1, 0xFF);
    download.DownloadProgram(0, "AGAIN.VQ1", bankCount);
    EXPECT_EQ(download.LastRunEnd(), DownloadRunEnd::Finished);
    ASSERT_EQ(exporter.DownloadSettingFile(dir / "again.ks1", SdExportType::Bank0), SdExportResult::Exported);
    EXPECT_EQ(testsupport::ReadFileText(dir / "again.ks1"), exported);
    EXPECT_TRUE(display.questions.empty()) << display.questions.front();
}


// Both files of a two-bank download are judged before the first write, and the check
// names the file refused and the first one unlike a program.
TEST_F(ProgramFileJudge, BothFilesOfATwoBankDownloadAreJudgedBeforeTheFirstWrite)
{
    const std::string program = "/* program */\r\n0x01, 0x02, \t\t\t\r\n0x03, 0x04, 0x05, \r\n";
    // A named object rather than a literal in the table, because the cases hold references to
    // their texts and a temporary string would be gone before the loop reads it.
    const std::string empty;
    const struct {
        const char* name;
        const std::string& main;
        const std::string& companion;
        // Written means here that the file is fit to be written; the check itself writes nothing.
        // Looking unlike a program does not change this result, it only fills unlikeName, so the
        // last case reports both a refused file and an unlike one.
        DownloadFileResult result;
        std::string failedName;
        std::string unlikeName;
    } cases[] = {
        {"both programs", program, program, DownloadFileResult::Written, "", ""},
        {"an empty companion", program, empty, DownloadFileResult::Refused, "KV20.VQ3", ""},
        {"an empty main file", empty, program, DownloadFileResult::Refused, "KV20.VQ1", ""},
        {"a README as the main file", kReadme, program, DownloadFileResult::Written, "", "KV20.VQ1"},
        {"a README as the companion", program, kReadme, DownloadFileResult::Written, "", "KV20.VQ3"},
        {"a README beside an empty companion", kReadme, empty, DownloadFileResult::Refused, "KV20.VQ3", "KV20.VQ1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "KV20.VQ1", c.main);
        WriteFile(dir / "KV20.VQ3", c.companion);
        // Only the main file is named; the check finds the companion KV20.VQ3 by itself.
        const ProgramFilesCheck check = download.CheckProgramFiles("KV20.VQ1", 0, true);
        EXPECT_EQ(check.outcome.result, c.result);
        EXPECT_EQ(check.failedName, c.failedName);
        EXPECT_EQ(check.unlikeName, c.unlikeName);
    }
    EXPECT_EQ(EepromWrites(), 0u) << "a check wrote something";

    // The download itself: a refused companion leaves the main file unwritten too.
    WriteFile(dir / "KV20.VQ1", program);
    // The main file is good and only the companion is bad, so a download that judged the files one
    // at a time would already have written the first.
    WriteFile(dir / "KV20.VQ3", empty);
    const Bytes headerBefore = Eeprom1(0, 14);
    download.DownloadProgram(0, "KV20.VQ1", bankCount);
    EXPECT_EQ(download.LastRunEnd(), DownloadRunEnd::Refused);
    EXPECT_EQ(display.messages, std::vector<std::string>{"Error:  VQ-Update file: 'KV20.VQ3' cannot be used: "
                                                         "the file holds no program data !"});
    EXPECT_EQ(EepromWrites(), 0u);
    EXPECT_EQ(Eeprom1(0, 14), headerBefore);
}

} // namespace
