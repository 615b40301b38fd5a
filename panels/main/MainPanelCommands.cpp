#include "panels/main/MainPanel.h"

namespace panels {

// The commands of the panel's top row, the memory slots and the windows it opens.
void TForm2::ResetSetting(int) {}
bool TForm2::SaveSettingAs(int) { return false; }
void TForm2::ExportSdCardFile(int) {}
void TForm2::StoreSettingToDevice(int) {}
void TForm2::SelectMemorySlot(int) {}
void TForm2::LoadMemorySlotFile(int) {}
void TForm2::LaunchAnalyzer(int) {}
void TForm2::ShowDeviceConfiguration(int) { hooks_.ShowDeviceConfiguration(); }
void TForm2::ShowAlignPanel(int) { hooks_.ShowAlignPanel(); }
void TForm2::ShowConfigPanel(int) { hooks_.ShowConfigPanel(); }

} // namespace panels
