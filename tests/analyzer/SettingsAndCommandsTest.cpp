// The Settings page with its hidden expert box, and the window commands: always on
// top, SAVE RESULT and the maker's logo.
#include "AnalyzerTestSupport.h"
#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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

using namespace sonoview;
using namespace sonoview::test;

TEST(HiddenBox, OpensAndClosesOnlyWithTheKeyHeld)
{
    TestWindow w;
    w->show();
    w->ui->ppSettings->click();
    w->ui->lE_time->setFocus();
    QGroupBox* box = w->ui->grpBox_hidden;
    w->ui->pB_hiddenMenu->click();
    EXPECT_FALSE(box->isVisible()) << "no key held";

    // The key goes to the focused line edit; the window still sees it held, and the
    // letter does not end up in "Time:".
    QTest::keyPress(w->ui->lE_time, Qt::Key_H);
    w->ui->pB_hiddenMenu->click();
    EXPECT_TRUE(box->isVisible());
    w->ui->pB_hiddenMenu->click();
    EXPECT_FALSE(box->isVisible());
    w->ui->pB_hiddenMenu->click();
    QTest::keyRelease(w->ui->lE_time, Qt::Key_H);
    EXPECT_TRUE(box->isVisible());
    w->ui->pB_hiddenMenu->click();
    EXPECT_TRUE(box->isVisible()) << "released: the box stays as it is";
    EXPECT_EQ(w->ui->lE_time->text(), QStringLiteral("20"));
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
    QObject::connect(w->ui->lE_time, &QLineEdit::textChanged, [&] { ticks.append(w->measureTicks); });
    w->ui->lE_time->clear();
    QTest::keyClicks(w->ui->lE_time, QStringLiteral("20"));
    w->ui->lE_time->setText(QStringLiteral("5"));
    w->ui->lE_time->setText(QStringLiteral("abc"));
    EXPECT_EQ(ticks, QList<int>({0, 4, 40, 10, 0}));

    struct Case {
        const char* text;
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
    const QRect before = w->geometry();
    w->ui->ppOnTop->click();
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->ui->ppOnTop->text(), QStringLiteral("ALWAYS ON TOP\nON [t]"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), before);
    w->onTopShortcut->activated();
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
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
    w.dialogs->whileFileDialogIsOpen = [&] { w->setLevelMeter(-90); };
    emit w->ui->ppSaveImg->pressed();
    EXPECT_EQ(w.dialogs->fileDialogCaptions.last(), QStringLiteral("Save Result Curve"));
    EXPECT_EQ(w.dialogs->fileDialogFilters.last(), QStringLiteral("Files (*.png)"));
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(960, 550) * before.devicePixelRatio());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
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
    w.dialogs->fileNames = {unwritable, unknownFormat};
    w->saveShortcut->activated();
    w->saveShortcut->activated();
    EXPECT_EQ(w.dialogs->messages,
              QStringList({QStringLiteral("Fehler beim speichern von ") + unwritable,
                           QStringLiteral("Fehler beim speichern von ") + unknownFormat}));
}

// Both save commands add their format's suffix to a name chosen without one, so that
// the file is a picture, or a curve that the Load dialog lists.
TEST(WindowCommands, TheSaveCommandsAddTheirSuffixToANameWithout)
{
    struct Case {
        const char* command;
        const char* chosen;
        const char* written;
    };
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
        SCOPED_TRACE(std::string(c.command) + " saved as " + c.chosen);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("v1.2")));
        TestWindow w;
        w.dialogs->fileNames = {dir.filePath(QString::fromUtf8(c.chosen))};
        if (std::string(c.command) == "result")
            emit w->ui->ppSaveImg->pressed();
        else
            emit w->ui->pushButton_4->pressed();
        EXPECT_TRUE(w.dialogs->messages.isEmpty()) << w.dialogs->messages.join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(c.written)))) << "not written as " << c.written;
        if (std::string(c.chosen) != c.written) {
            EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromUtf8(c.chosen)))) << "written without suffix";
        }
    }
}

TEST(WindowCommands, TheLogoOffersTheMakersSiteAndOpensItOnlyOnYes)
{
    TestWindow w;
    w.dialogs->answers = {false, true};
    w->ui->pushButton_5->click();
    EXPECT_TRUE(w.dialogs->openedUrls.isEmpty());
    w->ui->pushButton_5->click();
    ASSERT_EQ(w.dialogs->openedUrls.size(), 1);
    EXPECT_EQ(w.dialogs->openedUrls[0], QUrl(QStringLiteral("https://www.example.com/")));
    ASSERT_EQ(w.dialogs->questions.size(), 2);
    EXPECT_TRUE(w.dialogs->questions[0].startsWith(QStringLiteral("Veltrona: ")));
}
