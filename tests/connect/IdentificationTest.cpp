// The identification: the identity's fields, the model table, the demo models and
// the firmware check's paths (wrong format, missing description).
#include "ConnectBench.h"

#include "devicelink/core/DeviceIdentity.h"
#include "devicelink/core/DeviceModelTable.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

using namespace connecttest;
using devicelink::ModelValues;

namespace {

// One name for the table and the values expected afterwards; rangeLimit and firmwareFile come out
// the same whatever was there before, while levelOffset and bankCount may be the old ones.
struct ModelCase {
    const char* name;
    const char* firmwareFile;
    int rangeLimit;
    int levelOffset;
    int bankCount;
};

// Rows apply to the first nine characters, exactly; "—" cells keep what the values held
// (here an earlier identification's 10 and 2).
TEST(DeviceModelTable, RowsByTheFirstNineNameCharacters)
{
    // The last five names match no row, yet they still expect 499 and an empty file name: the
    // table resets these two even without a match. Only the level offset and the bank count can
    // stay as they were.
    const ModelCase cases[] = {
        {"KV20     ", "KV20.VQ1", 499, 10, 2},
        {"KV20  123", "KV20.VQ1", 499, 10, 2},
        {"KV20  123 tail!", "KV20.VQ1", 499, 10, 2},
        {"ORVEL    ", "ORVL.VQ1", 749, 10, 2},
        {"TARN-DSP ", "TARN.VQ1", 749, 10, 2},
        {"LUMIK    ", "LUMK.VQ1", 749, 9, 2},
        {"KV22     ", "KV22.VQ1", 499, 9, 1},
        {"KV62     ", "KV62.VQ1", 449, 9, 1},
        {"CORVA    ", "CORVA.VQ1", 749, 9, 1},
        {"PELTA-DSP", "PELTA.VQ1", 749, 9, 1},
        {"kv20     ", "", 499, 10, 2},  // case-sensitive
        {"KV20", "", 499, 10, 2},       // short: no row
        {"LUMIK", "", 499, 10, 2},
        {"XYZ      ", "", 499, 10, 2},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects 123 or "OLD.VQ1", so a range or file name left over from before shows up
        // as a failure. 10 and 2 are the held values that must survive where a row does not set
        // them.
        ModelValues values;
        values.rangeLimit = 123;
        values.levelOffset = 10;
        values.bankCount = 2;
        values.firmwareFileName = "OLD.VQ1";
        devicelink::ApplyDeviceModelTable(c.name, values);
        EXPECT_EQ(values.firmwareFileName, c.firmwareFile);
        EXPECT_EQ(values.rangeLimit, c.rangeLimit);
        EXPECT_EQ(values.levelOffset, c.levelOffset);
        EXPECT_EQ(values.bankCount, c.bankCount);
    }
}

// Stores two answers in the same identity, to show both where each field lies and what a second
// answer replaces or leaves alone.
TEST(DeviceIdentity, FieldsAtTheirOffsets)
{
    // Bytes 1 to 4 hold the two bank bases, byte 5 the state, bytes 6 to 13 the firmware id, bytes
    // 142 to 150 the name, and the name's tail starts at 151.
    std::vector<uint8_t> answer(174, 0);
    answer[0] = 8;
    answer[1] = 0x12, answer[2] = 0x34, answer[3] = 0xAB, answer[4] = 0xCD;
    answer[5] = 1;
    // The length 9 has to be given: without it the string would end at the first zero byte. The
    // name must come back with its zero bytes and the Z after them.
    const std::string id = "H6V2.01 ", name = std::string("KV62  \0\0Z", 9) + "TAIL-77";
    std::copy(id.begin(), id.end(), answer.begin() + 6);
    std::copy(name.begin(), name.end(), answer.begin() + 142);
    devicelink::DeviceIdentity identity;
    identity.Store(answer);
    // Bases are read high byte first: 0x12, 0x34 gives 0x1234. The answer carries two of them, and
    // index 2 reads as 0.
    EXPECT_EQ(identity.BankBase(0), 0x1234);
    EXPECT_EQ(identity.BankBase(1), 0xABCD);
    EXPECT_EQ(identity.BankBase(2), 0);
    EXPECT_EQ(identity.StateByte(), 1);
    EXPECT_EQ(identity.FirmwareId(), id);
    EXPECT_EQ(identity.DeviceName(), std::string("KV62  \0\0Z", 9));
    EXPECT_EQ(identity.DeviceNameTail(), "TAIL-77");

    // State 0: the firmware id is not taken; the rest is replaced.
    answer[5] = 0;
    // If state 0 let the id through, FirmwareId would now read as eight X's instead of the first
    // answer's "H6V2.01 ". The new base 0x0010 proves that the second answer was stored at all.
    std::fill(answer.begin() + 6, answer.begin() + 14, 'X');
    answer[1] = 0x00, answer[2] = 0x10;
    identity.Store(answer);
    EXPECT_EQ(identity.FirmwareId(), id);
    EXPECT_EQ(identity.BankBase(0), 0x0010);
    // Clearing touches the bases alone; the firmware id kept from the first answer has to outlast
    // it.
    identity.ClearBankBases();
    EXPECT_EQ(identity.BankBase(0), 0);
    EXPECT_EQ(identity.BankBase(1), 0);
    EXPECT_EQ(identity.FirmwareId(), id);
}

class Identification : public ConnectBench {};

// Runs the whole handshake, so the values come from the table as the session applies it to the
// name the processor reports.
TEST_F(Identification, TheModelRowOfTheProcessorsName)
{
    // model picks the simulated identity, with its firmware id; name then replaces only the device
    // name. The two can disagree, as in the NOBODY case.
    struct Case {
        const char* model;
        const char* name;
        const char* firmwareFile;
        int range, offset, banks;
    };
    // A fresh session holds offset 0 and one bank. The KV20 row leaves both alone, so 0 and 1
    // remain here where the table test above kept 10 and 2; the LUMIK row sets 9 and 2 itself.
    const Case cases[] = {
        {"KV20", "KV20  123", "KV20.VQ1", 499, 0, 1},
        {"LUMIK", "LUMIK    ", "LUMK.VQ1", 749, 9, 2},
        {"KV20", "NOBODY   ", "", 499, 0, 1}, // no row, but the description is still loaded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ProcessorConfig config = ProcessorAt19200();
        // The identity goes in first, because assigning it replaces the name as well.
        config.identity = *sim::IdentityForModel(c.model);
        config.identity.SetDeviceName(c.name);
        // Each case needs its own session: NOBODY expects 0 and 1 right after LUMIK left 9 and 2.
        Start(config);
        PressConnect();
        ASSERT_EQ(TicksUntilHandOver(), 1);
        EXPECT_EQ(session->GetDeviceName(), c.name);
        EXPECT_EQ(session->GetFirmwareFileName(), c.firmwareFile);
        EXPECT_EQ(session->GetDeviceRangeLimit(), c.range);
        EXPECT_EQ(session->GetLevelOffset(), c.offset);
        EXPECT_EQ(session->GetDspBankCount(), c.banks);
        // The letter follows the firmware id, not the name, which is why NOBODY still gets the
        // description of a KV20.
        EXPECT_EQ(session->GetModelLetter(), config.identity.firmwareId[0]);
    }
}

TEST_F(Identification, DemoModeLoadsTheChosenModelAndHandsOverOnTheFirstTick)
{
    Start(ProcessorAt19200(), /*attached=*/false);
    dialogs.ExpectBox(Q(devicelink::kNoDeviceDemoQuestion), "", vcl::MB_YESNO, vcl::IDYES);
    // A second press while the list waits does nothing.
    QTimer::singleShot(0, [this] { window->Button1->Click(); });
    // The index counts from 0: KV20, ORVEL, TARN, LUMIK, KV22, then KV62 at 5.
    ChooseDemoModelSoon(5); // "KV62 DSP Demo"
    PressConnect();
    EXPECT_TRUE(window->DemoModelChosen());
    EXPECT_EQ(window->ComboBox1->Text(), "KV62 DSP Demo");
    EXPECT_TRUE(session->Link().IsOfflineMode());
    EXPECT_EQ(session->GetModelLetter(), 'H');
    EXPECT_EQ(session->GetDeviceRangeLimit(), 449);
    EXPECT_EQ(session->GetFirmwareFileName(), "KV62.VQ1");
    // The table row for "KV62     " would give 9; on the demo path the offset stays at the
    // session's initial 0.
    EXPECT_EQ(session->GetLevelOffset(), 0);
    EXPECT_EQ(session->GetDspBankCount(), 1);
    EXPECT_FALSE(window->Button1->Enabled());
    // The expected count is read from H6.ZEL itself, so the check holds for whatever that file
    // contains and shows that this description is the one loaded.
    EXPECT_EQ(session->Description().GetChannelCount(), [&] {
        settingmodel::DeviceDescription h6;
        h6.Load(dir / "H6.ZEL");
        return h6.GetChannelCount();
    }());
    // 200 ms is Timer1's first interval after Connect. With no processor to probe, that one tick
    // is enough.
    Advance(200);
    EXPECT_TRUE(session->HandedOver());
    EXPECT_TRUE(dialogs.AllAnswered());
}

// Typing ends the wait for a choice, but no model is taken: the range stays at 499, the file name
// and the letter stay empty, and the hand-over still comes.
TEST_F(Identification, DemoTextTypedIntoTheListChoosesNothing)
{
    Start(ProcessorAt19200(), false);
    dialogs.ExpectBox(Q(devicelink::kNoDeviceDemoQuestion), "", vcl::MB_YESNO, vcl::IDYES);
    QTimer::singleShot(0, [this] {
        window->ComboBox1->SetText("KV99 Demo");
        // Qt emits textEdited only for edits by the user, not for text set by the program, so the
        // test has to emit it.
        emit window->ComboBox1->lineEdit()->textEdited("KV99 Demo");
    });
    PressConnect();
    EXPECT_EQ(session->GetDeviceRangeLimit(), 499);
    EXPECT_EQ(session->GetFirmwareFileName(), "");
    EXPECT_EQ(session->GetModelLetter(), '\0');
    Advance(200);
    EXPECT_TRUE(session->HandedOver());
}

// The parameter is the answer given to the update question. WithParamInterface is used because
// ConnectBench already brings the gtest Test base, and TestWithParam would add a second one.
class DemoWithoutDescription : public ConnectBench, public ::testing::WithParamInterface<int> {};

// Offline nothing can be downloaded: OK runs on with no description, Cancel ends.
TEST_P(DemoWithoutDescription, AsksForTheUpdate)
{
    const int answer = GetParam();
    // H6.ZEL is the description that demo model 5 loads, so it has to be gone before Connect.
    fs::remove(dir / "H6.ZEL");
    Start(ProcessorAt19200(), false);
    int downloads = 0;
    session->Hooks().DownloadProgram = [&](int, const std::string&) { ++downloads; };
    dialogs.ExpectBox(Q(devicelink::kNoDeviceDemoQuestion), "", vcl::MB_YESNO, vcl::IDYES);
    dialogs.ExpectBox(Q(devicelink::kUpdateQuestion), "Info", vcl::MB_OKCANCEL, answer);
    ChooseDemoModelSoon(5);
    PressConnect();
    if (answer == vcl::IDCANCEL) {
        EXPECT_TRUE(app->Terminated());
        EXPECT_FALSE(window->Timer1.Running());
    } else {
        EXPECT_FALSE(app->Terminated());
        // The file name comes with the chosen model, but the letter needs a loaded description and
        // so stays '\0'.
        EXPECT_EQ(session->GetFirmwareFileName(), "KV62.VQ1");
        EXPECT_EQ(session->GetModelLetter(), '\0');
        Advance(200);
        EXPECT_TRUE(session->HandedOver());
    }
    // OK calls the download hook once even offline; unlike the same answer with a processor
    // attached, it does not end the program.
    EXPECT_EQ(downloads, answer == vcl::IDOK ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, DemoWithoutDescription, ::testing::Values(vcl::IDOK, vcl::IDCANCEL));

// The program ends inside Connect, before the timer is started, so there is no tick to wait for
// and the transfer thread is not running.
TEST_F(Identification, NoToTheDemoQuestionEndsWithoutAnyRequest)
{
    Start(ProcessorAt19200(), false);
    dialogs.ExpectBox(Q(devicelink::kNoDeviceDemoQuestion), "", vcl::MB_YESNO, vcl::IDNO);
    PressConnect();
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(session->Ended());
    EXPECT_FALSE(window->Timer1.Running());
    EXPECT_EQ(FrameCount(), 0u);
    EXPECT_FALSE(session->Transfer().IsTransferThreadRunning());
    // "Debug.txt" was created at Connect and has no request in it.
    EXPECT_TRUE(fs::exists(dir / "Debug.txt"));
    EXPECT_EQ(fs::file_size(dir / "Debug.txt"), 0u);
}

// A description file shorter than its form is taken as an overlay on the fields
// before it, and "Debug.txt" names it with the bytes it held: on the handshake's
// firmware check and on the demo path alike. A whole file is not mentioned.
TEST_F(Identification, AShortDescriptionFileIsNotedInTheDebugLog)
{
    struct Case {
        const char* name;
        const char* file;
        bool attached;  // false: the demo path, model 5 ("KV62 DSP Demo", H6.ZEL)
        std::uintmax_t bytes;
        const char* noted;  // empty: nothing noted
    };
    // 2864 bytes is a whole description. A short one still counts as loaded, so the model letter
    // is expected in all four rows.
    const Case cases[] = {
        {"handshake, short file", "A6.ZEL", true, 1000, "A6.ZEL holds only 1000 of 2864 bytes"},
        {"demo, short file", "H6.ZEL", false, 1500, "H6.ZEL holds only 1500 of 2864 bytes"},
        {"handshake, whole file", "A6.ZEL", true, 2864, ""},
        {"demo, whole file", "H6.ZEL", false, 2864, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied afresh for each row, since an earlier row cut the same file short. Resizing 1000
        // bytes back to 2864 would only append zeros, not restore the contents.
        fs::copy_file(fs::path(VELTRONA_BINARY_DIR) / "data" / c.file, dir / c.file,
                      fs::copy_options::overwrite_existing);
        fs::resize_file(dir / c.file, c.bytes);
        Start(ProcessorAt19200(), c.attached);
        if (!c.attached) {
            dialogs.ExpectBox(Q(devicelink::kNoDeviceDemoQuestion), "", vcl::MB_YESNO, vcl::IDYES);
            ChooseDemoModelSoon(5);
        }
        PressConnect();
        // The handshake checks the description on this first tick; the demo path has already
        // loaded it during Connect.
        Advance(200);
        EXPECT_EQ(session->GetModelLetter(), c.file[0]);
        std::ifstream in(dir / "Debug.txt", std::ios::binary);
        const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The whole-file rows look for the bare file name, so they also rely on "Debug.txt"
        // starting anew at Connect: otherwise the note from the short A6.ZEL would still be found
        // in the third row.
        if (*c.noted)
            EXPECT_TRUE(log.find(c.noted) != std::string::npos) << "Debug.txt does not say \"" << c.noted << "\"";
        else
            EXPECT_TRUE(log.find(c.file) == std::string::npos) << "Debug.txt mentions a whole description file";
    }
}

TEST_F(Identification, WrongDescriptionFormatEndsTheProgram)
{
    // The file has its full 2864 bytes, so it is the contents that are refused and not the length.
    // The temporary stream closes at the end of the statement, before the session can read the
    // file.
    std::ofstream(dir / "A6.ZEL", std::ios::binary | std::ios::trunc) << std::string(2864, '\x11');
    Start();
    dialogs.ExpectBox(Q(devicelink::kZelFormatWrongText), "Info", vcl::MB_OK, vcl::IDOK);
    PressConnect();
    Advance(200);
    EXPECT_TRUE(app->Terminated());
    EXPECT_FALSE(session->HandedOver());
    // PC mode off three times by the handshake and three times by the stop sequence,
    // then the 19200 code for the 250000 variant; no save question.
    EXPECT_EQ(FramesOf(9, 0), 6u);
    // 51 is 0x33, the baud code that the 250000 variant takes for 19200; the simulated processor
    // then reports its rate as 19231.
    EXPECT_EQ(FramesOf(10, 51), 1u);
    EXPECT_EQ(Model().Rate(), 19231u);
    EXPECT_FALSE(window->Timer1.Running());
}

// Cancel closes the device within the tick, which leaves three PC mode frames here against six
// where the handshake sends its own as well.
TEST_F(Identification, MissingDescriptionCancelEndsWithoutDownloadAndNothingAfterTheStop)
{
    fs::remove(dir / "A6.ZEL");
    Start();
    int downloads = 0;
    session->Hooks().DownloadProgram = [&](int, const std::string&) { ++downloads; };
    dialogs.ExpectBox(Q(devicelink::kUpdateQuestion), "Info", vcl::MB_OKCANCEL, vcl::IDCANCEL);
    PressConnect();
    Advance(200);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(downloads, 0);
    // The stop sequence's three PC MODE 0 only: the handshake sends nothing to the closed device.
    EXPECT_EQ(FramesOf(9, 0), 3u);
    EXPECT_EQ(FramesOf(10, 51), 1u);
    EXPECT_EQ(FramesOf(11), 0u);
}

TEST_F(Identification, MissingDescriptionOkDownloadsTheModelsProgramThenEnds)
{
    fs::remove(dir / "A6.ZEL");
    sim::ProcessorConfig config = ProcessorAt19200();
    config.identity.SetDeviceName("KV20");
    Start(config);
    std::vector<std::pair<int, std::string>> downloads;
    int attemptLimitDuringDownload = -1;
    session->Hooks().DownloadProgram = [&](int offset, const std::string& file) {
        downloads.emplace_back(offset, file);
        // The limit is read inside the hook because it holds for the download only; the -1 set
        // before would show that the hook never ran.
        attemptLimitDuringDownload = session->Link().AttemptLimit();
    };
    dialogs.ExpectBox(Q(devicelink::kUpdateQuestion), "Info", vcl::MB_OKCANCEL, vcl::IDOK);
    PressConnect();
    Advance(200);
    EXPECT_TRUE(app->Terminated());
    ASSERT_EQ(downloads.size(), 1u);
    // The file is the one from the row of the reported name, passed with offset 0.
    EXPECT_EQ(downloads[0], (std::pair<int, std::string>{0, "KV20.VQ1"}));
    EXPECT_EQ(attemptLimitDuringDownload, 5);
    EXPECT_EQ(FramesOf(11), 0u); // the state byte was 1, not 0
    EXPECT_EQ(FramesOf(9, 0), 6u);
}

// DownloadProgram is not replaced here, so the session's own download runs and reports the missing
// file. The name is taken even in state 0, which is how KV20.VQ1 gets into that message.
TEST_F(Identification, StateZeroTakesNoFirmwareIdAndFindsNoDescription)
{
    sim::ProcessorConfig config = ProcessorAt19200();
    config.stateScript = {0};
    Start(config);
    dialogs.ExpectBox(Q(devicelink::kUpdateQuestion), "Info", vcl::MB_OKCANCEL, vcl::IDOK);
    dialogs.ExpectBox(" VQ-Update file: 'KV20.VQ1' not found !", "Error", vcl::MB_OK, vcl::IDOK);
    PressConnect();
    Advance(200);
    // Nothing was stored before, so the skipped id is still eight zero bytes. It leads to no
    // description, although A6.ZEL is in the folder.
    EXPECT_EQ(session->Identity().FirmwareId(), std::string(8, '\0'));
    EXPECT_EQ(FramesOf(13), 1u); // the download run ends with request 13, also without a file
    EXPECT_EQ(FramesOf(11), 0u); // state 0, but a missing file leaves no program to start
    EXPECT_TRUE(app->Terminated());
}

} // namespace
