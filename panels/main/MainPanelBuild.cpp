#include "panels/main/MainPanel.h"

namespace panels {

void TForm2::BuildMainPanel()
{
    FirstChannelButton = 0;
    built_ = true;
}

void TForm2::CloseMainPanel(int) {}
void TForm2::MinimizeApplication(int) {}
void TForm2::ShowAboutBox(int) {}
void TForm2::HideAboutBox(int) {}

} // namespace panels
