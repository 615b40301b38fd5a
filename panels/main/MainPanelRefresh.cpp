#include "panels/main/MainPanel.h"

namespace panels {

void TForm2::UpdateMainPanel() { RefreshMainPanel(); }
void TForm2::RefreshMainPanel() {}
void TForm2::ApplyHighPassType() {}
void TForm2::ApplyLowPassType() {}
void TForm2::RefreshMuteButtons() {}
void TForm2::SetChannelButtonCaption(int, const QString&) {}
void TForm2::RequestCurveRepaint() {}
void TForm2::Timer3Timer(vcl::TObject*) {}
void TForm2::Timer5Timer(vcl::TObject*) {}
void TForm2::PaintBox1Paint(vcl::TObject*) {}
void TForm2::BuildVolumeTable() {}
int TForm2::VolumeDbToSlider(int) const { return 0; }
void TForm2::ShowVolumeReadout() {}
void TForm2::RefreshEqBands() {}
void TForm2::ShowParametricReadouts() {}
void TForm2::SetHighPassSlopeLimits(int) {}
void TForm2::SetLowPassSlopeLimits(int) {}
void TForm2::SetHighPassFreqRange() {}
void TForm2::SetLowPassFreqRange() {}
void TForm2::ShowHighPassReadouts() {}
void TForm2::ShowLowPassReadouts() {}
void TForm2::RefreshHighPassButton() {}
void TForm2::RefreshLowPassButton() {}
void TForm2::ShowDelayReadouts() {}

} // namespace panels
