// Message boxes: the scripted provider the tests use, and the real Qt boxes of the programs.
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest-spi.h>

namespace {

using namespace vcl;
using vcl::testing::ScriptedDialogProvider;

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class MessageBoxes : public vcl::testing::GuiTest {};

// Answers are handed out in the order the boxes were announced.
TEST_F(MessageBoxes, ExpectedBoxesGetTheirScriptedAnswersInOrder)
{
    dialogs.ExpectBox("Would you like to save your setting ?", "Reminder", MB_YESNOCANCEL, IDCANCEL)
        .ExpectBox("Can't find DSP-Interface ! Start Demomode ?", "", MB_YESNO, IDYES);
    EXPECT_EQ(Application().MessageBox("Would you like to save your setting ?", "Reminder", MB_YESNOCANCEL), IDCANCEL);
    // The icon flag is not in the expectation and the box still matches, so only the buttons are
    // compared. The recorded flags keep the icon, as the last check shows.
    EXPECT_EQ(Application().MessageBox("Can't find DSP-Interface ! Start Demomode ?", "", MB_YESNO | MB_ICONQUESTION),
              IDYES);
    EXPECT_TRUE(dialogs.AllAnswered());
    // An assertion rather than an expectation, because the lines below index into the list.
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[0].caption, "Reminder");
    EXPECT_EQ(dialogs.Boxes()[1].flags, MB_YESNO | MB_ICONQUESTION);
}

// MessageDlg turns the dialog type into caption and icon and the button set into MB_ flags, so
// mbYes with mbNo arrives as MB_YESNO. ShowMessage has no type and uses the application title as
// caption.
TEST_F(MessageBoxes, MessageDlgAndShowMessageGoThroughTheSameProvider)
{
    app->SetTitle("Tonedesk");
    dialogs.ExpectBox("Overwrite?", "Confirm", MB_YESNO, IDNO)
        .ExpectBox("Save first?", "Warning", MB_YESNOCANCEL, IDCANCEL)
        .ExpectBox("Done", "Information", MB_OKCANCEL, IDOK)
        .ExpectBox("Hello", "Tonedesk", MB_OK, IDOK);
    EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(MessageDlg("Save first?", mtWarning, mbYes | mbNo | mbCancel), mrCancel);
    EXPECT_EQ(MessageDlg("Done", mtInformation, mbOK | mbCancel), mrOk);
    ShowMessage("Hello");
    // The mask cuts out the icon bits, so the button bits do not disturb the comparison.
    EXPECT_EQ(dialogs.Boxes()[0].flags & MB_ICONMASK, MB_ICONQUESTION);
}

// These tests use a provider of their own without the GUI fixture. The macro passes only if the
// statement causes exactly one non-fatal failure whose message contains the given text.
TEST(ScriptedDialogs, AnUnexpectedBoxFailsTheTestWithItsTextAndCaption)
{
    ScriptedDialogProvider provider;
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = provider.MessageBox("Wait until transfer is over!", "Info", MB_OK),
                            "unexpected message box: text \"Wait until transfer is over!\", caption \"Info\"");
    // The call still returns an answer after reporting the failure, so the code under test can run
    // on.
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(provider.UnexpectedCount(), 1);
}

// Only the caption differs. The box is answered with the cautious No, and the expectation stays at
// the head of the queue. The matching call at the end uses it up, so the provider has nothing left
// to report when it is destroyed.
TEST(ScriptedDialogs, ABoxThatDiffersFromTheNextExpectedFailsAndKeepsTheExpectation)
{
    ScriptedDialogProvider provider;
    provider.ExpectBox("Are you sure to set the EQ to flat ?", "Info", MB_YESNO, IDYES);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = provider.MessageBox("Are you sure to set the EQ to flat ?", "Alert", MB_YESNO),
                            "caption \"Alert\"");
    EXPECT_EQ(answer, IDNO);
    EXPECT_FALSE(provider.AllAnswered());
    EXPECT_EQ(provider.MessageBox("Are you sure to set the EQ to flat ?", "Info", MB_YESNO), IDYES);
}

TEST(ScriptedDialogs, AnExpectationNeverShownFailsTheTest)
{
    // The inner block is needed because the provider reports open expectations in its destructor,
    // which must run while the macro is still catching failures.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogProvider provider;
            provider.ExpectBox(" ZEL file format wrong !", "Info", MB_OK, IDOK);
        },
        "expected box never shown: text \" ZEL file format wrong !\"");
}

// Cancel is chosen wherever the box offers it, No on a plain Yes/No box, and OK only where there
// is nothing else. Icon flags do not affect the choice.
TEST(ScriptedDialogs, UnexpectedBoxesGetTheMostCautiousAnswer)
{
    EXPECT_EQ(vcl::testing::CautiousAnswer(MB_OK), IDOK);
    EXPECT_EQ(vcl::testing::CautiousAnswer(MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(vcl::testing::CautiousAnswer(MB_YESNO), IDNO);
    EXPECT_EQ(vcl::testing::CautiousAnswer(MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(vcl::testing::CautiousAnswer(MB_RETRYCANCEL), IDCANCEL);
}

TEST(ScriptedDialogs, FileDialogsAnswerWithThePathAndFilter)
{
    ScriptedDialogProvider provider;
    // An accepted dialog writes the path and the filter number into the request, here changing the
    // filter from 1 to 2. With nullopt the call returns false and the request keeps its file name,
    // which "keep" makes visible.
    provider.ExpectFileDialog(FileDialogKind::Save, "KS1-SD-File (*.ks1)|*.ks1|KS2-SD-File (*.ks2)|*.ks2", "/tmp/x.ks2", 2)
        .ExpectFileDialog(FileDialogKind::Open, "Tunedeck config (*.vqp)|*.vqp", std::nullopt);
    FileDialogRequest save{FileDialogKind::Save, {}, "KS1-SD-File (*.ks1)|*.ks1|KS2-SD-File (*.ks2)|*.ks2", 1, {}, {}, {}};
    ASSERT_TRUE(provider.ExecuteFileDialog(save));
    EXPECT_EQ(save.fileName, "/tmp/x.ks2");
    EXPECT_EQ(save.filterIndex, 2);
    FileDialogRequest open{FileDialogKind::Open, {}, "Tunedeck config (*.vqp)|*.vqp", 1, "keep", {}, {}};
    EXPECT_FALSE(provider.ExecuteFileDialog(open));
    EXPECT_EQ(open.fileName, "keep");
    // Both expectations are used up by now, so a third dialog of either kind is unexpected.
    FileDialogRequest stray{FileDialogKind::Open, {}, "DSP file (*.vq1)|*.vq1", 1, {}, {}, {}};
    EXPECT_NONFATAL_FAILURE(provider.ExecuteFileDialog(stray), "unexpected open dialog: filter \"DSP file (*.vq1)|*.vq1\"");
}

// ---- the real boxes, answered through their keys and buttons

struct RealBoxCase {
    unsigned flags;
    std::vector<int> keys; // pressed in order on the open box
    int answer;
    const char* what;
};

class RealMessageBox : public vcl::testing::GuiTest {
protected:
    // Opens a real box, sends it the keys and returns its answer. MessageBox blocks, so the work
    // is done by a timer callback inside the box's event loop. If the keys leave the box open, its
    // first button is clicked, since otherwise the call would never return.
    int ShowAndPress(unsigned flags, std::vector<int> keys, QString* shownText = nullptr)
    {
        QtDialogProvider real;
        int stillOpenAfterKeys = 0;
        // A named std::function lets the callback schedule itself again. It is captured by
        // reference, which holds because this function does not return before the box has been
        // answered.
        std::function<void()> pressNext;
        pressNext = [&] {
            QWidget* box = QApplication::activeModalWidget();
            // The timer may fire before the box is up. It then tries again after a millisecond
            // instead of giving up, as nobody else would close the box.
            if (box == nullptr) {
                QTimer::singleShot(1, pressNext);
                return;
            }
            if (shownText)
                *shownText = static_cast<QMessageBox*>(box)->text();
            for (int key : keys) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(box, &press);
                // A key that answers the box hides it. The remaining keys and the fallback click
                // must then be left out, because the answer is already settled.
                if (!box->isVisible())
                    return;
            }
            ++stillOpenAfterKeys;
            // Still open: the keys did not answer it; take the first button.
            static_cast<QMessageBox*>(box)->buttons().constFirst()->click();
        };
        QTimer::singleShot(0, pressNext);
        const int answer = real.MessageBox("Question\n\rSecond line", "Caption", flags);
        lastStayedOpen_ = stillOpenAfterKeys > 0;
        return answer;
    }
    bool lastStayedOpen_ = false;
};

TEST_F(RealMessageBox, EscapeAndEnterAnswerAsOnWindows)
{
    // On Yes/No, IDYES after Escape comes from the fallback click; had Escape answered the box,
    // the result would not be Yes. The rows with a default button expect the second or third
    // answer, which the fallback could not give.
    const RealBoxCase cases[] = {
        {MB_YESNO, {Qt::Key_Escape}, IDYES, "Escape does nothing on Yes/No (then Yes is clicked)"},
        {MB_YESNOCANCEL, {Qt::Key_Escape}, IDCANCEL, "Escape is Cancel"},
        {MB_OKCANCEL, {Qt::Key_Escape}, IDCANCEL, "Escape is Cancel"},
        {MB_OK, {Qt::Key_Escape}, IDOK, "Escape is OK on an OK box"},
        {MB_YESNO, {Qt::Key_Return}, IDYES, "Enter takes the first button"},
        {MB_YESNO | MB_DEFBUTTON2, {Qt::Key_Return}, IDNO, "Enter takes the default button"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {Qt::Key_Return}, IDCANCEL, "Enter takes the third button"},
    };
    for (const RealBoxCase& c : cases)
        EXPECT_EQ(ShowAndPress(c.flags, c.keys), c.answer) << c.what;
}

// The text passed in holds "\n\r" between the lines. The box must show one line break for the
// pair, not two and not a stray character.
TEST_F(RealMessageBox, ShowsTheLineBreaksOfTheOriginalTexts)
{
    QString shown;
    ShowAndPress(MB_OK, {Qt::Key_Return}, &shown);
    EXPECT_EQ(shown, "Question\nSecond line");
}

} // namespace
