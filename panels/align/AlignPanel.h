#pragma once
// The align panel (TForm5): the time alignment of the outputs. One tile per output row
// with the row's delay (shown as a delay or as a distance), its phase and its mute, and
// a ninth delay row on the devices that have it. Built once at the hand-over; every
// change goes at once to the setting model, which sends it to the processor.
#include "panels/FormPictures.h"
#include "panels/PanelForm.h"
#include "panels/align/AlignPanelHooks.h"
#include "panels/kit/PanelWidgetKit.h"

#include <array>

namespace settingmodel {
class AlignEdits;
}
namespace devicelink {
class ProcessorValues;
}

namespace panels {

// The widget indices of one output row (NoWidget where the row has none).
struct AlignRowWidgets {
    int mute = NoWidget;
    int distance = NoWidget;
    int delay = NoWidget;
    int phaseSlider = NoWidget;
    int delaySlider = NoWidget;
    int phaseReadout = NoWidget;
    int readoutTop = NoWidget;    // centimetres
    int readoutMiddle = NoWidget; // inch
    int readoutBottom = NoWidget; // milliseconds
};

class TForm5 final : public PanelForm {
public:
    // Rows 0 to 7 are the outputs, row 8 the ninth delay.
    static constexpr int kOutputRows = 8;
    static constexpr int kNinthDelayRow = 8;
    static constexpr int kRows = 9;

    TForm5();
    TForm5(const TForm5&) = delete;
    TForm5& operator=(const TForm5&) = delete;

    // The program-wide objects the panel reads and changes; before the hand-over.
    void Attach(settingmodel::AlignEdits& model, const devicelink::ProcessorValues& processor,
                AlignPanelHooks hooks);

    // ---- operations of the other panels
    // Creates every widget; once, at the hand-over, after the description is loaded.
    void BuildAlignPanel();
    bool Built() const { return built_; }
    // The caption of an output row; a row without a caption is left alone.
    void SetAlignChannelName(int row, const QString& text);
    // Every mute button below the count follows the model.
    void RefreshAlignMuteButtons();

    // ---- refreshers
    void ShowAlignDelayReadouts(int row);
    void RefreshAlignDelayReadouts();
    void ShowAlignPhaseReadout(int row);
    void RefreshAlignPhaseReadouts();
    void RefreshAlignModeButtons();

    // ---- widget actions (each gets its widget's index)
    void MinimizeApplication(int index);
    void CloseAlignPanel(int index);
    void ShowMainPanel(int index);
    void AlignDelaySliderAction(int index);
    void AlignPhaseSliderAction(int index);
    void AlignDistanceModeAction(int index);
    void AlignDelayModeAction(int index);
    void AlignMuteAction(int index);
    void ShowAboutBox(int index);
    void HideAboutBox(int index);

    // ---- window handlers
    void FormActivate(vcl::TObject* Sender);
    void FormKeyUp(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);
    void PanelMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);

    // ---- state, for the program and tests
    // The count of rows with sliders and readouts: the description's channels to loop over.
    int RowCount() const { return count_; }
    bool UsesAlternativeLayout() const { return alternativeLayout_; }
    const AlignRowWidgets& Row(int row) const { return rows_[std::size_t(row)]; }
    // NoWidget for a row without a caption.
    int CaptionLabel(int row) const;
    int AboutBoxButton() const { return aboutBox_; }
    int VersionLabel() const { return versionLabel_; }
    int BrandLogoButton(int k) const { return brandLogos_[std::size_t(k)]; }
    const FormPictures& Pictures() const { return pictures_; }

private:
    // Before the kit, whose widgets lie above them.
    FormPictures pictures_;

public:
    PanelWidgetKit Kit;

private:
    // The row whose widget of that kind has this index; -1 when none.
    int RowOfDelaySlider(int index) const;
    int RowOfPhaseSlider(int index) const;
    void SetLabel(int label, const QString& text);
    void ShowDelayReadoutsFromSamples(int row, int32_t samples);
    void SetDelayMode(uint32_t mode);

    settingmodel::AlignEdits* model_ = nullptr;
    const devicelink::ProcessorValues* processor_ = nullptr;
    AlignPanelHooks hooks_;

    bool built_ = false;
    bool alternativeLayout_ = false;
    int count_ = 0;
    std::array<AlignRowWidgets, kRows> rows_{};
    int captionRow0_ = NoWidget;
    int captionCount_ = 0;
    std::array<int, 3> brandLogos_{NoWidget, NoWidget, NoWidget};
    int aboutBox_ = NoWidget;
    int versionLabel_ = NoWidget;
};

} // namespace panels
