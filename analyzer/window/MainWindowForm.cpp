/*
 * Builds the window's widget tree in code: an Analyzer page and a Settings page inside one stacked
 * widget, placed by fixed pixel coordinates. The small factories in the unnamed namespace create,
 * name, place and style one widget each, and setupUi calls them in stacking order and keeps the
 * pointers that MainWindow uses later. Fonts and texts follow once the widgets exist, then the
 * first page is chosen and the slots are connected. Widgets belong to their Qt parents. Object
 * names are part of the contract, because the slot connection and a label lookup both go by name.
 */
#include "window/MainWindowForm.h"

#include "window/FormStyles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace styles = sonoview::styles;
using sonoview::kBandCount;

namespace {

// Object names of the band labels, in band order (band 1 = 25 Hz first).
constexpr int kAnalyzerLabelNumbers[kBandCount] = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                                                   42, 43, 44, 45, 46, 53, 55, 58, 54, 51,
                                                   59, 61, 60, 52, 48, 47, 56, 49, 50, 57};
// Together the two tables use label_32 to label_91 once each, so no band label shares a name with
// another or with the fixed labels such as label_2 or label_92. Band 1, for example, is label_32
// on the Analyzer page and label_70 on the Settings page.
constexpr int kSettingsLabelNumbers[kBandCount] = {70, 89, 80, 66, 85, 77, 67, 86, 74, 63,
                                                   83, 71, 90, 81, 72, 84, 65, 62, 76, 75,
                                                   79, 88, 69, 64, 78, 91, 82, 68, 87, 73};

// W needs a constructor that takes just the parent. The parent owns the result, so callers may
// drop the pointer, and the geometry is relative to that parent, not to the window.
template <typename W>
W* make(QWidget* parent, const char* name, QRect geometry)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// A pointSize of 0 keeps the default size, since Qt rejects point sizes that are not positive.
// Without a family the font is DejaVu Sans.
QFont boldFont(int pointSize = 0, const char* family = nullptr)
{
    QFont f(QString::fromLatin1(family ? family : "DejaVu Sans"));
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setBold(true);
    return f;
}

// Captions that must fit their fixed boxes use the condensed face.
QFont condensedBold(int pointSize = 0)
{
    return boldFont(pointSize, "DejaVu Sans Condensed");
}

// A null style sets no sheet of its own, though sheets of the ancestors still apply. An empty
// alignment leaves QLabel's default, left and vertically centred. Setting the font here also marks
// the label as having its own, which keeps the font pass in setupUi from replacing it.
QLabel* label(QWidget* parent, const char* name, QRect geometry, const QFont& font,
              const char* style = nullptr, Qt::Alignment alignment = {})
{
    auto* l = make<QLabel>(parent, name, geometry);
    l->setFont(font);
    if (style)
        l->setStyleSheet(QString::fromLatin1(style));
    if (alignment)
        l->setAlignment(alignment);
    return l;
}

QFrame* line(QWidget* parent, const char* name, QRect geometry, QFrame::Shape shape,
             QFrame::Shadow shadow, const char* style = nullptr)
{
    auto* f = make<QFrame>(parent, name, geometry);
    f->setFrameShape(shape);
    f->setFrameShadow(shadow);
    if (style)
        f->setStyleSheet(QString::fromLatin1(style));
    return f;
}

QGroupBox* box(QWidget* parent, const char* name, QRect geometry, const char* style)
{
    auto* g = make<QGroupBox>(parent, name, geometry);
    if (style)
        g->setStyleSheet(QString::fromLatin1(style));
    return g;
}

QPushButton* barButton(QWidget* parent, const char* name, QRect geometry)
{
    auto* b = make<QPushButton>(parent, name, geometry);
    b->setFont(boldFont(11));
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setStyleSheet(QString::fromLatin1(styles::kButton));
    return b;
}

QPushButton* curveButton(QWidget* parent, const char* name, QRect geometry)
{
    auto* b = make<QPushButton>(parent, name, geometry);
    b->setFont(condensedBold());
    b->setFlat(true);
    b->setStyleSheet(QString::fromLatin1(styles::kCurveButton));
    return b;
}

// The range is set before the value because a slider clamps: with Qt's initial range of 0 to 99, a
// start value of -25 would become 0.
QSlider* slider(QWidget* parent, const QString& name, QRect geometry, int minimum, int maximum,
                int value)
{
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setObjectName(name);
    s->setGeometry(geometry);
    s->setRange(minimum, maximum);
    s->setSingleStep(1);
    s->setValue(value);
    s->setStyleSheet(QString::fromLatin1(styles::kSlider));
    return s;
}

// `band` counts from 0 and gives the column, 30 px each: band 29 starts at x = 870 and ends at
// 900. The height of 450 px covers 50 units, so one unit is 9 px, and the grid lines of the
// Analyzer page rely on that scale.
QProgressBar* bandBar(QWidget* parent, const QString& name, int band, const char* style)
{
    auto* b = new QProgressBar(parent);
    b->setObjectName(name);
    b->setGeometry(30 * band, 10, 30, 450);
    b->setOrientation(Qt::Vertical);
    b->setInvertedAppearance(false);
    // Must come before setValue: a progress bar ignores a value outside its range, and -40 lies
    // outside the initial 0 to 100.
    b->setRange(-50, 0);
    b->setValue(-40);
    b->setStyleSheet(QString::fromLatin1(style));
    return b;
}

QString numbered(const char* stem, int number)
{
    return QString::fromLatin1(stem) + QString::number(number);
}

}  // namespace

// Call once, on a new window, before any of the form's pointers is used. The slots are connected
// by name at the very end, so the start values and texts set here do not reach them; MainWindow
// has not yet created audioInfo at that point. The names must keep matching slots of the form
// on_<object name>_<signal>: a renamed widget still compiles but loses its slot.
void MainWindowForm::setupUi(QMainWindow* window)
{
    // 1. The window: fixed size, icon.
    window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(960, 550);
    window->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Equal minimum and maximum sizes are what keep the user from resizing the window; a size
    // policy matters only inside a layout.
    window->setMinimumSize(960, 550);
    window->setMaximumSize(960, 550);
    window->setWindowIcon(QIcon(QStringLiteral(":/new/prefix1/rta.png")));

    // 2. Every widget under its parent, in stacking order (later ones lie on top).
    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setStyleSheet(QString::fromLatin1(styles::kCentral));
    stackedWidget = make<QStackedWidget>(centralWidget, "stackedWidget", {0, 0, 960, 550});
    // The pages are made without a parent because addWidget hands them to the stacked widget. The
    // order of the two addWidget calls fixes the indexes: 0 is Analyzer, 1 is Settings.
    Analyzer = new QWidget();
    Analyzer->setObjectName(QStringLiteral("Analyzer"));
    Settings = new QWidget();
    Settings->setObjectName(QStringLiteral("Settings"));
    stackedWidget->addWidget(Analyzer);
    stackedWidget->addWidget(Settings);

    // Analyzer page.
    for (int k = 0; k < kBandCount; ++k)
        referenceBars[k] = bandBar(Analyzer, numbered("b", k + 1) + QStringLiteral("_2"), k,
                                   styles::kReferenceBar);
    // Same rectangles as the reference bars but made later, so b1 lies exactly over b1_2. Swapping
    // the two loops would put the reference bars on top.
    for (int k = 0; k < kBandCount; ++k)
        liveBars[k] = bandBar(Analyzer, numbered("b", k + 1), k, styles::kLiveBar);

    const QFont bandFont = boldFont(0, "DejaVu Sans Condensed");
    gbFreq = box(Analyzer, "gbFreq", {0, 462, 901, 19}, styles::kBlackBorder);
    gbFreq->setFlat(true);
    for (int k = 0; k < kBandCount; ++k) {
        // The name is computed, so the label is made with an empty one and named on the next
        // statement.
        bandLabels[k] = label(gbFreq, "", {30 * k, 0, 30, 16}, bandFont, styles::kWhiteText,
                              Qt::AlignCenter);
        bandLabels[k]->setObjectName(numbered("label_", kAnalyzerLabelNumbers[k]));
    }

    // Ends at y = 10, where the band bars begin. 900 px for 100 units makes 9 px a unit here too,
    // but horizontally.
    pBPegel = make<QProgressBar>(Analyzer, "pBPegel", {0, 0, 900, 10});
    pBPegel->setOrientation(Qt::Horizontal);
    pBPegel->setRange(-100, 0);
    pBPegel->setValue(-50);
    pBPegel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont meterFont(QStringLiteral("DejaVu Sans"));
    meterFont.setPointSize(7);
    pBPegel->setFont(meterFont);
    pBPegel->setStyleSheet(QString::fromLatin1(styles::kMeter));

    // The start value has to agree with referenceCorrection in MainWindow, also -25, because
    // setting it here calls no slot. The same holds for vSattn and attenuation, both 0.
    vSrefCor = slider(Analyzer, QStringLiteral("vSrefCor"), {935, 62, 15, 350}, -60, 10, -25);

    gBPegelDiff = box(Analyzer, "gBPegelDiff", {0, 482, 901, 19}, styles::kBlackBorder);
    gBPegelDiff->setFlat(true);
    for (int k = 0; k < kBandCount; ++k) {
        diffLabels[k] = label(gBPegelDiff, "", {30 * k, 0, 30, 16}, bandFont, styles::kWhiteText,
                              Qt::AlignCenter);
        diffLabels[k]->setObjectName(numbered("diff", k + 1));
    }

    vSattn = slider(Analyzer, QStringLiteral("vSattn"), {909, 62, 15, 350}, -30, 30, 0);

    lbl_attn_2 = label(Analyzer, "lbl_attn_2", {920, 462, 31, 16}, condensedBold(7), styles::kWhiteText);
    lbl_attn_3 = label(Analyzer, "lbl_attn_3", {920, 482, 35, 16}, condensedBold(7), styles::kWhiteText);
    lbl_refcorr = label(Analyzer, "lbl_refcorr", {903, 24, 51, 20}, condensedBold(7));
    line_reffcor = line(Analyzer, "line_reffcor", {940, 44, 3, 10}, QFrame::VLine, QFrame::Plain);
    line_attn = line(Analyzer, "line_attn", {915, 418, 3, 10}, QFrame::VLine, QFrame::Plain);
    lbl_attn = label(Analyzer, "lbl_attn", {911, 433, 41, 16}, condensedBold(7));

    struct GridLine {
        const char* name;
        int y;
    };
    static constexpr GridLine gridLines[] = {
        {"Line_analyzer1_15db", 100}, {"Line_analyzer1_10db", 145}, {"Line_analyzer1_5db", 190},
        {"Line_analyzer1_0db", 235},  {"Line_analyzer1_m5db", 280}, {"Line_analyzer1_m10db", 325},
        {"Line_analyzer1_m15db", 370}, {"Line_analyzer1_m20db", 415}, {"Line_analyzer1_5", 460},
    };
    for (const GridLine& g : gridLines)
        line(Analyzer, g.name, {0, g.y, 900, 1}, QFrame::HLine, QFrame::Sunken, styles::kGridLine);
    line(Analyzer, "Line_analyzer1_trenn1", {0, 479, 956, 1}, QFrame::HLine, QFrame::Sunken,
         styles::kGridLine);

    // The bar holds six cells 155 px wide with gaps of 6 px, so they start at 0, 161, 322, 483,
    // 644 and 805, and the last ends at 960. The bar of the Settings page keeps the same outer
    // cells.
    groupBox = box(Analyzer, "groupBox", {0, 499, 960, 52}, styles::kBarPanel);
    ppStartStop = barButton(groupBox, "ppStartStop", {0, 0, 155, 52});
    groupBox_3 = box(groupBox, "groupBox_3", {161, 0, 155, 52}, styles::kPanel);
    lbl_timer_2 = label(groupBox_3, "lbl_timer_2", {40, 16, 51, 21}, boldFont(11));
    lbl_timer = label(groupBox_3, "lbl_timer", {90, 16, 21, 21}, boldFont(11), nullptr,
                      Qt::AlignRight | Qt::AlignVCenter);
    groupBox_9 = box(groupBox, "groupBox_9", {322, 0, 155, 52}, styles::kPanel);
    ppOnTop = barButton(groupBox_9, "ppOnTop", {0, 0, 155, 52});
    ppSaveImg = barButton(groupBox, "ppSaveImg", {483, 0, 155, 52});
    ppSettings = barButton(groupBox, "ppSettings", {644, 0, 155, 52});
    groupBox_10 = box(groupBox, "groupBox_10", {805, 0, 155, 52}, styles::kPanel);
    label_13 = make<QLabel>(groupBox_10, "label_13", {2, -3, 149, 61});
    label_13->setPixmap(QPixmap(QStringLiteral(":/new/prefix1/zel.png")));
    // Covers the picture and is made after it, so the clicks land on the button and not on the
    // label.
    pushButton_5 = make<QPushButton>(groupBox_10, "pushButton_5", {0, 0, 155, 52});
    pushButton_5->setStyleSheet(QString::fromLatin1(styles::kTransparent));
    pushButton_5->setFocusPolicy(Qt::NoFocus);  // invisible: no focus frame, no Tab stop

    // Has the meter's exact rectangle and is made later, so it lies over pBPegel. The two must be
    // moved or resized together.
    label_pegelColor = make<QLabel>(Analyzer, "label_pegelColor", {0, 0, 900, 10});
    label_pegelColor->setStyleSheet(QString::fromLatin1(styles::kMeterOverlayStart));
    // Continues the grid one step above y = 100: (460 - 55) / 9 = 45 units from the bottom, a bar
    // value of -5.
    line(Analyzer, "Line_analyzer1_20db", {0, 55, 900, 1}, QFrame::HLine, QFrame::Sunken,
         styles::kGridLine);

    // Settings page.
    groupBox_5 = box(Settings, "groupBox_5", {0, 0, 960, 52}, styles::kBlackPanel);
    groupBox_7 = box(groupBox_5, "groupBox_7", {20, 4, 291, 45}, nullptr);
    label_92 = label(groupBox_7, "label_92", {0, 11, 74, 21}, condensedBold(8), nullptr, Qt::AlignCenter);
    // Stays empty here: MainWindow adds the inputs after setupUi, each with its CaptureDevice as
    // item data.
    comboDevice = make<QComboBox>(groupBox_7, "comboDevice", {80, 11, 188, 22});
    comboDevice->setStyleSheet(QString::fromLatin1(styles::kDeviceCombo));
    comboDevice->setFrame(true);
    comboDevice->setEditable(false);
    label_10 = make<QLabel>(groupBox_5, "label_10", {807, -3, 155, 61});
    label_10->setPixmap(QPixmap(QStringLiteral(":/new/prefix1/zel.png")));
    // A 19 by 21 px spot on top of the picture in label_10, which is why it has to be made after
    // that label.
    pB_hiddenMenu = make<QPushButton>(groupBox_5, "pB_hiddenMenu", {882, 2, 19, 21});
    pB_hiddenMenu->setStyleSheet(QString::fromLatin1(styles::kTransparent));
    pB_hiddenMenu->setFocusPolicy(Qt::NoFocus);

    groupBox_2 = box(Settings, "groupBox_2", {0, 45, 961, 454}, styles::kBlackPanel);
    // Shares its rectangle with grpBox_hidden, made later on top of it. When MainWindow hides that
    // box, this panel is what remains visible there.
    grpBox_hidden_2 = box(groupBox_2, "grpBox_hidden_2", {805, 0, 155, 454}, styles::kBlackPanel);
    groupBox_6 = box(groupBox_2, "groupBox_6", {0, 0, 805, 454}, nullptr);
    for (int k = 0; k < kBandCount; ++k) {
        // The first slider has no number, to match on_verticalSlider_valueChanged; the others run
        // from verticalSlider_2 to verticalSlider_30.
        const QString name = k == 0 ? QStringLiteral("verticalSlider")
                                    : numbered("verticalSlider_", k + 1);
        targetSliders[k] = slider(groupBox_6, name, {16 + 20 * k, 13, 19, 411}, -20, 20, 0);
    }
    const QFont sliderLabelFont = boldFont(8);
    for (int k = 0; k < kBandCount; ++k) {
        // Labels 35 px wide do not fit a 20 px pitch, so odd k goes 13 px lower. Within a row the
        // pitch is then 40 px: k = 1 covers x = 26 to 61 and k = 3 starts at 66. The first label
        // is narrower and starts at x = 10.
        const QRect place = k == 0 ? QRect(10, 425, 29, 16)
                                   : QRect(6 + 20 * k, k % 2 == 0 ? 425 : 438, 35, 16);
        sliderLabels[k] = label(groupBox_6, "", place, sliderLabelFont, styles::kWhiteText,
                                Qt::AlignCenter);
        sliderLabels[k]->setObjectName(numbered("label_", kSettingsLabelNumbers[k]));
    }
    struct ScaleMark {
        const char* label;
        int labelY;
        const char* line;
        int lineY;
        const char* text;
    };
    // Used twice: here to place labels and lines, and further down to find the labels again for
    // their texts. The positions follow the sliders at about 10 px per dB, with 0dB at y = 218 and
    // -5dB at 268.
    static constexpr ScaleMark marks[] = {
        {"label_5", 9, "line_5", 17, "20dB"},     {"label_4", 110, "line_2", 118, "10dB"},
        {"label_3", 160, "line_4", 167, "5dB"},   {"label_2", 210, "line_3", 218, "0dB"},
        {"label_6", 260, "line_7", 268, "-5dB"},  {"label_7", 310, "line", 318, "-10dB"},
        {"label_8", 409, "line_6", 417, "-20dB"},
    };
    for (const ScaleMark& m : marks) {
        label(groupBox_6, m.label, {620, m.labelY, 31, 15}, condensedBold(7), styles::kWhiteText,
              Qt::AlignRight | Qt::AlignVCenter);
        auto* l = line(groupBox_6, m.line, {17, m.lineY, 600, 1}, QFrame::HLine, QFrame::Plain,
                       styles::kOrangeLine);
        l->setLineWidth(1);
    }
    // pushButton_3 is made before pushButton_2 because it stands above it, and Qt's Tab order
    // follows the order of creation.
    pushButton = curveButton(groupBox_6, "pushButton", {664, 10, 130, 23});
    pushButton_3 = curveButton(groupBox_6, "pushButton_3", {664, 40, 130, 23});
    pushButton_2 = curveButton(groupBox_6, "pushButton_2", {664, 70, 130, 23});
    pushButton_4 = curveButton(groupBox_6, "pushButton_4", {664, 100, 130, 23});

    grpBox_hidden = box(groupBox_2, "grpBox_hidden", {805, 0, 155, 454}, styles::kHiddenBox);

    checkBox = make<QCheckBox>(grpBox_hidden, "checkBox", {10, 30, 111, 20});
    // Right to left puts the tick box to the right of its caption, in line with the fields below.
    checkBox->setLayoutDirection(Qt::RightToLeft);
    label_11 = make<QLabel>(grpBox_hidden, "label_11", {25, 50, 61, 20});
    lE_smooth = make<QLineEdit>(grpBox_hidden, "lE_smooth", {90, 52, 31, 16});
    lE_smooth->setStyleSheet(QString::fromLatin1(styles::kWhiteBackground));
    checkBox_2 = make<QCheckBox>(grpBox_hidden, "checkBox_2", {7, 70, 112, 17});
    checkBox_2->setLayoutDirection(Qt::RightToLeft);
    comboBox = make<QComboBox>(grpBox_hidden, "comboBox", {23, 93, 101, 22});
    comboBox->setEditable(false);
    comboBox->setStyleSheet(QString::fromLatin1(styles::kWhiteBackground));
    label_12 = make<QLabel>(grpBox_hidden, "label_12", {25, 122, 61, 20});
    lE_time = make<QLineEdit>(grpBox_hidden, "lE_time", {91, 124, 31, 16});
    lE_time->setStyleSheet(QString::fromLatin1(styles::kWhiteBackground));

    groupBox_4 = box(Settings, "groupBox_4", {0, 499, 960, 52}, styles::kBarPanel);
    ppStartStop_2 = barButton(groupBox_4, "ppStartStop_2", {0, 0, 155, 52});
    groupBox_11 = box(groupBox_4, "groupBox_11", {161, 0, 638, 52}, styles::kPanel);
    lbl_cright = label(groupBox_11, "lbl_cright", {194, 16, 250, 21}, boldFont(11),
                       styles::kWhiteText, Qt::AlignCenter);
    groupBox_8 = box(groupBox_4, "groupBox_8", {805, 0, 155, 52}, styles::kVersionPanel);
    lbl_vers = label(groupBox_8, "lbl_vers", {26, 5, 105, 21}, boldFont(11), styles::kWhiteText,
                     Qt::AlignCenter);
    lbl_date = label(groupBox_8, "lbl_date", {26, 26, 105, 21}, boldFont(11), styles::kWhiteText,
                     Qt::AlignCenter);

    window->setCentralWidget(centralWidget);

    // Style sheets stop fonts from passing down to children, so every widget without
    // a font of its own gets the window's font here; the expert box's captions are
    // narrow and take the condensed face.
    QFont windowFont(QStringLiteral("DejaVu Sans"));
    windowFont.setPointSize(8);
    QFont expertFont(QStringLiteral("DejaVu Sans Condensed"));
    expertFont.setPointSize(8);
    window->setFont(windowFont);
    // Has to run after the last widget is made, or a later one would miss its font. WA_SetFont is
    // set on widgets that were given a font explicitly, so the bold captions and the 7 point meter
    // keep theirs.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->testAttribute(Qt::WA_SetFont))
            w->setFont(grpBox_hidden->isAncestorOf(w) ? expertFont : windowFont);
    }

    // 3. Texts.
    window->setWindowTitle(QStringLiteral("ZEL RealTimeAnalyzer"));
    for (int k = 0; k < kBandCount; ++k) {
        // %v stands for the current value, so a live bar at -40 reads "-40" after two spaces. The
        // empty format below leaves the reference bars without text, as they lie under the live
        // ones.
        liveBars[k]->setFormat(QStringLiteral("  %v"));
        referenceBars[k]->setFormat(QString());
        bandLabels[k]->setText(QString::fromLatin1(sonoview::BandNames[k]));
        sliderLabels[k]->setText(QString::fromLatin1(sonoview::BandNames[k]));
        diffLabels[k]->setText(QStringLiteral("0"));
    }
    pBPegel->setFormat(QStringLiteral("%v dB"));
    lbl_attn_2->setText(QStringLiteral("Freq"));
    lbl_attn_3->setText(QStringLiteral("Offset"));
    lbl_refcorr->setText(QStringLiteral("Ref Corr."));
    lbl_attn->setText(QStringLiteral("Atten."));
    ppStartStop->setText(QStringLiteral("START [s]"));
    lbl_timer_2->setText(QStringLiteral("TIME:"));
    lbl_timer->setText(QStringLiteral("20"));
    ppOnTop->setText(QStringLiteral("ALWAYS ON TOP\nOFF [t]"));
    ppSaveImg->setText(QStringLiteral("SAVE RESULT [r]"));
    ppSettings->setText(QStringLiteral("SETTINGS [c]"));
    label_92->setText(QStringLiteral("Audio device"));
    for (const ScaleMark& m : marks)
        groupBox_6->findChild<QLabel*>(QString::fromLatin1(m.label))->setText(QString::fromLatin1(m.text));
    pushButton->setText(QStringLiteral("Load ZEL Reference"));
    pushButton_3->setText(QStringLiteral("Load Flat"));
    pushButton_2->setText(QStringLiteral("Load File"));
    pushButton_4->setText(QStringLiteral("Save File"));
    checkBox->setText(QStringLiteral("moving average"));
    label_11->setText(QStringLiteral("Smoothing:"));
    lE_smooth->setText(QStringLiteral("8"));
    checkBox_2->setText(QStringLiteral("arithm. middle   "));
    // MainWindow connects this combo after setupUi returns, so filling it and choosing Hann calls
    // no handler. The handler receives the entry's text, not its index, so a changed caption
    // changes what it is given.
    comboBox->addItems({QStringLiteral("Hann"), QStringLiteral("Hamming"), QStringLiteral("Rectangular")});
    comboBox->setCurrentIndex(0);
    label_12->setText(QStringLiteral("Time:"));
    // Matches the start value of measureTicks: 40 ticks of 500 ms are 20 s. lbl_timer shows the
    // same 20, so the three have to change together.
    lE_time->setText(QStringLiteral("20"));
    ppStartStop_2->setText(QStringLiteral("BACK [b]"));
    lbl_cright->setText(QStringLiteral("$COPYRIGHT"));
    lbl_vers->setText(QStringLiteral("$VERSION"));
    lbl_date->setText(QStringLiteral("$DATE"));

    // 4. The Analyzer page first.
    stackedWidget->setCurrentIndex(0);

    // 5. Slots by name, last.
    QMetaObject::connectSlotsByName(window);
}
