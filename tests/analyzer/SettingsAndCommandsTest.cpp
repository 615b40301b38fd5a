// The Settings page with its hidden expert box, and the window commands: always on
// top, SAVE RESULT and the maker's logo.
#include "AnalyzerTestSupport.h"
#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QShortcut>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace sonoview;
using namespace sonoview::test;

// The box toggles on a click only while H is down. The test goes through no key, key held over
// several clicks, and key released, and then checks that leaving the page does not change the box.
TEST(HiddenBox, OpensAndClosesOnlyWithTheKeyHeld)
{
    TestWindow w;
    w->show();
    w->ui->ppSettings->click();
    // The focus is put where a typed letter would do harm: in the field that sets the measuring
    // time.
    w->ui->lE_time->setFocus();
    QGroupBox* box = w->ui->grpBox_hidden;
    w->ui->pB_hiddenMenu->click();
    EXPECT_FALSE(box->isVisible()) << "no key held";

    // The key goes to the focused line edit; the window still sees it held, and the
    // letter does not end up in "Time:".
    QTest::keyPress(w->ui->lE_time, Qt::Key_H);
    w->ui->pB_hiddenMenu->click();
    EXPECT_TRUE(box->isVisible());
    // There has been no release yet, so the one key press still counts and every further click
    // toggles the box again.
    w->ui->pB_hiddenMenu->click();
    EXPECT_FALSE(box->isVisible());
    w->ui->pB_hiddenMenu->click();
    QTest::keyRelease(w->ui->lE_time, Qt::Key_H);
    EXPECT_TRUE(box->isVisible());
    w->ui->pB_hiddenMenu->click();
    EXPECT_TRUE(box->isVisible()) << "released: the box stays as it is";
    EXPECT_EQ(w->ui->lE_time->text(), QStringLiteral("20"));
    // 40 ticks are 20 seconds at two ticks a second, so the held key has not disturbed the number
    // behind the field either.
    EXPECT_EQ(w->measureTicks, 40);

    emit w->ui->ppStartStop_2->pressed();  // BACK and again to Settings: unchanged
    w->ui->ppSettings->click();
    EXPECT_TRUE(box->isVisible());
}

TEST(HiddenBox, TimeAndSmoothingFollowEveryKeystroke)
{
    TestWindow w;
    w->show();
    w->ui->ppSettings->click();
    QList<int> ticks;
    // Qt calls directly connected slots in the order of connection. This one comes after those
    // made in the window's constructor, so it reads measureTicks as already updated for the new
    // text.
    QObject::connect(w->ui->lE_time, &QLineEdit::textChanged, [&] { ticks.append(w->measureTicks); });
    w->ui->lE_time->clear();
    QTest::keyClicks(w->ui->lE_time, QStringLiteral("20"));
    w->ui->lE_time->setText(QStringLiteral("5"));
    w->ui->lE_time->setText(QStringLiteral("abc"));
    // One entry per change of the text: cleared gives 0, "2" gives 4, "20" gives 40, "5" gives 10,
    // and "abc", which is no number, gives 0. The field starts with "20", so clearing it is a
    // change as well.
    EXPECT_EQ(ticks, QList<int>({0, 4, 40, 10, 0}));

    struct Case {
        const char* text;
        // Text that is no number counts as 0, while a negative number is passed on as it is. The
        // empty text follows "-1" to show that the value goes back to 0 and the previous one is
        // not kept.
        int smoothing;
    } cases[] = {{"0", 0}, {"x", 0}, {"12", 12}, {"-1", -1}, {"", 0}};
    for (const Case& c : cases) {
        w->ui->lE_smooth->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(w->audioInfo->smoothing, c.smoothing) << c.text;
    }
}

TEST(HiddenBox, ChecksAndWindowChoiceReachTheAnalysis)
{
    TestWindow w;
    w->ui->checkBox->setChecked(true);
    EXPECT_TRUE(w->audioInfo->binSmoothing);
    w->ui->checkBox->setChecked(false);
    EXPECT_FALSE(w->audioInfo->binSmoothing);
    w->ui->checkBox_2->setChecked(true);
    EXPECT_TRUE(w->showAverageAtEnd);
    // Index 2 comes before 1 so that the second call surely changes the index; setCurrentIndex
    // signals nothing when the index stays the same.
    w->ui->comboBox->setCurrentIndex(2);
    EXPECT_EQ(w->audioInfo->windowName, QStringLiteral("Rectangular"));
    w->ui->comboBox->setCurrentIndex(1);
    EXPECT_EQ(w->audioInfo->windowName, QStringLiteral("Hamming"));
}

TEST(SettingsPage, CDuringAMeasurementLeavesItRunning)
{
    TestWindow w;
    w->on_ppStartStop_clicked();
    w->settingsShortcut->activated();
    EXPECT_EQ(w->ui->stackedWidget->currentIndex(), 1);
    EXPECT_TRUE(w->running);
    // The tick is called directly instead of waiting for the timer. It still updates the countdown
    // label while the Settings page is in front.
    w->TimeOut();
    EXPECT_EQ(w->ui->lbl_timer->text(), QStringLiteral("20"));
    w->backShortcut->activated();
    EXPECT_EQ(w->ui->stackedWidget->currentIndex(), 0);
    EXPECT_TRUE(w->running);
}

TEST(WindowCommands, AlwaysOnTopTwiceRestoresTheWindow)
{
    TestWindow w;
    w->show();
    w->move(40, 30);
    // Changing the window flags of a visible widget makes Qt hide it, and it has to be shown
    // again. That is why visibility and geometry are compared after the switch.
    const QRect before = w->geometry();
    w->ui->ppOnTop->click();
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->ui->ppOnTop->text(), QStringLiteral("ALWAYS ON TOP\nON [t]"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), before);
    // Switched on with the button and off with the shortcut, so both must act on the same state.
    w->onTopShortcut->activated();
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // The window type is kept in the same flags as the on-top hint, so removing the hint must
    // leave it in place.
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->ui->ppOnTop->text(), QStringLiteral("ALWAYS ON TOP\nOFF [t]"));
    EXPECT_EQ(w->geometry(), before);
}

// The picture is the window as it was when the command was given: the test changes
// the window while the file dialog is open, and that change is not in the file.
TEST(WindowCommands, SaveResultWritesTheWindowAsItWasBeforeTheDialog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("result.png"));
    TestWindow w;
    w->setLevelMeter(-20);
    const QImage before = w->grab().toImage();
    w.dialogs->fileNames = {path};
    // Runs while the scripted file dialog is open, between the command and the writing of the
    // file. A picture taken only after the dialog would show -90 instead of -20.
    w.dialogs->whileFileDialogIsOpen = [&] { w->setLevelMeter(-90); };
    emit w->ui->ppSaveImg->pressed();
    EXPECT_EQ(w.dialogs->fileDialogCaptions.last(), QStringLiteral("Save Result Curve"));
    EXPECT_EQ(w.dialogs->fileDialogFilters.last(), QStringLiteral("Files (*.png)"));
    EXPECT_EQ(w.dialogs->saveDialogSuffixes, QStringList{QStringLiteral("png")});
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    // The window measures 960 x 550 in logical pixels, the picture in device pixels: at a ratio of
    // 2 it would be 1920 x 1100.
    EXPECT_EQ(saved.size(), QSize(960, 550) * before.devicePixelRatio());
    // QImage compares as unequal when the pixel formats differ, and a loaded PNG need not have the
    // format of a grab, so both sides are converted first.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
    // Makes sure that the change during the dialog was visible at all; without it the equality
    // above would prove nothing.
    EXPECT_NE(saved.convertToFormat(QImage::Format_RGB32), w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(w.dialogs->messages.isEmpty());
}

TEST(WindowCommands, SaveResultCancelledOrFailed)
{
    QTemporaryDir dir;
    TestWindow w;
    emit w->ui->ppSaveImg->pressed();  // cancelled
    EXPECT_TRUE(w.dialogs->messages.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString unwritable = QStringLiteral("/nonexistent-folder/result.png");
    const QString unknownFormat = dir.filePath(QStringLiteral("result.xyz"));
    // One name for each of the two saves, in this order: a folder that does not exist, then a
    // suffix for which Qt has no image writer.
    w.dialogs->fileNames = {unwritable, unknownFormat};
    w->saveShortcut->activated();
    w->saveShortcut->activated();
    // The list holds everything since the window was made, so this also shows that each failure is
    // reported once and the cancelled save not at all.
    EXPECT_EQ(w.dialogs->messages,
              QStringList({QStringLiteral("Fehler beim speichern von ") + unwritable,
                           QStringLiteral("Fehler beim speichern von ") + unknownFormat}));
}

namespace {

// A window with the real dialogs (Qt's own file dialog and boxes, offscreen).
std::unique_ptr<MainWindow> windowWithRealDialogs()
{
    // Qt needs the application object before the first widget is constructed.
    testApplication();
    AnalyzerServices services;
    // The reverse of the device list tests: the devices are faked and the dialogs stay unset, so
    // the window uses its real ones.
    services.devices = std::make_unique<FakeCaptureDevices>();
    return std::make_unique<MainWindow>(nullptr, std::move(services));
}

// Answers the real save dialog as a user does: goes to `folder`, types `typed` into
// the name field and presses Return. A question whether to replace a file is
// recorded and answered with `replace`; a dialog still open after that is cancelled.
struct SaveDialogUser {
    QString folder;
    QString typed;
    bool replace = false;
    // This and `questions` are results: runAnswering fills them in while the dialogs are open, and
    // the tests read them afterwards.
    QString caption;
    QStringList questions;
};

// `command` returns only when its modal dialogs have closed. Meanwhile their own event loop
// delivers the timer, which looks every 20 ms for the dialog in front and answers it. The timer
// and the flag are locals that outlive the command, and the connection ends with the timer.
void runAnswering(SaveDialogUser& user, const std::function<void()>& command)
{
    bool typed = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // When the replace question stands over the file dialog, this is the question, so it is
        // answered before the file dialog is looked at again.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            user.questions.append(box->text());
            box->button(user.replace ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The name was entered before and the dialog is still open, as it is after the answer
            // No. Cancelling ends its event loop; otherwise the command would never return.
            if (typed) {
                dialog->reject();
                return;
            }
            typed = true;
            user.caption = dialog->windowTitle();
            // Set before the name is typed, because a relative name such as "v1.2/shot" is taken
            // from this folder.
            dialog->setDirectory(user.folder);
            // The object name of the name field in Qt's own file dialog; a dialog of the platform
            // would have no such child.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // A failure here leaves only this slot. As `typed` is already set, the next tick
            // cancels the dialog and the command still comes to an end.
            ASSERT_NE(name, nullptr);
            name->setText(user.typed);
            // Queued: the replace question opens inside the key press, and this timer
            // must be free to answer it.
            QMetaObject::invokeMethod(
                name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
        }
    });
    poll.start();
    command();
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Both save commands let the dialog add their format's suffix to a name typed
// without one, so that the file is a picture, or a curve that the Load dialog lists.
TEST(WindowCommands, TheSaveDialogsAddTheirSuffixToANameWithout)
{
    struct Case {
        const char* command;
        const char* typed;
        const char* written;
    };
    // The suffix is added only where the name has none: "shot.PNG" and "shot.jpg" stay as typed,
    // and the dot in the folder "v1.2" does not count as the start of a suffix.
    const Case cases[] = {
        {"result", "shot", "shot.png"},
        {"result", "shot.png", "shot.png"},
        {"result", "shot.PNG", "shot.PNG"},
        {"result", "v1.2/shot", "v1.2/shot.png"},
        {"result", "shot.jpg", "shot.jpg"},
        {"reference", "curve", "curve.zelref"},
        {"reference", "curve.zelref", "curve.zelref"},
        {"reference", "v1.2/curve", "v1.2/curve.zelref"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " saved as " + c.typed);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("v1.2")));
        auto w = windowWithRealDialogs();
        SaveDialogUser user{dir.path(), QString::fromUtf8(c.typed), false, {}, {}};
        const bool result = std::string(c.command) == "result";
        // `emit` expands to nothing, so the brackets simply choose the button whose pressed signal
        // is sent. Both saves react to pressed, not to clicked.
        runAnswering(user, [&] { emit(result ? w->ui->ppSaveImg : w->ui->pushButton_4)->pressed(); });
        EXPECT_EQ(user.caption, result ? QStringLiteral("Save Result Curve") : QStringLiteral("Save Reference Curve"));
        // The folder is new for each case, so there is no file that the dialog could ask about.
        EXPECT_TRUE(user.questions.isEmpty()) << user.questions.join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(c.written)))) << "not written as " << c.written;
        // Where the dialog had to add the suffix, the bare name must not exist beside the complete
        // one.
        if (std::string(c.typed) != c.written) {
            EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromUtf8(c.typed)))) << "written without suffix";
        }
    }
}

// A name typed without its suffix, where the file with the suffix exists: the dialog
// asks about that file; No keeps it as it was, Yes replaces it.
TEST(WindowCommands, TheSaveDialogsAskBeforeReplacingTheFileWithTheSuffix)
{
    struct Case {
        const char* command;
        const char* typed;
        const char* existing;
    };
    const Case cases[] = {
        {"reference", "keep", "keep.zelref"},
        {"result", "result1", "result1.png"},
    };
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(std::string(c.command) + (replace ? ", replaced" : ", kept"));
            QTemporaryDir dir;
            const QString existing = dir.filePath(QString::fromUtf8(c.existing));
            {
                // The inner block closes the file, so its text is on disk before the save command
                // looks at it.
                QFile f(existing);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("the user's own file\n");
            }
            auto w = windowWithRealDialogs();
            SaveDialogUser user{dir.path(), QString::fromUtf8(c.typed), replace, {}, {}};
            const bool result = std::string(c.command) == "result";
            runAnswering(user, [&] { emit(result ? w->ui->ppSaveImg : w->ui->pushButton_4)->pressed(); });
            // Exactly one question: the dialog asks, and the window does not ask a second time
            // after it.
            ASSERT_EQ(user.questions.size(), 1);
            EXPECT_EQ(user.questions[0],
                      QString::fromUtf8(c.existing) + QStringLiteral(" already exists.\nDo you want to replace it?"));
            if (replace)
                EXPECT_NE(contents(existing), QByteArray("the user's own file\n"));
            else
                EXPECT_EQ(contents(existing), QByteArray("the user's own file\n"));
            // Neither answer may leave a second file, for instance "keep" beside "keep.zelref".
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf8(c.existing)});
        }
    }
}

TEST(WindowCommands, TheLogoOffersTheMakersSiteAndOpensItOnlyOnYes)
{
    TestWindow w;
    // Taken one per click: the first question gets No, the second Yes.
    w.dialogs->answers = {false, true};
    w->ui->pushButton_5->click();
    EXPECT_TRUE(w.dialogs->openedUrls.isEmpty());
    w->ui->pushButton_5->click();
    ASSERT_EQ(w.dialogs->openedUrls.size(), 1);
    EXPECT_EQ(w.dialogs->openedUrls[0], QUrl(QStringLiteral("https://www.example.com/")));
    // The first No is not remembered; the second click asks again.
    ASSERT_EQ(w.dialogs->questions.size(), 2);
    EXPECT_TRUE(w.dialogs->questions[0].startsWith(QStringLiteral("Veltrona: ")));
}
