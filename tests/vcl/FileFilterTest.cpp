// VCL filter strings in Qt's file dialogs.
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/testing/GuiTest.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using vcl::FileFilter;

TEST(VclFilter, SplitsIntoDescriptionsAndPatterns)
{
    struct Case {
        QString vcl;
        QList<FileFilter> filters;
    };
    // Descriptions and patterns alternate between the bars, and semicolons split one pattern field
    // into several. A description with no pattern after it gives no filter, so the last two cases
    // yield an empty list.
    const Case cases[] = {
        {"Tunedeck config (*.vqp)|*.vqp", {{"Tunedeck config (*.vqp)", {"*.vqp"}}}},
        {"KS1-SD-File (*.ks1)|*.ks1|KS2-SD-File (*.ks2)|*.ks2",
         {{"KS1-SD-File (*.ks1)", {"*.ks1"}}, {"KS2-SD-File (*.ks2)", {"*.ks2"}}}},
        {"Pictures|*.png;*.bmp", {{"Pictures", {"*.png", "*.bmp"}}}},
        {"All files|*.*", {{"All files", {"*.*"}}}},
        {"", {}},
        {"Dangling description", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::ParseVclFilter(c.vcl), c.filters) << c.vcl.toStdString();
}

TEST(VclFilter, QtFiltersKeepTheTextAndMatchAnyLetterCase)
{
    struct Case {
        QString vcl;
        QStringList qt;
    };
    // Qt takes the patterns from the last pair of brackets, so a description keeps its own (*.vqp)
    // as text and a second pair follows. Letters become two-letter sets and digits stay: *.vq1
    // gives *.[vV][qQ]1. The pattern *.* becomes * because it stands for every file in a VCL
    // filter, while as a glob it would need a dot in the name.
    const Case cases[] = {
        {"Tunedeck config (*.vqp)|*.vqp", {"Tunedeck config (*.vqp) (*.[vV][qQ][pP])"}},
        {"Tunedeck config (*.hex)|*.hex", {"Tunedeck config (*.hex) (*.[hH][eE][xX])"}},
        {"DSP file (*.vq1)|*.vq1", {"DSP file (*.vq1) (*.[vV][qQ]1)"}},
        {"KS1-SD-File (*.ks1)|*.ks1|KS2-SD-File (*.ks2)|*.ks2",
         {"KS1-SD-File (*.ks1) (*.[kK][sS]1)", "KS2-SD-File (*.ks2) (*.[kK][sS]2)"}},
        {"Pictures|*.png;*.bmp", {"Pictures (*.[pP][nN][gG] *.[bB][mM][pP])"}},
        {"All files|*.*", {"All files (*)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::QtNameFilters(c.vcl), c.qt) << c.vcl.toStdString();
}

TEST(VclFilter, CaseInsensitivePatternsMatchNamesFromOtherSystems)
{
    const QStringList globs = {vcl::CaseInsensitiveGlob("*.vqp")};
    QTemporaryDir dir;
    for (const char* name : {"a.vqp", "B.VQP", "c.Vqp", "d.vq1", "e.vqpx"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    // QDir::Name sorts capitals before small letters, hence B.VQP first; d.vq1 and e.vqpx stay out
    // because the pattern has to fit the whole name.
    const QStringList found = QDir(dir.path()).entryList(globs, QDir::Files, QDir::Name);
    EXPECT_EQ(found, (QStringList{"B.VQP", "a.vqp", "c.Vqp"}));
}

class RealFileDialog : public vcl::testing::GuiTest {};

// The real dialog, driven as a user would: the second filter and a file chosen; the
// dialog object reads back the path and the filter index counted from 1.
TEST_F(RealFileDialog, ReportsTheChosenFileAndFilterIndex)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("card.ks2");
    vcl::QtDialogProvider real;
    app->SetDialogProvider(&real);

    vcl::TSaveDialog save;
    save.SetFilter("KS1-SD-File (*.ks1)|*.ks1|KS2-SD-File (*.ks2)|*.ks2");
    save.SetFilterIndex(1);
    save.SetInitialDir(dir.path());
    QStringList offered;
    QString selectedAtStart;
    // Execute does not return until the dialog closes, so the user's steps are queued beforehand
    // and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->nameFilters();
        selectedAtStart = dialog->selectedNameFilter();
        dialog->selectNameFilter(offered.value(1));
        dialog->selectFile(target);
        // QFileDialog declares accept protected but QDialog has it public; the call through the
        // base still reaches QFileDialog's override.
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(offered, vcl::QtNameFilters(save.Filter()));
    EXPECT_EQ(selectedAtStart, "KS1-SD-File (*.ks1)") << "the user reads the description only";
    EXPECT_EQ(save.FileName(), target);
    // Entry 1 of the list counted from 0 is filter 2 for the VCL. The index was set to 1 before,
    // so the 2 can only come from the dialog.
    EXPECT_EQ(save.FilterIndex(), 2);
    app->SetDialogProvider(&dialogs);
}

TEST_F(RealFileDialog, CancelLeavesFileNameAndIndexAsTheyWere)
{
    vcl::QtDialogProvider real;
    app->SetDialogProvider(&real);
    vcl::TOpenDialog open;
    open.SetFilter("Tunedeck config (*.vqp)|*.vqp");
    // A name set beforehand shows that a cancelled dialog overwrites nothing; the index is never
    // set here and stays at 1.
    open.SetFileName("No File");
    QTimer::singleShot(0, [] {
        if (auto* dialog = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), "No File");
    EXPECT_EQ(open.FilterIndex(), 1);
    app->SetDialogProvider(&dialogs);
}

} // namespace
