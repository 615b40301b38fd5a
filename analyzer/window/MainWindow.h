#pragma once

#include "analysis/BandEdges.h"
#include "capture/AudioInput.h"
#include "capture/CaptureDevices.h"
#include "window/UserDialogs.h"

#include <QAudioFormat>
#include <QMainWindow>

#include <memory>

class AudioInfo;
class QShortcut;
class QTimer;
struct MainWindowForm;

// What the window uses of the outside world; tests put their own in.
struct AnalyzerServices {
    std::unique_ptr<sonoview::CaptureDeviceList> devices;  // default: the system's inputs
    std::unique_ptr<UserDialogs> dialogs;                  // default: the real dialogs
};

// The analyzer's single window. The fields are reached directly by the parts of
// the analyzer (capture, measurement, display, target curve, settings).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr, AnalyzerServices services = {});
    ~MainWindow() override;

    // The letter held down while the invisible button on the Settings page is clicked.
    static constexpr int kHiddenGestureKey = Qt::Key_H;
    // The maker's web site offered behind the logo.
    static inline const QString kMakerWebAddress = QStringLiteral("https://www.example.com/");
    // Longest measurement the "Time:" field accepts: 24 hours.
    static constexpr int kMaximumMeasureTicks = 24 * 3600 * 2;
    // Ticks in a row without a chunk of sound after which a running capture counts
    // as stalled; the input delivers one every 50 ms.
    static constexpr int kQuietTickLimit = 6;

    MainWindowForm* ui = nullptr;
    sonoview::CaptureDevice device;
    AudioInfo* audioInfo = nullptr;
    QAudioFormat format;
    std::unique_ptr<sonoview::AudioInput> audioInput;  // the capture of `device`
    bool hiddenKeyHeld = false;
    int measureTicks = 40;
    bool running = false;
    bool showAverageAtEnd = false;
    int tickCount = 0;
    int TargetCurves[4][sonoview::kBandCount] = {};
    int referenceCorrection = -25;
    int attenuation = 0;
    bool averageShown = false;
    QShortcut* saveShortcut = nullptr;      // R
    QShortcut* settingsShortcut = nullptr;  // C
    QShortcut* backShortcut = nullptr;      // B
    QShortcut* displayShortcut = nullptr;   // Z
    QShortcut* onTopShortcut = nullptr;     // T
    QShortcut* startShortcut = nullptr;     // S, made after the window is shown
    QTimer* timer = nullptr;

    void setupCapture();
    void createInput();
    void installStartShortcut();

    // Band display and level meter
    void showAverage();
    double barValueForLevel(double level) const;
    int clampToReferenceBar(int value) const;
    void setLevelMeter(int value);
    static int meterValueForPeak(double peakDb);
    static const char* meterStyleForPeak(double peakDb);

    // Target curves
    void applyCurveRow(int row);
    void drawReferenceCurve();

    // Window commands
    void setAlwaysOnTop(bool on);

    // The window-function combo; connected to its currentTextChanged signal.
    void on_comboBox_currentIndexChanged(const QString& text);

    UserDialogs& dialogs() { return *dialogs_; }

public slots:
    void deviceChanged(int index);
    void TimeOut();
    void on_ppStartStop_clicked();
    void on_ppStartStop_pressed();
    void refreshDisplay();
    void toggleDisplay();
    void on_vSattn_valueChanged(int value);
    void on_ppOnTop_clicked();
    void on_ppSaveImg_pressed();
    void on_pushButton_5_clicked();
    void on_verticalSlider_valueChanged(int value);
    void on_verticalSlider_2_valueChanged(int value);
    void on_verticalSlider_3_valueChanged(int value);
    void on_verticalSlider_4_valueChanged(int value);
    void on_verticalSlider_5_valueChanged(int value);
    void on_verticalSlider_6_valueChanged(int value);
    void on_verticalSlider_7_valueChanged(int value);
    void on_verticalSlider_8_valueChanged(int value);
    void on_verticalSlider_9_valueChanged(int value);
    void on_verticalSlider_10_valueChanged(int value);
    void on_verticalSlider_11_valueChanged(int value);
    void on_verticalSlider_12_valueChanged(int value);
    void on_verticalSlider_13_valueChanged(int value);
    void on_verticalSlider_14_valueChanged(int value);
    void on_verticalSlider_15_valueChanged(int value);
    void on_verticalSlider_16_valueChanged(int value);
    void on_verticalSlider_17_valueChanged(int value);
    void on_verticalSlider_18_valueChanged(int value);
    void on_verticalSlider_19_valueChanged(int value);
    void on_verticalSlider_20_valueChanged(int value);
    void on_verticalSlider_21_valueChanged(int value);
    void on_verticalSlider_22_valueChanged(int value);
    void on_verticalSlider_23_valueChanged(int value);
    void on_verticalSlider_24_valueChanged(int value);
    void on_verticalSlider_25_valueChanged(int value);
    void on_verticalSlider_26_valueChanged(int value);
    void on_verticalSlider_27_valueChanged(int value);
    void on_verticalSlider_28_valueChanged(int value);
    void on_verticalSlider_29_valueChanged(int value);
    void on_verticalSlider_30_valueChanged(int value);
    void on_pushButton_clicked();
    void on_pushButton_2_pressed();
    void on_pushButton_3_pressed();
    void on_pushButton_4_pressed();
    void on_vSrefCor_valueChanged(int value);
    void on_ppStartStop_2_pressed();
    void on_ppSettings_clicked();
    void on_pB_hiddenMenu_clicked();
    void on_checkBox_stateChanged(int state);
    void on_checkBox_2_stateChanged(int state);
    void on_lE_smooth_textChanged(const QString& text);
    void on_lE_time_textChanged(const QString& text);
    void on_comboBox_editTextChanged(const QString& text);
    void on_groupBox_9_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void setTargetBand(int band, int value);
    void showLevels(const double* levels);
    void writeDifferenceLabels();
    void stopCapture();
    int fillDeviceList(const QString& leaveOut);
    int indexOfInput(const sonoview::CaptureDevice& input) const;
    void useInput(const sonoview::CaptureDevice& input);
    void fallBackFromVanishedInput();
    void reportAbandonedStart();
    void chooseInputAnew(const QString& lead);
    // The watch of a running capture (Sonoview's own inputs, not a test's).
    bool watchesCapture() const;
    void beginWatch();
    bool captureHolds();
    void stopFailedCapture(const QString& text);
    void clearLiveDisplay();
    void takeUpAudioSystem();

    // Start-up found no answer from the audio system: no input is listed yet.
    bool waitingForAudioSystem_ = false;

    quint64 chunksSeen_ = 0;
    int quietTicks_ = 0;
    quint32 serverRun_ = 0;
    std::unique_ptr<sonoview::CaptureDeviceList> devices_;
    std::unique_ptr<UserDialogs> dialogs_;
};
