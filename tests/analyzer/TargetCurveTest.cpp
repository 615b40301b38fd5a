// The target curve: its sliders and stored rows, the reference bars, BACK, and the
// ".zelref" file with its refusals.
#include "AnalyzerTestSupport.h"
#include "window/MainWindowForm.h"
#include "window/ReferenceCurveFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sonoview;
using namespace sonoview::test;

namespace {

const int kMakerCurve[kBandCount] = {10, 10, 10, 10, 9, 9, 8, 7, 7, 6, 5, 4, 3, 3, 2,
                                     1,  1,  1,  0,  0, 0, 0, 0, 0, 0, -1, -2, -3, -4, -5};

std::vector<int> sliderValues(MainWindow& w)
{
    std::vector<int> v;
    for (QSlider* s : w.ui->targetSliders)
        v.push_back(s->value());
    return v;
}

std::vector<int> row(MainWindow& w, int r)
{
    return std::vector<int>(w.TargetCurves[r], w.TargetCurves[r] + kBandCount);
}

QByteArray lines(std::initializer_list<const char*> items)
{
    QByteArray b;
    for (const char* i : items)
        b += QByteArray(i) + '\n';
    return b;
}

QByteArray curveFileWith(const char* first, const char* second, int bands, int extra = 0)
{
    QByteArray b = QByteArray(first) + '\n' + second + '\n';
    for (int k = 0; k < bands; ++k)
        b += QByteArray::number(k - 10) + '\n';
    for (int k = 0; k < extra; ++k)
        b += "99\n";
    return b;
}

// 16 KiB and more: a long first line, then 29 bands of 0 and band 30 at -15, whose
// "-1" are the last two bytes of the first 16 KiB.
QByteArray longHeaderCurveFile()
{
    QByteArray b = QByteArray(16310, 'x') + "\nVersion 1.01\n" + QByteArray("0\n").repeated(29) + "-15\n";
    EXPECT_EQ(b.indexOf("-15"), 16 * 1024 - 2);
    return b;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(TargetCurve, ReferenceCorrectionExtremesClampTheBars)
{
    TestWindow w;
    w->applyCurveRow(2);
    w->ui->targetSliders[0]->setValue(20);
    w->ui->targetSliders[1]->setValue(10);
    w->ui->targetSliders[2]->setValue(-10);
    w->ui->targetSliders[3]->setValue(-11);
    struct Case {
        int correction;
        int bars[4];
    } cases[] = {{-60, {-40, -50, -50, -50}}, {10, {0, 0, 0, -1}}, {-25, {-5, -15, -35, -36}}};
    for (const Case& c : cases) {
        w->ui->vSrefCor->setValue(c.correction);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(w->ui->referenceBars[k]->value(), c.bars[k]) << c.correction << " band " << k + 1;
    }
}

TEST(TargetCurve, LoadFlatMovesTheSlidersButTheBarsWaitForBack)
{
    TestWindow w;
    w->ui->ppSettings->click();
    w->measureTicks = 30;
    emit w->ui->pushButton_3->pressed();
    EXPECT_EQ(sliderValues(*w.window), std::vector<int>(kBandCount, 0));
    EXPECT_EQ(row(*w.window, 3), std::vector<int>(kBandCount, 0));
    EXPECT_EQ(w->ui->referenceBars[0]->value(), -15);  // still the maker curve
    emit w->ui->ppStartStop_2->pressed();               // BACK
    EXPECT_EQ(w->ui->referenceBars[0]->value(), -25);
    EXPECT_EQ(w->ui->stackedWidget->currentIndex(), 0);
    EXPECT_EQ(w->ui->lbl_timer->text(), QStringLiteral("15"));
    w->ui->pushButton->click();  // Load ZEL Reference
    EXPECT_EQ(row(*w.window, 3), std::vector<int>(kMakerCurve, kMakerCurve + kBandCount));
}

// The maker curve as a file, byte for byte: 32 lines, each ending in a line feed.
TEST(ReferenceCurveFile, ByteLayoutOfASavedCurve)
{
    TargetCurve curve{};
    std::copy(kMakerCurve, kMakerCurve + kBandCount, curve.begin());
    const QByteArray golden("ZEL Sonoview\nVersion 1.01\n"
                            "10\n10\n10\n10\n9\n9\n8\n7\n7\n6\n5\n4\n3\n3\n2\n"
                            "1\n1\n1\n0\n0\n0\n0\n0\n0\n0\n-1\n-2\n-3\n-4\n-5\n");
    ASSERT_EQ(golden.size(), 95);
    EXPECT_EQ(encodeReferenceCurve(curve), golden);
}

TEST(ReferenceCurveFile, SaveAndLoadRestoreTheSliders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("car.zelref"));
    TestWindow w;
    const int values[kBandCount] = {-20, 20, 3, -3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                    -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, 11, 12, 13, 14, 15};
    for (int k = 0; k < kBandCount; ++k)
        w->ui->targetSliders[k]->setValue(values[k]);
    w.dialogs->fileNames = {path};
    emit w->ui->pushButton_4->pressed();
    EXPECT_EQ(w.dialogs->fileDialogCaptions.last(), QStringLiteral("Save Reference Curve"));
    EXPECT_EQ(w.dialogs->fileDialogFilters.last(), QStringLiteral("Files (*.zelref)"));
    EXPECT_EQ(w.dialogs->saveDialogSuffixes, QStringList{QStringLiteral("zelref")});
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    TargetCurve expected{};
    std::copy(values, values + kBandCount, expected.begin());
    EXPECT_EQ(saved.readAll(), encodeReferenceCurve(expected));

    emit w->ui->pushButton_3->pressed();  // flat
    w.dialogs->fileNames = {path};
    emit w->ui->pushButton_2->pressed();
    EXPECT_EQ(w.dialogs->fileDialogCaptions.last(), QStringLiteral("Open File"));
    EXPECT_EQ(sliderValues(*w.window), std::vector<int>(values, values + kBandCount));
    EXPECT_EQ(row(*w.window, 1), std::vector<int>(values, values + kBandCount));
    EXPECT_EQ(row(*w.window, 3), std::vector<int>(values, values + kBandCount));
    EXPECT_TRUE(w.dialogs->messages.isEmpty());
}

// Files that hold a whole curve load, whatever their first two lines say; values
// beyond the sliders' range stay in the loaded row but reach the sliders clamped.
TEST(ReferenceCurveFile, AcceptedFiles)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int band1, band30;
    } cases[] = {
        {"numbers in the header", curveFileWith("7", "8", 30), -10, 19},
        {"40 lines", curveFileWith("ZEL Sonoview", "Version 1.01", 30, 8), -10, 19},
        {"CR LF", curveFileWith("ZEL Sonoview\r", "Version 1.01\r", 0) + QByteArray("35\r\n").repeated(30), 35, 35},
        {"no final line feed", curveFileWith("a", "b", 30).chopped(1), -10, 19},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        WarningRecorder warnings;  // Qt only prints a misused QString::arg
        TestWindow w;
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFile(path, c.bytes);
        w.dialogs->fileNames = {path};
        emit w->ui->pushButton_2->pressed();
        EXPECT_TRUE(w.dialogs->messages.isEmpty()) << c.name;
        EXPECT_EQ(w->TargetCurves[1][0], c.band1) << c.name;
        EXPECT_EQ(w->TargetCurves[1][29], c.band30) << c.name;
        EXPECT_EQ(w->TargetCurves[3][0], std::clamp(c.band1, -20, 20)) << c.name;
        EXPECT_EQ(w->ui->targetSliders[29]->value(), std::clamp(c.band30, -20, 20)) << c.name;
    }
}

// Short, binary or garbled files, and files that cannot be read, are refused with a
// message naming the file; the curve on the sliders and the loaded row stay.
TEST(ReferenceCurveFile, RefusedFilesKeepTheCurrentCurve)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;  // empty name: the path is a folder
        const char* why;
    } cases[] = {
        {"ten lines", curveFileWith("ZEL Sonoview", "Version 1.01", 8), "holds 10 lines"},
        {"two lines", lines({"ZEL Sonoview", "Version 1.01"}), "holds 2 lines"},
        {"one line", lines({"ZEL Sonoview"}), "it holds 1 line, a reference curve needs 32 lines"},
        {"empty", QByteArray(), "holds 0 lines"},
        {"a word", curveFileWith("ZEL Sonoview", "Version 1.01", 30).replace("\n5\n", "\nfive\n"),
         "line 18 is not a whole number"},
        {"too big a number", curveFileWith("h", "v", 30).replace("\n5\n", "\n99999999999\n"),
         "line 18 is not a whole number"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(4000, '\0'), "not a text file"},
        {"one huge line", QByteArray(5 * 1024 * 1024, '7'), "first 16 KiB hold 0 whole lines"},
        {"one line, then a huge one", "ZEL Sonoview\n" + QByteArray(5 * 1024 * 1024, '7'),
         "first 16 KiB hold 1 whole line, a reference curve needs 32 lines"},
        // Only the first 16 KiB are read; here they end inside line 32 ("-15" cut to
        // "-1"), which must not be taken as a band value.
        {"last band line cut by the read limit", longHeaderCurveFile(), "first 16 KiB hold 31 whole lines"},
    };
    for (const Case& c : cases) {
        WarningRecorder warnings;  // Qt only prints a misused QString::arg
        TestWindow w;
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFile(path, c.bytes);
        w->TargetCurves[1][4] = 7;
        const std::vector<int> slidersBefore = sliderValues(*w.window);
        w.dialogs->fileNames = {path};
        emit w->ui->pushButton_2->pressed();
        ASSERT_EQ(w.dialogs->messages.size(), 1) << c.name;
        EXPECT_TRUE(w.dialogs->messages[0].contains(path)) << w.dialogs->messages[0].toStdString();
        EXPECT_TRUE(w.dialogs->messages[0].contains(QString::fromLatin1(c.why))) << w.dialogs->messages[0].toStdString();
        EXPECT_EQ(sliderValues(*w.window), slidersBefore) << c.name;
        EXPECT_EQ(w->TargetCurves[1][4], 7) << c.name;
        for (const QString& warning : WarningRecorder::recorded())
            EXPECT_FALSE(warning.contains(QLatin1String("QString::arg")))
                << c.name << ": the message is put together wrongly: " << warning.toStdString();
    }
    TestWindow w;
    w.dialogs->fileNames = {dir.path(), dir.filePath(QStringLiteral("missing.zelref"))};
    emit w->ui->pushButton_2->pressed();
    emit w->ui->pushButton_2->pressed();
    EXPECT_EQ(w.dialogs->messages.size(), 2);
    EXPECT_EQ(row(*w.window, 3), std::vector<int>(kMakerCurve, kMakerCurve + kBandCount));
}

// Files that are no text of lines at all: a named pipe is refused before it is
// opened (opening it would wait for a writer), and 2 GB of zeros, of which only the
// beginning is read, are not text.
TEST(ReferenceCurveFile, APipeOrAHugeFileOfZerosIsRefusedAsSuch)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.zelref"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zeros = dir.filePath(QStringLiteral("zeros.zelref"));
    {
        QFile f(zeros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(2) << 30));  // sparse: no disk space taken
    }
    struct Case {
        QString path;
        const char* why;
    } cases[] = {
        {pipe, "it is not a regular file"},
        {zeros, "it is not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Should the window open the pipe, a writer comes and goes, so that the test
        // fails instead of waiting for ever.
        std::atomic<bool> done{false};
        std::atomic<bool> pipeWasOpened{false};
        std::thread writer([&] {
            const QByteArray name = QFile::encodeName(pipe);
            while (!done) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    pipeWasOpened = true;
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        TestWindow w;
        w.dialogs->fileNames = {c.path};
        emit w->ui->pushButton_2->pressed();
        done = true;
        writer.join();
        EXPECT_FALSE(pipeWasOpened) << "the window opened the pipe";
        ASSERT_EQ(w.dialogs->messages.size(), 1);
        EXPECT_EQ(w.dialogs->messages[0],
                  QStringLiteral("\"%1\" was not loaded: %2. The current curve is kept.")
                      .arg(c.path, QString::fromLatin1(c.why)));
        EXPECT_EQ(row(*w.window, 3), std::vector<int>(kMakerCurve, kMakerCurve + kBandCount));
    }
}

TEST(ReferenceCurveFile, CancelledDialogsChangeAndShowNothing)
{
    QTemporaryDir dir;
    TestWindow w;
    emit w->ui->pushButton_2->pressed();  // no name: cancelled
    emit w->ui->pushButton_4->pressed();
    EXPECT_TRUE(w.dialogs->messages.isEmpty());
    EXPECT_EQ(w.dialogs->fileDialogCaptions.size(), 2);
    EXPECT_EQ(row(*w.window, 3), std::vector<int>(kMakerCurve, kMakerCurve + kBandCount));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ReferenceCurveFile, AFileThatCannotBeWrittenIsReported)
{
    TestWindow w;
    const QString path = QStringLiteral("/nonexistent-folder/car.zelref");
    w.dialogs->fileNames = {path};
    emit w->ui->pushButton_4->pressed();
    ASSERT_EQ(w.dialogs->messages.size(), 1);
    EXPECT_TRUE(w.dialogs->messages[0].contains(path));
    EXPECT_FALSE(QFile::exists(path));
}
