// The "Firmware Update" button of the DSP tool's connect window and of the
// updater's window, against the simulated processor: the hidden gesture that
// reveals it and what switches the gesture off; then each way through the
// button (no device, No, Yes then cancel, a file flashed, a file refused, a
// silent or slow bootloader, a wrong key) with the boxes it shows, the frames that
// reach the processor, the stop sequence's closing requests included, and the
// program's exit status.
#include "HexText.h"

#include "connect/ConnectBench.h"
#include "devicelink/flows/ExitStatus.h"
#include "devicelink/flows/FirmwareUpdate.h"
#include "platform/vcl/Screenshot.h"
#include "support/FileContents.h"
#include "updater/UpdaterBench.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace flashtest;

namespace {

// Presses on the window's free area, one per letter (L, R, M).
void Gesture(vcl::TForm& form, const std::string& presses)
{
    // A letter other than R or M is pressed as the left button.
    for (char c : presses) {
        const Qt::MouseButton button = c == 'R' ? Qt::RightButton : c == 'M' ? Qt::MiddleButton : Qt::LeftButton;
        // The point must hit the form itself, since a child control there would take the press. A
        // failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(&vcl::testing::WidgetAt(form, {2, 2}), &form) << "the gesture's place is covered";
        vcl::testing::Click(form, {2, 2}, button);
    }
}

QString Q(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

const std::string kGoodHex = DataRecords(0, Pattern(100, 0x21)) + EndRecord();
const std::string kBadHex = HexRecordText(0, 0, Pattern(16, 1), false, 3) + EndRecord();

// One row of the table that RunPaths plays through. The rows are filled by position, so a new
// field belongs at the end or every row has to be adapted; trailing fields left out keep their
// defaults.
struct PathCase {
    const char* what;
    bool attached = true;
    std::function<void(sim::ProcessorConfig&)> configure;
    std::optional<int> warningAnswer;   // nothing: no warning (no device)
    // Looked at for the dialog just when the warning is answered with Yes; the content is written
    // to the file before the button is clicked.
    std::optional<std::string> hexFile; // nothing: the dialog is cancelled
    std::string failure;                // the failure box expected, if any
    // Compared as a whole string, so order and number of the frames count as well: "KPPPS" is
    // request 12, three times PC mode 0, then the baud rate.
    std::string frames;                 // opcodes reaching the processor: 'K' 12, 'P' PC mode 0, 'S' SET BAUDRATE 51
    bool flashed = false;
    devicelink::ExitStatus exit = devicelink::ExitStatus::Done;
    bool leftInBootloader = false;      // the processor still waits in its bootloader at the end
};

// badFile goes into the expected refusal text, so it must be the same path that RunPaths writes
// and hands to the file dialog. In the table, a Yes brings the closing requests PPPS, and K comes
// before them once a file has been accepted.
std::vector<PathCase> PathCases(const std::filesystem::path& badFile)
{
    // Builds a configure function for one fault. The inner lambda holds f by value because it is
    // called long after this one has returned.
    auto fault = [](sim::BootloaderFault f) { return [f](sim::ProcessorConfig& c) { c.bootloaderFault = f; }; };
    // A do-nothing function instead of an empty std::function: RunPaths calls configure without a
    // check, and calling an empty one throws.
    auto none = [](sim::ProcessorConfig&) {};
    return {
        {"no device: nothing is sent", false, none, std::nullopt, std::nullopt, "", "", false,
         devicelink::ExitStatus::NoDevice},
        {"No to the warning: nothing is sent", true, none, vcl::IDNO, std::nullopt, "", "", false,
         devicelink::ExitStatus::Cancelled},
        {"Yes, then the dialog cancelled: only the closing requests", true, none, vcl::IDYES, std::nullopt, "", "PPPS",
         false, devicelink::ExitStatus::Cancelled},
        {"Yes and a good file: flashed, then the closing requests", true, none, vcl::IDYES, kGoodHex, "", "KPPPS", true,
         devicelink::ExitStatus::Done},
        {"Yes and a bad file: refused before request 12", true, none, vcl::IDYES, kBadHex,
         devicelink::FileRefusedText(badFile, "a record with a wrong checksum (line 1)"), "PPPS", false,
         devicelink::ExitStatus::Failed},
        // The bootloader started but does not answer (silent) or answers after the
        // wait (slow): it ignores the closing requests and waits until the device is
        // switched off, and the box says so.
        {"a silent bootloader: reported, the closing requests still go out", true, fault(sim::BootloaderFault::Silent),
         vcl::IDYES, kGoodHex, std::string(devicelink::kFlashWaitsInBootloaderText), "KPPPS", false,
         devicelink::ExitStatus::Failed, true},
        {"a slow bootloader: reported, the closing requests still go out", true, fault(sim::BootloaderFault::LateReply),
         vcl::IDYES, kGoodHex, std::string(devicelink::kFlashWaitsInBootloaderText), "KPPPS", false,
         devicelink::ExitStatus::Failed, true},
        {"a wrong key: reported, the closing requests still go out", true,
         [](sim::ProcessorConfig& c) { c.bootloaderKey = {0x12, 0x34, 0x56, 0x78}; }, vcl::IDYES, kGoodHex,
         std::string(devicelink::kFlashNotErasedText), "KPPPS", false, devicelink::ExitStatus::Failed},
    };
}

// Turns the processor's frame log into one letter per frame. Request 12 is recognised by its
// opcode whatever it carries, while the two closing requests must match byte for byte; another
// mode or rate becomes '?' and fails the comparison with the table.
std::string FrameLetters(const sim::ProcessorModel& model)
{
    std::string letters;
    using Bytes = std::vector<uint8_t>;
    const Bytes pcModeOff = {0x42, 0x03, 0xFC, 0x01, 0x09, 0x00, 0x09};
    // 0x33 is the 51 of SET BAUDRATE 51.
    const Bytes slowRate = {0x42, 0x03, 0xFC, 0x01, 0x0A, 0x33, 0x3D};
    for (const sim::FrameRecord& frame : model.FrameLog())
        letters += frame.opcode() == 12 ? 'K' : frame.bytes == pcModeOff ? 'P' : frame.bytes == slowRate ? 'S' : '?';
    return letters;
}

// One program's window, as the cases need it.
struct ProgramUnderTest {
    // Takes the processor's configuration and whether a device is attached.
    std::function<void(sim::ProcessorConfig, bool)> start;
    // A function rather than a reference: the fixtures look up their window at the time of the
    // call, so a window replaced by start is still found.
    std::function<vcl::TForm&()> form;
    std::function<vcl::TButton&()> firmwareButton;
    std::function<vcl::TProgressBar&()> bar;
    // The two sessions name this differently, Ended in the connect window and Closed in the
    // updater; exitStatus bridges the same kind of difference.
    std::function<bool()> ended;
    std::function<devicelink::ExitStatus()> exitStatus;
};

// Plays the rows against one program: start it, reveal the button, queue the expected dialogs,
// click, then compare what happened. The checks follow the click directly, without advancing the
// time, so the whole flow has to finish inside the click.
void RunPaths(vcl::testing::ScriptedDialogProvider& dialogs, const std::filesystem::path& folder, ProgramUnderTest program,
              std::function<sim::ProcessorModel&()> model)
{
    // One path serves for the file written, the answer of the file dialog, the refusal text and
    // the reference image.
    const std::filesystem::path file = folder / "firmware.hex";
    for (const PathCase& c : PathCases(file)) {
        SCOPED_TRACE(c.what);
        // A fresh configuration for each row, so a bootloader fault or a foreign key does not
        // carry over to the next.
        sim::ProcessorConfig config = testsupport::ProcessorAt19200();
        c.configure(config);
        program.start(config, c.attached);
        Gesture(program.form(), "RRLR");
        ASSERT_FALSE(program.firmwareButton().isHidden()) << "the gesture did not reveal the button";
        if (c.hexFile)
            testsupport::WriteFileBytes(file, Bytes(c.hexFile->begin(), c.hexFile->end()));
        // The dialogs are queued before the click because they open while it is being handled.
        // They are queued in the order of the flow: warning, file dialog, failure box.
        if (c.warningAnswer) {
            dialogs.ExpectBox(Q(devicelink::kFirmwareWarningText), Q(devicelink::kFirmwareWarningCaption), vcl::MB_YESNO,
                              *c.warningAnswer);
        }
        if (c.warningAnswer == vcl::IDYES) {
            // An empty optional as the answer stands for a cancelled dialog.
            dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, Q(devicelink::kHexFileFilter),
                                     c.hexFile ? std::optional<QString>(QString::fromStdString(file.string())) : std::nullopt);
        }
        if (!c.failure.empty())
            dialogs.ExpectBox(QString::fromStdString(c.failure), Q(devicelink::kFlashErrorCaption), vcl::MB_OK, vcl::IDOK);
        vcl::testing::ClickButton(program.firmwareButton());
        // Finds dialogs that were expected but did not appear, such as a missing failure box.
        EXPECT_TRUE(dialogs.AllAnswered());
        if (c.warningAnswer) {
            // A step that can destroy the device: Enter takes No.
            const auto& boxes = dialogs.Boxes();
            const auto warning = std::find_if(boxes.begin(), boxes.end(), [](const vcl::testing::ShownBox& box) {
                return box.text == Q(devicelink::kFirmwareWarningText);
            });
            // ASSERT rather than EXPECT, because the next line dereferences the iterator.
            ASSERT_NE(warning, boxes.end());
            // The mask cuts the default-button bits out of the flags. In a Yes/No box the second
            // button is No.
            EXPECT_EQ(warning->flags & vcl::MB_DEFMASK, vcl::MB_DEFBUTTON2) << "the warning defaults to Yes";
        }
        EXPECT_TRUE(program.ended()) << "the program ends in every case";
        EXPECT_EQ(FrameLetters(model()), c.frames);
        // The erase count shows whether flash memory was touched: a refused file, a silent
        // bootloader or a wrong key must leave it at 0.
        EXPECT_EQ(model().ControllerBootloader().EraseCount(), c.flashed ? 1u : 0u);
        EXPECT_EQ(int(program.exitStatus()), int(c.exit));
        EXPECT_EQ(model().InBootloader(), c.leftInBootloader);
        if (c.flashed) {
            EXPECT_EQ(program.bar().Position(), 0) << "the bar goes back to 0 at the end";
            // The reference is built from the file still on disk, so the file must not be removed
            // or rewritten before this point. Comparing inside EXPECT_TRUE keeps a failure from
            // printing both images.
            EXPECT_TRUE(model().ControllerBootloader().Flash() == ReferenceImage(file));
            EXPECT_FALSE(program.firmwareButton().isEnabled()) << "disabled once the file was chosen";
        }
    }
}

class ConnectWindowFlashing : public connecttest::ConnectBench {};

TEST_F(ConnectWindowFlashing, TheGestureRevealsFirmwareUpdateInPlaceOfReadDspSetting)
{
    // "RRL" is one press short. "RLRRLR" starts wrongly but its last four presses are RRLR, so a
    // false start must not block the gesture.
    const struct {
        const char* presses;
        bool revealed;
    } cases[] = {{"RRLR", true}, {"RRL", false}, {"LLLL", false}, {"RLRRLR", true}, {"RRRR", false}};
    for (const auto& c : cases) {
        // Started again for each row, so presses from the row before do not count towards the next
        // gesture.
        Start();
        Gesture(*window, c.presses);
        // The button and the check box trade places: one must be hidden exactly when the other is
        // shown.
        EXPECT_EQ(!window->Button2->isHidden(), c.revealed) << c.presses;
        EXPECT_EQ(window->CheckBox1->isHidden(), c.revealed) << c.presses;
    }
    EXPECT_EQ(FrameCount(), 0u) << "the gesture sends nothing";
}

TEST_F(ConnectWindowFlashing, ConnectSwitchesTheGestureOff)
{
    Start();
    // Half a gesture before Connect and a full one after it: neither the presses already collected
    // nor new ones may reveal the button.
    Gesture(*window, "RR");
    PressConnect();
    Gesture(*window, "RRLR");
    EXPECT_TRUE(window->Button2->isHidden());
    // The hidden button alone would not tell a gesture that is switched off from one that has
    // merely not matched yet.
    EXPECT_EQ(window->FirmwareGestureState(), devicelink::GestureState::SwitchedOff);
}

TEST_F(ConnectWindowFlashing, EveryWayThroughTheButton)
{
    // The explicit reference return types are needed: without them the lambdas would return the
    // window and its controls by value.
    ProgramUnderTest program{
        [this](sim::ProcessorConfig config, bool attached) { Start(std::move(config), attached); },
        [this]() -> vcl::TForm& { return *window; },
        [this]() -> vcl::TButton& { return *window->Button2; },
        [this]() -> vcl::TProgressBar& { return *window->ProgressBar1; },
        [this] { return session->Ended(); },
        [this] { return session->ExitStatusOfRun(); },
    };
    RunPaths(dialogs, dir.Path(), program, [this]() -> sim::ProcessorModel& { return Model(); });
}

TEST_F(ConnectWindowFlashing, YesDisablesConnectAndSwitchesTheSaveReminderOff)
{
    Start();
    Gesture(*window, "RRLR");
    dialogs.ExpectBox(Q(devicelink::kFirmwareWarningText), Q(devicelink::kFirmwareWarningCaption), vcl::MB_YESNO, vcl::IDYES);
    // The dialog is cancelled, so the checks below show what Yes alone changes, and that
    // cancelling does not undo it.
    dialogs.ExpectFileDialog(vcl::FileDialogKind::Open, Q(devicelink::kHexFileFilter), std::nullopt);
    window->Button2->Click();
    EXPECT_FALSE(window->Button1->isEnabled());
    EXPECT_FALSE(session->SaveReminder());
    EXPECT_FALSE(window->ProgressBar1->isHidden());
    // The filter index counts from 1, so this is the first entry of the filter list.
    EXPECT_EQ(dialogs.FileDialogs().at(0).filterIndex, 1);
}

class UpdaterWindowFlashing : public updatertest::UpdaterBench {};

TEST_F(UpdaterWindowFlashing, TheGestureRevealsFirmwareUpdateInPlaceOfTheUpdateButtons)
{
    Start();
    Gesture(*window, "RRLR");
    EXPECT_FALSE(window->Button2->isHidden());
    EXPECT_TRUE(window->Button3->isHidden());
    EXPECT_TRUE(window->Button4->isHidden());
    EXPECT_FALSE(window->Timer3.Enabled()) << "Timer3 would show the update buttons again";
    // Lets time pass after the gesture, so that a timer still running would have the chance to
    // bring the buttons back.
    Advance(50);
    EXPECT_TRUE(window->Button3->isHidden());
}

TEST_F(UpdaterWindowFlashing, AnUpdateButtonSwitchesTheGestureOff)
{
    Start();
    Model().Faults().Add(sim::FaultRule{sim::FaultAction::LoseRequest, 0, 0, {10}, 1, 0, std::nullopt, std::nullopt});
    // One press short: the R that opens the second gesture would complete RRLR if the update
    // button had left the collected presses in force.
    Gesture(*window, "RRL");
    vcl::testing::ClickButton(*window->Button3);
    Gesture(*window, "RRLR");
    EXPECT_TRUE(window->Button2->isHidden());
    EXPECT_EQ(window->FirmwareGestureState(), devicelink::GestureState::SwitchedOff);
}

TEST_F(UpdaterWindowFlashing, EveryWayThroughTheButton)
{
    // The same steps as for the connect window, bound to the updater's controls and to its
    // session's own names for the end and the exit status.
    ProgramUnderTest program{
        [this](sim::ProcessorConfig config, bool attached) { Start(std::move(config), attached); },
        [this]() -> vcl::TForm& { return *window; },
        [this]() -> vcl::TButton& { return *window->Button2; },
        [this]() -> vcl::TProgressBar& { return *window->ProgressBar1; },
        [this] { return session->Closed(); },
        [this] { return session->ExitStatus(); },
    };
    RunPaths(dialogs, dir.Path(), program, [this]() -> sim::ProcessorModel& { return Model(); });
}

// A flashing setting in the environment that cannot be read is told in a box as the
// window is made (and only then), naming the variable, never its value; the built-in
// setting is used.
struct SettingCase {
    const char* key;     // VELTRONA_BOOTLOADER_KEY, or nullptr: not set
    const char* gesture; // VELTRONA_FIRMWARE_GESTURE, or nullptr: not set
    // Whether a box about the key is expected; a variable that is not set is not reported, so the
    // first row expects none.
    bool keyTold;
    bool gestureTold;
};

// "B0071DE" is one digit short of the eight in "C0FFEE12", and "not-hex!" has eight characters
// that are not all hex digits. "RRXR" holds a letter that is no mouse button, while the nine L are
// refused although each letter is valid. The last row shows that lower case is read and that a
// gesture may have three presses.
const SettingCase kSettingCases[] = {
    {nullptr, nullptr, false, false},
    {"B0071DE", nullptr, true, false},
    {"C0FFEE12", "RRXR", false, true},
    {"not-hex!", "LLLLLLLLL", true, true},
    {"c0ffee12", "mrl", false, false},
};

// Sets an environment variable for the length of a scope. At the end the variable is removed, not
// put back to an earlier value, so a setting from the calling shell is gone afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // A null value removes the variable, so a row without a setting does not pick up one from
        // the test's surroundings.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() { ::unsetenv(name_); }
    // A copy would remove the variable in its own destructor while the original still relies on
    // it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the object.
    const char* name_;
};

// Makes the window once per row of kSettingCases and checks which boxes appear, that they do not
// reveal a value, and that the built-in gesture works where no readable one is set.
void RunSettingCases(vcl::testing::ScriptedDialogProvider& dialogs, const std::function<void()>& makeWindow,
                     const std::function<vcl::TForm&()>& form, const std::function<vcl::TButton&()>& firmwareButton)
{
    for (const SettingCase& c : kSettingCases) {
        SCOPED_TRACE(std::string(c.key ? c.key : "(no key)") + " " + (c.gesture ? c.gesture : "(no gesture)"));
        // Both variables have to be in place before makeWindow, which is when the settings are
        // read, and they stay until the end of the loop body.
        const ScopedVariable key(devicelink::kBootloaderKeyVariable, c.key);
        const ScopedVariable gesture(devicelink::kFirmwareGestureVariable, c.gesture);
        // The provider's list of boxes grows from row to row, so the boxes of this row are those
        // from this index on.
        const size_t before = dialogs.Boxes().size();
        // The key's box is queued before the gesture's, so a row with both unreadable expects them
        // in that order.
        if (c.keyTold) {
            dialogs.ExpectBox(QString::fromStdString(devicelink::UnreadableBootloaderKeyText()),
                              Q(devicelink::kFlashingSettingCaption), vcl::MB_OK, vcl::IDOK);
        }
        if (c.gestureTold) {
            dialogs.ExpectBox(QString::fromStdString(devicelink::UnreadableFirmwareGestureText()),
                              Q(devicelink::kFlashingSettingCaption), vcl::MB_OK, vcl::IDOK);
        }
        makeWindow();
        EXPECT_TRUE(dialogs.AllAnswered());
        for (size_t i = before; i < dialogs.Boxes().size(); ++i) {
            // Both values are looked for in every new box, so a box about the key must not show
            // the gesture either.
            for (const char* value : {c.key, c.gesture}) {
                if (value) {
                    EXPECT_FALSE(dialogs.Boxes()[i].text.contains(QString::fromLatin1(value))) << "the value is shown";
                }
            }
        }
        // Nothing more later; without a readable gesture the built-in one reveals the button.
        Gesture(form(), "RRLR");
        // With "mrl" in force RRLR is not the configured gesture, so nothing is expected of the
        // button in that row.
        if (!c.gesture || c.gestureTold) {
            EXPECT_FALSE(firmwareButton().isHidden()) << "the built-in gesture";
        }
        // Counted after the presses, so a box that comes late is noticed too. The flags add 0 or 1
        // each: with both settings unreadable the list must have grown by exactly 2.
        EXPECT_EQ(dialogs.Boxes().size(), before + size_t(c.keyTold) + size_t(c.gestureTold));
    }
}

TEST_F(ConnectWindowFlashing, AnUnreadableSettingIsToldInABoxOnce)
{
    RunSettingCases(dialogs, [this] { Start(); }, [this]() -> vcl::TForm& { return *window; },
                    [this]() -> vcl::TButton& { return *window->Button2; });
}

TEST_F(UpdaterWindowFlashing, AnUnreadableSettingIsToldInABoxOnce)
{
    RunSettingCases(dialogs, [this] { Start(); }, [this]() -> vcl::TForm& { return *window; },
                    [this]() -> vcl::TButton& { return *window->Button2; });
}

// Pictures of both windows with "Firmware Update" revealed and of the bar while
// flashing, for a person to look at. Written when FLASH_SCREENSHOT_DIR names a
// folder (tests/flash/screenshots.sh sets it).
TEST_F(ConnectWindowFlashing, Screenshots)
{
    const char* out = std::getenv("FLASH_SCREENSHOT_DIR");
    // GTEST_SKIP returns from the test, so without the variable no window is started and no file
    // is written.
    if (!out)
        GTEST_SKIP() << "FLASH_SCREENSHOT_DIR not set";
    const std::filesystem::path folder(out);
    Start();
    Gesture(*window, "RRLR");
    // Handles the pending events first, so that the picture shows the window after the gesture has
    // changed it.
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "flash-1-connect-window.png").string())));
    window->ProgressBar1->Show();
    // No flashing runs here: the bar is placed by hand at 0x2000 = 8192, and the buttons are
    // disabled to give the look of a run in progress.
    window->ProgressBar1->SetPosition(0x2000);
    window->Button1->SetEnabled(false);
    window->Button2->SetEnabled(false);
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "flash-2-connect-window-flashing.png").string())));
}

TEST_F(UpdaterWindowFlashing, Screenshots)
{
    const char* out = std::getenv("FLASH_SCREENSHOT_DIR");
    if (!out)
        GTEST_SKIP() << "FLASH_SCREENSHOT_DIR not set";
    const std::filesystem::path folder(out);
    Start();
    Gesture(*window, "RRLR");
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "flash-3-updater-window.png").string())));
    window->ProgressBar1->Show();
    window->ProgressBar1->SetPosition(0x2000);
    // Button3 and Button4 are already hidden by the gesture, so just the firmware button has to be
    // disabled for this picture.
    window->Button2->SetEnabled(false);
    app->ProcessMessages();
    EXPECT_TRUE(vcl::SaveWidgetPng(*window, QString::fromStdString((folder / "flash-4-updater-window-flashing.png").string())));
}

} // namespace
