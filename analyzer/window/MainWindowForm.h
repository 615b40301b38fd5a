#pragma once

#include "analysis/BandEdges.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QWidget;

// The analyzer's window: a fixed 960 x 550 window without layouts, every widget at
// its place, colours from style sheets. Two pages: the live Analyzer page and the
// Settings page with the target curve, the device choice and the expert box.
// Every widget carries its object name; the window's slots are connected by name.
struct MainWindowForm {
    QWidget* centralWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    // Analyzer page
    QWidget* Analyzer = nullptr;
    std::array<QProgressBar*, sonoview::kBandCount> referenceBars{};  // b1_2 ... b30_2
    std::array<QProgressBar*, sonoview::kBandCount> liveBars{};       // b1 ... b30
    QGroupBox* gbFreq = nullptr;
    std::array<QLabel*, sonoview::kBandCount> bandLabels{};  // label_32 ... (band order)
    QProgressBar* pBPegel = nullptr;
    QSlider* vSrefCor = nullptr;
    QGroupBox* gBPegelDiff = nullptr;
    std::array<QLabel*, sonoview::kBandCount> diffLabels{};  // diff1 ... diff30
    QSlider* vSattn = nullptr;
    QLabel* lbl_attn_2 = nullptr;
    QLabel* lbl_attn_3 = nullptr;
    QLabel* lbl_refcorr = nullptr;
    QLabel* lbl_attn = nullptr;
    QFrame* line_reffcor = nullptr;
    QFrame* line_attn = nullptr;
    QGroupBox* groupBox = nullptr;
    QPushButton* ppStartStop = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QLabel* lbl_timer_2 = nullptr;
    QLabel* lbl_timer = nullptr;
    QGroupBox* groupBox_9 = nullptr;
    QPushButton* ppOnTop = nullptr;
    QPushButton* ppSaveImg = nullptr;
    QPushButton* ppSettings = nullptr;
    QGroupBox* groupBox_10 = nullptr;
    QLabel* label_13 = nullptr;
    QPushButton* pushButton_5 = nullptr;
    QLabel* label_pegelColor = nullptr;

    // Settings page
    QWidget* Settings = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QGroupBox* groupBox_7 = nullptr;
    QLabel* label_92 = nullptr;
    QComboBox* comboDevice = nullptr;
    QLabel* label_10 = nullptr;
    QPushButton* pB_hiddenMenu = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGroupBox* grpBox_hidden_2 = nullptr;
    QGroupBox* groupBox_6 = nullptr;
    std::array<QSlider*, sonoview::kBandCount> targetSliders{};  // verticalSlider ... _30
    std::array<QLabel*, sonoview::kBandCount> sliderLabels{};    // label_70 ... (band order)
    QPushButton* pushButton = nullptr;
    QPushButton* pushButton_2 = nullptr;
    QPushButton* pushButton_3 = nullptr;
    QPushButton* pushButton_4 = nullptr;
    QGroupBox* grpBox_hidden = nullptr;
    QCheckBox* checkBox = nullptr;
    QLabel* label_11 = nullptr;
    QLineEdit* lE_smooth = nullptr;
    QCheckBox* checkBox_2 = nullptr;
    QComboBox* comboBox = nullptr;
    QLabel* label_12 = nullptr;
    QLineEdit* lE_time = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QPushButton* ppStartStop_2 = nullptr;
    QGroupBox* groupBox_11 = nullptr;
    QLabel* lbl_cright = nullptr;
    QGroupBox* groupBox_8 = nullptr;
    QLabel* lbl_vers = nullptr;
    QLabel* lbl_date = nullptr;

    // Builds every widget on the window, sets the texts, shows the Analyzer page and
    // finally connects the window's slots by name, so that the initial values the
    // widgets take while being built reach no slot.
    void setupUi(QMainWindow* window);
};
