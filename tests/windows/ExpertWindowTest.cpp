// The expert window: the three detector envelopes from the typed fields, sent to the DSP
// ("Send") or programmed into the EEPROM in store mode ("Program"), against the
// simulator; a field that holds no whole number stops the command with the conversion
// error and the program goes on.
#include "WindowsTestFixture.h"

#include "platform/vcl/Dialogs.h"

namespace {

using windowstest::Describe;
using windowstest::ReceivedWrite;

// The words of envelope 0, 1 and 2 with the fields' design values.
const std::vector<std::array<int32_t, 3>> kDefaultEnvelopeWords = {{494, 96000, 14}, {494, 96000, 18}, {659, 28800, 29}};

// In store mode each word goes to the EEPROM, four bytes per DSP word, in the same order.
void ExpectProgrammed(const std::vector<ReceivedWrite>& sent, const std::vector<ReceivedWrite>& dspWrites)
{
    ASSERT_EQ(sent.size(), dspWrites.size()) << "the processor received:" << Describe(sent);
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE("write " + std::to_string(i));
        EXPECT_TRUE(sent[i].toEeprom) << sent[i].ToString();
        EXPECT_EQ(sent[i].words, dspWrites[i].words);
        EXPECT_EQ(sent[i].address - sent[0].address, 4 * (dspWrites[i].address - dspWrites[0].address));
    }
}

// A field's text that Send and Program refuse, and how many envelopes go out before
// the field's own.
struct RefusedField {
    const char* name;
    vcl::TEdit* panels::TForm3::*field;
    QString text;
    size_t envelopesSent;
};

class ExpertWindowTest : public windowstest::WindowsTest {
protected:
    // A model whose description has the detector envelopes.
    void Open()
    {
        Connect("ORVEL");
        Window().BringToFront();
    }
    panels::TForm3& Window() { return program->ExpertWindow(); }

    // The DSP writes of envelopes 0 … words.size() − 1: one word each at the envelope's
    // address, address + 1 and address + 2.
    std::vector<ReceivedWrite> EnvelopeWrites(const std::vector<std::array<int32_t, 3>>& words)
    {
        std::vector<ReceivedWrite> writes;
        for (size_t n = 0; n < words.size(); ++n) {
            const settingmodel::DspAddress at = Model().Description().GetDetectorEnvelopeAddress(int(n));
            for (uint16_t k = 0; k < 3; ++k)
                writes.push_back({false, at.block, uint16_t(at.WordAddress() + k), {words[n][k]}});
        }
        return writes;
    }

    void ExpectConversionError(const QString& text)
    {
        dialogs.ExpectBox("'" + text + "' is not a valid integer value", app->Title(), vcl::MB_OK, vcl::IDOK);
    }

    // Send (or Program) with the refused text typed: the conversion error is shown, the
    // envelopes before the field's have gone out, store mode has ended and the program
    // goes on.
    void ExpectRefusedAtItsEnvelope(const RefusedField& c, bool programmed)
    {
        Open();
        (Window().*c.field)->SetText(c.text);
        ExpectConversionError(c.text);
        (programmed ? Window().Button2 : Window().Button1)->Click();
        EXPECT_TRUE(dialogs.AllAnswered()) << "no conversion error was shown";
        EXPECT_FALSE(program->Session().Transfer().IsStoreMode()) << "the link stayed in store mode";
        const auto sent = TakeReceivedWrites();
        const auto before = EnvelopeWrites(
            {kDefaultEnvelopeWords.begin(), kDefaultEnvelopeWords.begin() + std::ptrdiff_t(c.envelopesSent)});
        if (programmed)
            ExpectProgrammed(sent, before);
        else
            EXPECT_EQ(sent, before) << "the processor received:" << Describe(sent);
        EXPECT_TRUE(Window().isVisible()) << "the program did not go on";
    }
};

TEST_F(ExpertWindowTest, SendQueuesTheThreeEnvelopesWithTheDesignValues)
{
    Open();
    ASSERT_TRUE(Model().Description().GetDetectorEnvelopeAddress(2).Exists());
    Window().Button1->Click();
    const auto sent = TakeReceivedWrites();
    EXPECT_EQ(sent, EnvelopeWrites(kDefaultEnvelopeWords)) << "the processor received:" << Describe(sent);
}

// Typed numbers become words by the envelope scales, truncated, up to the largest
// value whose word stays a count of 31 bits.
TEST_F(ExpertWindowTest, SendConvertsTypedNumbersIntoWords)
{
    const struct {
        const char* name;
        QString timeConstant, hold, decay;
        std::array<int32_t, 3> words;
    } cases[] = {
        {"ordinary values", "20", "1000", "5", {824, 48000, 9}},
        {"blanks before the number", "  7", " 10", " 1", {288, 480, 1}},
        {"zero", "0", "0", "0", {0, 0, 0}},
        {"explicit plus", "+12", "+2000", "+8", {494, 96000, 14}},
        {"largest time constant", "52096329", "2000", "8", {2147483616, 96000, 14}},
        {"largest hold", "12", "44739242", "8", {494, 2147483616, 14}},
        {"largest decay", "12", "2000", "1179676800", {494, 96000, 2147483646}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window().Edit4->SetText(c.timeConstant);
        Window().Edit5->SetText(c.hold);
        Window().Edit6->SetText(c.decay);
        Window().Button1->Click();
        const auto sent = TakeReceivedWrites();
        EXPECT_EQ(sent, EnvelopeWrites({kDefaultEnvelopeWords[0], c.words, kDefaultEnvelopeWords[2]}))
            << "the processor received:" << Describe(sent);
    }
}

// The fields take whole numbers of 32 bits only; anything else stops the command at
// that envelope with the conversion error, and the envelopes before it have gone out.
TEST_F(ExpertWindowTest, AFieldWithoutAWholeNumberStopsSendAtItsEnvelope)
{
    const RefusedField cases[] = {
        {"letter in TC of AVG Env1", &panels::TForm3::Edit1, "1x", 0},
        {"empty Hold of AVG Env1", &panels::TForm3::Edit2, "", 0},
        {"decimal Decay of AVG Env2", &panels::TForm3::Edit6, "1.5", 1},
        {"beyond 32 bits in Hold of AVG Env3", &panels::TForm3::Edit8, "2147483648", 2},
        {"trailing text in Decay of AVG Env3", &panels::TForm3::Edit9, "16 dB/s", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefusedAtItsEnvelope(c, false);
    }
}

// A whole number that its word cannot carry (negative, or beyond 31 bits once scaled)
// is refused like a letter, by Send and by Program: nothing of its envelope goes out,
// and Program still ends store mode.
TEST_F(ExpertWindowTest, AValueItsWordCannotCarryIsRefusedAndNothingOfItsEnvelopeIsSent)
{
    const RefusedField cases[] = {
        {"negative TC of AVG Env1", &panels::TForm3::Edit1, "-1", 0},
        {"negative Hold of AVG Env1", &panels::TForm3::Edit2, "-2000", 0},
        {"negative Decay of AVG Env2", &panels::TForm3::Edit6, "-5", 1},
        {"TC one above the largest in AVG Env2", &panels::TForm3::Edit4, "52096330", 1},
        {"TC far above the largest in AVG Env2", &panels::TForm3::Edit4, "99999999", 1},
        {"Hold one above the largest in AVG Env3", &panels::TForm3::Edit8, "44739243", 2},
        {"largest 32-bit Hold in AVG Env3", &panels::TForm3::Edit8, "2147483647", 2},
        {"smallest 32-bit Decay in AVG Env3", &panels::TForm3::Edit9, "-2147483648", 2},
        {"Decay one above the largest in AVG Env3", &panels::TForm3::Edit9, "1179676801", 2},
        {"negative hex TC in AVG Env3", &panels::TForm3::Edit7, "-$10", 2},
    };
    for (const bool programmed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (programmed ? ", Program" : ", Send"));
            ExpectRefusedAtItsEnvelope(c, programmed);
        }
    }
}

TEST_F(ExpertWindowTest, ProgramWritesTheEnvelopesIntoTheEepromAndEndsStoreMode)
{
    Open();
    Window().Button2->Click();
    EXPECT_FALSE(program->Session().Transfer().IsStoreMode());
    ExpectProgrammed(TakeReceivedWrites(), EnvelopeWrites(kDefaultEnvelopeWords));
}

TEST_F(ExpertWindowTest, ProgramStoppedByALetterProgramsTheEnvelopesBeforeItAndEndsStoreMode)
{
    Open();
    Window().Edit6->SetText("8a");
    ExpectConversionError("8a");
    Window().Button2->Click();
    EXPECT_TRUE(dialogs.AllAnswered()) << "no conversion error was shown";
    EXPECT_FALSE(program->Session().Transfer().IsStoreMode()) << "the link stayed in store mode";
    ExpectProgrammed(TakeReceivedWrites(), EnvelopeWrites({kDefaultEnvelopeWords[0]}));

    // What the user does next goes to the DSP again.
    Window().Edit6->SetText("10");
    Window().Button1->Click();
    const auto sent = TakeReceivedWrites();
    EXPECT_EQ(sent, EnvelopeWrites(kDefaultEnvelopeWords)) << "the processor received:" << Describe(sent);
}

TEST_F(ExpertWindowTest, TypedValuesStayWhenTheWindowIsClosedAndOpenedAgain)
{
    Open();
    Window().Edit3->SetText("9");
    Window().Close();
    EXPECT_FALSE(Window().isVisible());
    Window().BringToFront();
    EXPECT_EQ(Window().Edit3->Text(), "9");
    Window().Button1->Click();
    const auto sent = TakeReceivedWrites();
    EXPECT_EQ(sent, EnvelopeWrites({{494, 96000, 16}, kDefaultEnvelopeWords[1], kDefaultEnvelopeWords[2]}))
        << "the processor received:" << Describe(sent);
}

// Nothing of the window belongs to the setting: a reset or a whole-setting send leaves
// the fields alone.
TEST_F(ExpertWindowTest, TheFieldsArePartOfNoSetting)
{
    Open();
    Window().Edit8->SetText("700");
    Model().ResetSettingModel();
    Model().SendAllSettings();
    program->ShowLoadedSetting();
    EXPECT_EQ(Window().Edit8->Text(), "700");
    EXPECT_EQ(Window().Edit1->Text(), "12");
}

} // namespace
