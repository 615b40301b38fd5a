// The window as built: every named widget at its place under its parent, the
// texts and ranges it starts with, the stacking order and the pictures.
#include "AnalyzerTestSupport.h"
#include "capture/AudioInfo.h"
#include "window/MainWindowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace sonoview;
using namespace sonoview::test;

namespace {

// One expected widget. The test finds it by name and compares the other three fields with what Qt
// reports for the widget it found.
struct Placed {
    QString name;
    // Compared with the name in the widget's meta object, so it is the exact class: a subclass
    // with its own Q_OBJECT would not match its base class here.
    const char* className;
    // Object name of the direct parent, not of a more distant ancestor.
    QString parent;
    // In the parent's coordinates, as QWidget::geometry() gives it. ppOnTop at (0, 0) lies in
    // groupBox_9 at (322, 0), which lies in groupBox at (0, 499), so on the page it is at (322,
    // 499). Moving a group box therefore changes its own row and leaves the rows of its children
    // alone.
    QRect geometry;
};

QString s(const char* text) { return QString::fromLatin1(text); }

// Builds the table in three steps: the widgets with a row of their own, the seven scale marks of
// the settings page, then six widgets for each band. The order of the rows does not matter, as
// each is looked up by name.
std::vector<Placed> expectedWidgets()
{
    // The grid lines from 20db down to Line_analyzer1_5 are 45 pixels apart, from y 55 to y 460,
    // where the bars end as well (10 + 450). The cells of the button bar start every 161 pixels
    // and are 155 wide, so the sixth ends at 805 + 155 = 960, the width of the window.
    std::vector<Placed> w = {
        {s("stackedWidget"), "QStackedWidget", s("centralWidget"), {0, 0, 960, 550}},
        {s("pBPegel"), "QProgressBar", s("Analyzer"), {0, 0, 900, 10}},
        {s("label_pegelColor"), "QLabel", s("Analyzer"), {0, 0, 900, 10}},
        {s("gbFreq"), "QGroupBox", s("Analyzer"), {0, 462, 901, 19}},
        {s("gBPegelDiff"), "QGroupBox", s("Analyzer"), {0, 482, 901, 19}},
        {s("lbl_attn_2"), "QLabel", s("Analyzer"), {920, 462, 31, 16}},
        {s("lbl_attn_3"), "QLabel", s("Analyzer"), {920, 482, 35, 16}},
        {s("lbl_refcorr"), "QLabel", s("Analyzer"), {903, 24, 51, 20}},
        {s("line_reffcor"), "QFrame", s("Analyzer"), {940, 44, 3, 10}},
        {s("vSrefCor"), "QSlider", s("Analyzer"), {935, 62, 15, 350}},
        {s("vSattn"), "QSlider", s("Analyzer"), {909, 62, 15, 350}},
        {s("line_attn"), "QFrame", s("Analyzer"), {915, 418, 3, 10}},
        {s("lbl_attn"), "QLabel", s("Analyzer"), {911, 433, 41, 16}},
        {s("Line_analyzer1_20db"), "QFrame", s("Analyzer"), {0, 55, 900, 1}},
        {s("Line_analyzer1_15db"), "QFrame", s("Analyzer"), {0, 100, 900, 1}},
        {s("Line_analyzer1_10db"), "QFrame", s("Analyzer"), {0, 145, 900, 1}},
        {s("Line_analyzer1_5db"), "QFrame", s("Analyzer"), {0, 190, 900, 1}},
        {s("Line_analyzer1_0db"), "QFrame", s("Analyzer"), {0, 235, 900, 1}},
        {s("Line_analyzer1_m5db"), "QFrame", s("Analyzer"), {0, 280, 900, 1}},
        {s("Line_analyzer1_m10db"), "QFrame", s("Analyzer"), {0, 325, 900, 1}},
        {s("Line_analyzer1_m15db"), "QFrame", s("Analyzer"), {0, 370, 900, 1}},
        {s("Line_analyzer1_m20db"), "QFrame", s("Analyzer"), {0, 415, 900, 1}},
        {s("Line_analyzer1_5"), "QFrame", s("Analyzer"), {0, 460, 900, 1}},
        {s("Line_analyzer1_trenn1"), "QFrame", s("Analyzer"), {0, 479, 956, 1}},
        {s("groupBox"), "QGroupBox", s("Analyzer"), {0, 499, 960, 52}},
        {s("ppStartStop"), "QPushButton", s("groupBox"), {0, 0, 155, 52}},
        {s("groupBox_3"), "QGroupBox", s("groupBox"), {161, 0, 155, 52}},
        {s("lbl_timer_2"), "QLabel", s("groupBox_3"), {40, 16, 51, 21}},
        {s("lbl_timer"), "QLabel", s("groupBox_3"), {90, 16, 21, 21}},
        {s("groupBox_9"), "QGroupBox", s("groupBox"), {322, 0, 155, 52}},
        {s("ppOnTop"), "QPushButton", s("groupBox_9"), {0, 0, 155, 52}},
        {s("ppSaveImg"), "QPushButton", s("groupBox"), {483, 0, 155, 52}},
        {s("ppSettings"), "QPushButton", s("groupBox"), {644, 0, 155, 52}},
        {s("groupBox_10"), "QGroupBox", s("groupBox"), {805, 0, 155, 52}},
        {s("label_13"), "QLabel", s("groupBox_10"), {2, -3, 149, 61}},
        {s("pushButton_5"), "QPushButton", s("groupBox_10"), {0, 0, 155, 52}},
        {s("groupBox_5"), "QGroupBox", s("Settings"), {0, 0, 960, 52}},
        {s("groupBox_7"), "QGroupBox", s("groupBox_5"), {20, 4, 291, 45}},
        {s("label_92"), "QLabel", s("groupBox_7"), {0, 11, 74, 21}},
        {s("comboDevice"), "QComboBox", s("groupBox_7"), {80, 11, 188, 22}},
        {s("label_10"), "QLabel", s("groupBox_5"), {807, -3, 155, 61}},
        {s("pB_hiddenMenu"), "QPushButton", s("groupBox_5"), {882, 2, 19, 21}},
        {s("groupBox_2"), "QGroupBox", s("Settings"), {0, 45, 961, 454}},
        {s("groupBox_6"), "QGroupBox", s("groupBox_2"), {0, 0, 805, 454}},
        {s("pushButton"), "QPushButton", s("groupBox_6"), {664, 10, 130, 23}},
        {s("pushButton_3"), "QPushButton", s("groupBox_6"), {664, 40, 130, 23}},
        {s("pushButton_2"), "QPushButton", s("groupBox_6"), {664, 70, 130, 23}},
        {s("pushButton_4"), "QPushButton", s("groupBox_6"), {664, 100, 130, 23}},
        {s("grpBox_hidden_2"), "QGroupBox", s("groupBox_2"), {805, 0, 155, 454}},
        {s("grpBox_hidden"), "QGroupBox", s("groupBox_2"), {805, 0, 155, 454}},
        {s("checkBox"), "QCheckBox", s("grpBox_hidden"), {10, 30, 111, 20}},
        {s("label_11"), "QLabel", s("grpBox_hidden"), {25, 50, 61, 20}},
        {s("lE_smooth"), "QLineEdit", s("grpBox_hidden"), {90, 52, 31, 16}},
        {s("checkBox_2"), "QCheckBox", s("grpBox_hidden"), {7, 70, 112, 17}},
        {s("comboBox"), "QComboBox", s("grpBox_hidden"), {23, 93, 101, 22}},
        {s("label_12"), "QLabel", s("grpBox_hidden"), {25, 122, 61, 20}},
        {s("lE_time"), "QLineEdit", s("grpBox_hidden"), {91, 124, 31, 16}},
        {s("groupBox_4"), "QGroupBox", s("Settings"), {0, 499, 960, 52}},
        {s("ppStartStop_2"), "QPushButton", s("groupBox_4"), {0, 0, 155, 52}},
        {s("groupBox_11"), "QGroupBox", s("groupBox_4"), {161, 0, 638, 52}},
        {s("lbl_cright"), "QLabel", s("groupBox_11"), {194, 16, 250, 21}},
        {s("groupBox_8"), "QGroupBox", s("groupBox_4"), {805, 0, 155, 52}},
        {s("lbl_vers"), "QLabel", s("groupBox_8"), {26, 5, 105, 21}},
        {s("lbl_date"), "QLabel", s("groupBox_8"), {26, 26, 105, 21}},
    };
    // The four arrays run in parallel, from the 20dB mark at the top to the -20dB mark at the
    // bottom. The numbers in the names do not follow that order, so a new mark needs an entry at
    // the same index in each array and a higher loop bound.
    const char* scaleLabels[] = {"label_5", "label_4", "label_3", "label_2", "label_6", "label_7", "label_8"};
    const int labelY[] = {9, 110, 160, 210, 260, 310, 409};
    const char* scaleLines[] = {"line_5", "line_2", "line_4", "line_3", "line_7", "line", "line_6"};
    // Written out instead of derived from labelY: a line lies 8 pixels below the top of its label
    // (9 and 17), but the third one just 7 (160 and 167).
    const int lineY[] = {17, 118, 167, 218, 268, 318, 417};
    for (int i = 0; i < 7; ++i) {
        w.push_back({s(scaleLabels[i]), "QLabel", s("groupBox_6"), {620, labelY[i], 31, 15}});
        w.push_back({s(scaleLines[i]), "QFrame", s("groupBox_6"), {17, lineY[i], 600, 1}});
    }
    // The number in the label's name for each band, lowest index first. The numbers 32 to 61 occur
    // once each but not in band order, so no formula gives them.
    const int analyzerLabels[] = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
                                  53, 55, 58, 54, 51, 59, 61, 60, 52, 48, 47, 56, 49, 50, 57};
    // The same for the labels under the sliders, with the numbers 62 to 91. Both arrays hold 30
    // entries and are read at k - 1, so kBandCount must not grow beyond them.
    const int settingsLabels[] = {70, 89, 80, 66, 85, 77, 67, 86, 74, 63, 83, 71, 90, 81, 72,
                                  84, 65, 62, 76, 75, 79, 88, 69, 64, 78, 91, 82, 68, 87, 73};
    // Counts from 1 because the widget names do; positions and arrays use k - 1.
    for (int k = 1; k <= kBandCount; ++k) {
        const QString n = QString::number(k);
        // The live bar and the reference bar of a band share one rectangle, so what is seen
        // depends on the stacking order tested below. Band 30 starts at 30 * 29 = 870 and ends at
        // 900, the width of the meter and the grid lines.
        w.push_back({"b" + n, "QProgressBar", s("Analyzer"), {30 * (k - 1), 10, 30, 450}});
        w.push_back({"b" + n + "_2", "QProgressBar", s("Analyzer"), {30 * (k - 1), 10, 30, 450}});
        // gbFreq and gBPegelDiff both start at x 0 of the page, so the same 30 * (k - 1) puts
        // their labels right under the bar of the band.
        w.push_back({"label_" + QString::number(analyzerLabels[k - 1]), "QLabel", s("gbFreq"),
                     {30 * (k - 1), 0, 30, 16}});
        w.push_back({"diff" + n, "QLabel", s("gBPegelDiff"), {30 * (k - 1), 0, 30, 16}});
        // The first slider has no number in its name; the others run from verticalSlider_2 to
        // verticalSlider_30. They stand 20 pixels apart, the last at 16 + 20 * 29 = 596.
        w.push_back({k == 1 ? s("verticalSlider") : "verticalSlider_" + n, "QSlider", s("groupBox_6"),
                     {16 + 20 * (k - 1), 13, 19, 411}});
        // The labels are 35 wide but the sliders just 20 apart, so odd bands use the row at 425
        // and even ones the row at 438. Band 2 is at (26, 438), band 3 at (46, 425); within a row
        // the labels are then 40 apart and do not overlap. Band 1 has a place and width of its
        // own.
        const QRect labelPlace = k == 1 ? QRect(10, 425, 29, 16)
                                        : QRect(6 + 20 * (k - 1), k % 2 ? 425 : 438, 35, 16);
        w.push_back({"label_" + QString::number(settingsLabels[k - 1]), "QLabel", s("groupBox_6"), labelPlace});
    }
    return w;
}

}  // namespace

// Checks the window itself first, then each row of the table against the live widget tree.
TEST(Form, EveryNamedWidgetSitsAtItsPlaceUnderItsParent)
{
    TestWindow w;
    QMainWindow* window = w.window.get();
    EXPECT_EQ(window->objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(window->size(), QSize(960, 550));
    // Equal minimum and maximum sizes keep the window from being resized, on which the fixed pixel
    // positions in the table rely.
    EXPECT_EQ(window->minimumSize(), QSize(960, 550));
    EXPECT_EQ(window->maximumSize(), QSize(960, 550));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ZEL RealTimeAnalyzer"));
    EXPECT_EQ(window->centralWidget()->objectName(), QStringLiteral("centralWidget"));
    // menuWidget() reports what is there. QMainWindow::menuBar() would create an empty menu bar
    // when asked and so change the window under test.
    EXPECT_EQ(window->menuWidget(), nullptr);

    const std::vector<Placed> expected = expectedWidgets();
    for (const Placed& p : expected) {
        // The search goes through all levels, the page not on show included, so a size of 1 proves
        // that the name exists and is unique in the whole window.
        const QList<QWidget*> found = window->findChildren<QWidget*>(p.name);
        // Must stop the test, not just note the failure: front() on an empty list is undefined.
        ASSERT_EQ(found.size(), 1) << p.name.toStdString();
        QWidget* widget = found.front();
        EXPECT_STREQ(widget->metaObject()->className(), p.className) << p.name.toStdString();
        EXPECT_EQ(widget->parentWidget()->objectName(), p.parent) << p.name.toStdString();
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name.toStdString();
    }
}

// Reads the widgets through the form's own members and arrays, where the test above goes by object
// name, so it also shows that each array index stands for the right band.
TEST(Form, StartsWithTheTextsRangesAndValuesOfAFreshWindow)
{
    TestWindow w;
    MainWindowForm& ui = *w->ui;
    for (int k = 0; k < kBandCount; ++k) {
        EXPECT_EQ(ui.liveBars[k]->orientation(), Qt::Vertical);
        EXPECT_EQ(ui.liveBars[k]->minimum(), -50);
        EXPECT_EQ(ui.liveBars[k]->maximum(), 0);
        EXPECT_EQ(ui.liveBars[k]->value(), -40);
        // The two leading spaces belong to the text shown in the bar.
        EXPECT_EQ(ui.liveBars[k]->text(), QStringLiteral("  -40"));
        // The reference bar lies under the live bar in the same rectangle and carries no number of
        // its own.
        EXPECT_EQ(ui.referenceBars[k]->text(), QString());
        EXPECT_EQ(ui.bandLabels[k]->text(), QString::fromLatin1(BandNames[k]));
        EXPECT_EQ(ui.sliderLabels[k]->text(), QString::fromLatin1(BandNames[k]));
        // The range matches the scale beside the sliders, which is labelled from 20dB to -20dB.
        EXPECT_EQ(ui.targetSliders[k]->minimum(), -20);
        EXPECT_EQ(ui.targetSliders[k]->maximum(), 20);
    }
    EXPECT_EQ(ui.pBPegel->text(), QStringLiteral("-50 dB"));
    EXPECT_EQ(ui.pBPegel->minimum(), -100);
    EXPECT_EQ(ui.vSrefCor->minimum(), -60);
    EXPECT_EQ(ui.vSrefCor->maximum(), 10);
    EXPECT_EQ(ui.vSrefCor->value(), -25);
    EXPECT_EQ(ui.vSattn->minimum(), -30);
    EXPECT_EQ(ui.vSattn->maximum(), 30);
    // The countdown label and the time field lE_time, checked below, start with the same number.
    EXPECT_EQ(ui.lbl_timer->text(), QStringLiteral("20"));
    EXPECT_EQ(ui.ppStartStop->text(), QStringLiteral("START [s]"));
    EXPECT_EQ(ui.ppOnTop->text(), QStringLiteral("ALWAYS ON TOP\nOFF [t]"));
    EXPECT_EQ(ui.ppSaveImg->text(), QStringLiteral("SAVE RESULT [r]"));
    EXPECT_EQ(ui.ppSettings->text(), QStringLiteral("SETTINGS [c]"));
    EXPECT_EQ(ui.ppStartStop_2->text(), QStringLiteral("BACK [b]"));
    // The trailing spaces are part of the caption and are compared too.
    EXPECT_EQ(ui.checkBox_2->text(), QStringLiteral("arithm. middle   "));
    // Right to left puts the box to the right of its text.
    EXPECT_EQ(ui.checkBox->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(ui.lE_smooth->text(), QStringLiteral("8"));
    EXPECT_EQ(ui.lE_time->text(), QStringLiteral("20"));
    // Stops here on a wrong count, so that index 2 below is known to exist. The first two entries
    // are checked in the next test.
    ASSERT_EQ(ui.comboBox->count(), 3);
    EXPECT_EQ(ui.comboBox->itemText(2), QStringLiteral("Rectangular"));
    EXPECT_FALSE(ui.comboBox->isEditable());
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.Analyzer);
    EXPECT_EQ(ui.stackedWidget->widget(1), ui.Settings);
    // The form's initial values reached no slot: the analysis keeps its own defaults.
    EXPECT_EQ(w->audioInfo->smoothing, 8);
    EXPECT_EQ(w->audioInfo->windowName, QStringLiteral("Hann"));
}

// The fixed captions of both pages with the weight and size the form gives them (0:
// no size of its own in the form). The band names are checked above.
TEST(Form, CaptionsAndTheirFonts)
{
    TestWindow w;
    struct Case {
        const char* name;
        // Null where the text itself is not compared; the widget must still have a text property.
        const char* text;
        bool bold;
        int pointSize;
    } cases[] = {
        {"lbl_attn_2", "Freq", true, 0},          {"lbl_attn_3", "Offset", true, 0},
        {"lbl_refcorr", "Ref Corr.", true, 0},    {"lbl_attn", "Atten.", true, 0},
        {"ppStartStop", "START [s]", true, 11},   {"lbl_timer_2", "TIME:", true, 11},
        {"lbl_timer", "20", true, 11},            {"ppOnTop", "ALWAYS ON TOP\nOFF [t]", true, 11},
        {"ppSaveImg", "SAVE RESULT [r]", true, 11}, {"ppSettings", "SETTINGS [c]", true, 11},
        {"pushButton_5", "", false, 0},           {"label_92", "Audio device", true, 8},
        {"pB_hiddenMenu", "", false, 0},          {"label_5", "20dB", true, 0},
        {"label_4", "10dB", true, 0},             {"label_3", "5dB", true, 0},
        {"label_2", "0dB", true, 0},              {"label_6", "-5dB", true, 0},
        {"label_7", "-10dB", true, 0},            {"label_8", "-20dB", true, 0},
        {"pushButton", "Load ZEL Reference", true, 0}, {"pushButton_3", "Load Flat", true, 0},
        {"pushButton_2", "Load File", true, 0},   {"pushButton_4", "Save File", true, 0},
        {"checkBox", "moving average", false, 0}, {"label_11", "Smoothing:", false, 0},
        {"checkBox_2", "arithm. middle   ", false, 0}, {"label_12", "Time:", false, 0},
        {"ppStartStop_2", "BACK [b]", true, 11},  {"lbl_cright", nullptr, true, 11},
        {"lbl_vers", "Version 1.01", true, 11},   {"lbl_date", "2013-04-12", true, 11},
    };
    for (const Case& c : cases) {
        QWidget* widget = w->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        // Read as a property so that one loop serves labels, push buttons and check boxes without
        // casts.
        const QVariant text = widget->property("text");
        // A widget without a text property gives an invalid QVariant, whose toString() is empty
        // and would pass for the rows that expect "", such as pushButton_5.
        ASSERT_TRUE(text.isValid()) << c.name;
        // QString::fromUtf8 turns a null pointer into an empty string, so without this test the
        // row of lbl_cright would demand an empty caption.
        if (c.text) {
            EXPECT_EQ(text.toString(), QString::fromUtf8(c.text)) << c.name;
        }
        // font() is the font in effect, including what the widget inherits from its parents, so a
        // bold group box would show up in its children here.
        EXPECT_EQ(widget->font().bold(), c.bold) << c.name;
        // A size the form leaves open comes from the surrounding font, which can differ between
        // systems, so it is not compared.
        if (c.pointSize) {
            EXPECT_EQ(widget->font().pointSize(), c.pointSize) << c.name;
        }
    }
    // Entries of a combo box are not widgets and cannot be rows of the table above.
    EXPECT_EQ(w->ui->comboBox->itemText(0), QStringLiteral("Hann"));
    EXPECT_EQ(w->ui->comboBox->itemText(1), QStringLiteral("Hamming"));
    EXPECT_EQ(w->ui->pBPegel->font().pointSize(), 7);
}

// Bottom to top: reference bars, live bars, the band labels, the meter, the sliders,
// the captions, the grid lines, the button bar, the meter's colour overlay, the top grid line.
TEST(Form, StackingOrderOfTheAnalyzerPage)
{
    TestWindow w;
    // Qt keeps the child widgets of a parent in stacking order in this list: raise() moves a
    // widget to its end, lower() to its start. A later index therefore means drawn on top.
    const QObjectList& children = w->ui->Analyzer->children();
    // Gives the index of a child of the page by name, or -1 if there is none. With -1 as the upper
    // name of a pair the comparison below fails, since no index is less than -1.
    auto place = [&](const char* name) {
        // The index is an int like the -1 below; a lambda without a declared return type does not
        // compile if its returns differ in type.
        for (int i = 0; i < children.size(); ++i)
            if (children[i]->objectName() == QLatin1String(name))
                return i;
        return -1;
    };
    // The first and last bar stand for their whole group: b30_2 below b1 fails if the bars were
    // stacked band by band. label_pegelColor has the same rectangle as pBPegel and must come later
    // to colour it, and the grid lines cross the bars, which would cover them if they came later.
    const char* order[] = {"b1_2", "b30_2", "b1", "b30", "gbFreq", "pBPegel", "vSrefCor", "gBPegelDiff",
                           "vSattn", "lbl_attn", "Line_analyzer1_0db", "Line_analyzer1_trenn1", "groupBox",
                           "label_pegelColor", "Line_analyzer1_20db"};
    // Comparing neighbours is enough: if each is below the next, the whole chain is in order.
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(place(order[i - 1]), place(order[i])) << order[i - 1] << " below " << order[i];

    // grpBox_hidden and grpBox_hidden_2 share one rectangle, so the later one covers the other
    // when both are visible.
    const QObjectList& box = w->ui->groupBox_2->children();
    EXPECT_LT(box.indexOf(w->ui->grpBox_hidden_2), box.indexOf(w->ui->groupBox_6));
    EXPECT_LT(box.indexOf(w->ui->groupBox_6), box.indexOf(w->ui->grpBox_hidden));
}

TEST(Form, PicturesAreCompiledInAtTheirSizes)
{
    testApplication();
    // A resource that is absent or cannot be decoded gives a null image of size 0 x 0, so the size
    // also proves that the picture was built in and can be read.
    EXPECT_EQ(QImage(QStringLiteral(":/new/prefix1/rta.png")).size(), QSize(256, 256));
    EXPECT_EQ(QImage(QStringLiteral(":/new/prefix1/zel.png")).size(), QSize(150, 50));
    TestWindow w;
    // An icon can hold pictures of several sizes, so just its presence is checked.
    EXPECT_FALSE(w->windowIcon().isNull());
    // pixmap() returns the picture the label holds, not the part it draws: label_13 is 149 wide
    // and still reports the full 150 x 50.
    EXPECT_EQ(w->ui->label_13->pixmap().size(), QSize(150, 50));
    EXPECT_EQ(w->ui->label_10->pixmap().size(), QSize(150, 50));
}
