// File names outside ASCII in every box that shows one, in the DSP tool's connect
// window and in the updater's window: the names come from the file dialogs as UTF-8
// and must read in the box as the user chose them (not "JÃ¶rg" for "Jörg").
#include "HexText.h"

#include "connect/ConnectBench.h"
#include "devicelink/flows/FirmwareUpdate.h"
#include "platform/vcl/Rtl.h"
#include "support/FileContents.h"
#include "support/ProgramFileText.h"
#include "updater/UpdaterBench.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

using namespace flashtest;

namespace {

// Folder names with each of ä, ö, ü, ß, é and a CJK name.
const char* const kNames[] = {"Jörg", "Ärger", "Übung", "Straße", "Café", "音響設定"};

// Answers every box (Yes to the firmware warning, OK or No elsewhere) and every file
// dialog with the path of the row, and keeps what the boxes said.
class BoxRecorder final : public vcl::DialogProvider {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        boxes.push_back(caption + QStringLiteral("|") + text);
        if (text == vcl::QStringOf(devicelink::kFirmwareWarningText))
            return vcl::IDYES;
        return (flags & 0xF) == vcl::MB_OK ? vcl::IDOK : vcl::IDNO;
    }
    bool ExecuteFileDialog(vcl::FileDialogRequest& request) override
    {
        request.fileName = vcl::QStringOf(path);
        return true;
    }
    std::string path; // UTF-8, as the program keeps it
    std::vector<QString> boxes;
};

// The box that names the file: one, whose text holds the name as the user reads it.
void ExpectTheNameRead(const BoxRecorder& recorder, const std::filesystem::path& file)
{
    const QString shown = QString::fromUtf8(file.filename().string().c_str());
    int naming = 0;
    for (const QString& box : recorder.boxes)
        naming += box.contains(shown) ? 1 : 0;
    EXPECT_EQ(naming, 1) << "boxes: " << [&] {
        QString all;
        for (const QString& box : recorder.boxes)
            all += box + QStringLiteral("\n");
        return all.toStdString();
    }();
}

void Gesture(vcl::TForm& form)
{
    for (char c : std::string("RRLR"))
        vcl::testing::Click(form, {2, 2}, c == 'R' ? Qt::RightButton : Qt::LeftButton);
}

const std::string kBadHex = HexRecordText(0, 0, Pattern(16, 1), false, 3) + EndRecord();

class ConnectWindowFileNames : public connecttest::ConnectBench {};

TEST_F(ConnectWindowFileNames, EveryBoxShowsTheNameAsChosen)
{
    const struct {
        const char* box;
        const char* extension; // of the file the box names, which is called like its folder
        std::function<void(const std::filesystem::path&)> run;
    } rows[] = {
        {"the SD-card file cannot be written", ".ks1",
         [this](const std::filesystem::path& folder) {
             PressConnect();
             ASSERT_GT(TicksUntilHandOver(), 0);
             session->SdExport().ExportSdCardFiles(folder / "missing" / (folder.filename().string() + ".ks1"), 1);
         }},
        {"the hex file is refused", ".hex",
         [this](const std::filesystem::path& folder) {
             testsupport::WriteFileBytes(folder / (folder.filename().string() + ".hex"),
                                         Bytes(kBadHex.begin(), kBadHex.end()));
             Gesture(*window);
             window->Button2->Click();
         }},
    };
    for (const auto& row : rows) {
        for (const char* name : kNames) {
            SCOPED_TRACE(std::string(row.box) + ", " + name);
            Start();
            const std::filesystem::path folder = dir.Path() / name;
            std::filesystem::create_directories(folder);
            BoxRecorder recorder;
            recorder.path = (folder / (std::string(name) + ".hex")).string();
            app->SetDialogProvider(&recorder);
            row.run(folder);
            ExpectTheNameRead(recorder, folder / (std::string(name) + row.extension));
            app->SetDialogProvider(&dialogs);
        }
    }
}

class UpdaterWindowFileNames : public updatertest::UpdaterBench {};

TEST_F(UpdaterWindowFileNames, EveryBoxShowsTheNameAsChosen)
{
    const struct {
        const char* box;
        const char* extension; // of the file chosen in the dialog, called like its folder
        const char* content; // nothing: the file does not exist
        bool writesLost;
        bool flashing;
    } rows[] = {
        {"the file is missing", ".vq1", nullptr, false, false},
        {"the file is unusable", ".vq1", "", false, false},
        {"the processor did not take the program", ".vq1", "program", true, false},
        {"the hex file is refused", ".hex", "bad hex", false, true},
    };
    for (const auto& row : rows) {
        for (const char* name : kNames) {
            SCOPED_TRACE(std::string(row.box) + ", " + name);
            Start();
            const std::filesystem::path folder = dir.Path() / name;
            std::filesystem::create_directories(folder);
            const std::filesystem::path file = folder / (std::string(name) + row.extension);
            if (row.content) {
                const std::string text = std::string(row.content) == "program" ? testsupport::ProgramText(Pattern(300, 5))
                                         : std::string(row.content) == "bad hex" ? kBadHex
                                                                                 : std::string(row.content);
                updatertest::WriteFile(file, text);
            }
            if (row.writesLost) {
                sim::FaultRule rule;
                rule.action = sim::FaultAction::LoseAnswer;
                rule.opcodes = {5};
                rule.count = 0;
                Model().Faults().Add(rule);
            }
            BoxRecorder recorder;
            recorder.path = file.string();
            app->SetDialogProvider(&recorder);
            if (row.flashing) {
                Gesture(*window);
                window->Button2->Click();
            } else {
                vcl::testing::ClickButton(*window->Button3);
                TicksUntilClosed();
            }
            ExpectTheNameRead(recorder, file);
            app->SetDialogProvider(&dialogs);
        }
    }
}

} // namespace
