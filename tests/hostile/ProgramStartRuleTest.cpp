// Request 11 after a program download, in both programs from one table: only a
// download that finished on a processor that has not started a program (state byte 0)
// is followed by it; a failed, refused or cancelled one never is. The program then
// ends with the same exit status in both: 0 only after a finished download.
#include "../connect/ConnectBench.h"
#include "../updater/UpdaterBench.h"

#include "devicelink/flows/ExitStatus.h"
#include "devicelink/flows/ProgramDownload.h"

#include <gtest/gtest.h>

namespace {

// Runs one table of download endings through two fixtures, one for the DSP tool and one for the
// updater, so both programs are held to the same numbers. For each case the test puts a file in
// place that leads to the wanted ending, starts a processor in state 0, queues the dialogs that
// ending brings up, and sets the run going. Afterwards it compares the requests sent and the exit
// status with the table. A new ending needs a row, a file and the expected dialogs in both tests.
enum class End { Finished, Failed, Refused, Cancelled };

struct StartCase {
    const char* name;
    End end;
    size_t request11; // in both programs
    devicelink::ExitStatus status;
};

const StartCase kStartCases[] = {
    {"finished", End::Finished, 1, devicelink::ExitStatus::Done},
    {"failed: the file is missing", End::Failed, 0, devicelink::ExitStatus::Failed},
    {"refused: a file without program data", End::Refused, 0, devicelink::ExitStatus::Failed},
    {"cancelled: No to a file that does not look like a program", End::Cancelled, 0, devicelink::ExitStatus::Cancelled},
};

// The file of the case under `name` in `folder` (none when it is missing).
void PutProgramFile(End end, const std::filesystem::path& folder, const std::string& name)
{
    switch (end) {
    case End::Finished: updatertest::WriteFile(folder / name, updatertest::ProgramText(updatertest::Pattern(100, 1))); break;
    // Writes nothing and removes nothing: the caller has to delete the file of the case before, or
    // the download would find it.
    case End::Failed: break;
    // Only a comment, so there is no byte to read and the file is refused without a question.
    case End::Refused: updatertest::WriteFile(folder / name, "/* nothing */\r\n"); break;
    case End::Cancelled: updatertest::WriteFile(folder / name, "Read me first\r\nAddress 0x3800\r\n"); break;
    }
}

// Has to match the first line of the text that PutProgramFile writes for Cancelled, since both
// tests build the expected question from it.
const std::string kUnlikeLine = "line 1: Read me first";

class DspToolStart : public connecttest::ConnectBench {};

TEST_F(DspToolStart, Request11FollowsOnlyAFinishedDownload)
{
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.Path() / "A6.ZEL");
        // The Failed case follows the Finished one and relies on the file being absent. Removing a
        // file that does not exist is no error here.
        std::filesystem::remove(dir.Path() / "KV20.VQ1");
        PutProgramFile(c.end, dir.Path(), "KV20.VQ1");
        sim::ProcessorConfig config = connecttest::ProcessorAt19200();
        // The same state in every case, so the ending of the download is the only thing that can
        // decide about request 11.
        config.stateScript = {0};
        Start(config);
        // Every case first agrees to the update; the box that depends on the ending comes second.
        dialogs.ExpectBox(connecttest::Q(devicelink::kUpdateQuestion), "Info", vcl::MB_OKCANCEL, vcl::IDOK);
        switch (c.end) {
        case End::Finished:
            dialogs.ExpectBox(connecttest::Q(devicelink::kProgrammingFinishedText), "Info", vcl::MB_OK, vcl::IDOK);
            break;
        case End::Failed:
            dialogs.ExpectBox(" VQ-Update file: 'KV20.VQ1' not found !", "Error", vcl::MB_OK, vcl::IDOK);
            break;
        case End::Refused:
            dialogs.ExpectBox(" VQ-Update file: 'KV20.VQ1' cannot be used: the file holds no program data !", "Error",
                              vcl::MB_OK, vcl::IDOK);
            break;
        case End::Cancelled:
            dialogs.ExpectBox(QString::fromStdString(devicelink::UnlikeProgramQuestion("KV20.VQ1", kUnlikeLine)),
                              "Warning", vcl::MB_YESNO, vcl::IDNO);
            break;
        }
        PressConnect();
        Advance(200);
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_EQ(FramesOf(13), 1u) << "the download run ends with request 13";
        EXPECT_EQ(FramesOf(11, 1), c.request11);
        // Together with the count above, this shows that no request 11 of another form went out.
        EXPECT_EQ(FramesOf(11), c.request11);
        EXPECT_TRUE(app->Terminated());
        EXPECT_EQ(int(session->ExitStatusOfRun()), int(c.status)) << "the DSP tool's exit status";
    }
}

class UpdaterStart : public updatertest::UpdaterBench {};

TEST_F(UpdaterStart, Request11FollowsOnlyAFinishedDownload)
{
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.name);
        // The updater's messages carry the full path of the chosen file, whereas the DSP tool's
        // name only KV20.VQ1.
        const std::filesystem::path file = dir.Path() / "x.vq1";
        std::filesystem::remove(file);
        PutProgramFile(c.end, dir.Path(), "x.vq1");
        sim::ProcessorConfig config = testsupport::ProcessorAt19200();
        config.stateScript = {0};
        Start(config);
        // The file is chosen by its path even when it is missing, so the Failed case gets past the
        // choice and fails in the download.
        ExpectFileChosen(0, file.string());
        switch (c.end) {
        case End::Finished: ExpectFinished(); break;
        case End::Failed:
            ExpectBox(std::string(devicelink::kUpdateFileMissingPrefix) + file.string() +
                          std::string(devicelink::kUpdateFileMissingSuffix),
                      updater::kErrorCaption);
            break;
        case End::Refused:
            ExpectBox(std::string(updater::kUnusableFilePrefix) + file.string() + std::string(updater::kUnusableFileMiddle) +
                          "the file holds no program data" + std::string(updater::kUnusableFileSuffix),
                      updater::kErrorCaption);
            break;
        case End::Cancelled:
            dialogs.ExpectBox(QString::fromStdString(devicelink::UnlikeProgramQuestion(file.string(), kUnlikeLine)),
                              "Warning", vcl::MB_YESNO, vcl::IDNO);
            break;
        }
        vcl::testing::ClickButton(*window->Button3);
        // The comparisons below need the finished run: the exit status and the count of requests
        // are read only after the session has closed.
        TicksUntilClosed();
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_TRUE(session->Closed());
        EXPECT_EQ(FramesOf(11, 1), c.request11);
        EXPECT_EQ(FramesOf(11), c.request11);
        // Checked for No alone, where the file held bytes that could have been written.
        if (c.end == End::Cancelled) {
            EXPECT_EQ(Model().FramesWithOpcode(5).size(), 0u) << "No wrote to the program EEPROM";
        }
        EXPECT_EQ(int(session->ExitStatus()), int(c.status)) << "the updater's exit status";
    }
}

} // namespace
