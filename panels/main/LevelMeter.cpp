// The input level meter: every 200 ms a level read of the selected channel is queued
// and the bar drawn with the latest answer that has arrived.
#include "devicelink/session/MainPanelLink.h"
#include "panels/main/LevelBar.h"
#include "panels/main/MainPanel.h"

namespace panels {

void TForm2::Timer4Timer(vcl::TObject*)
{
    Timer4.SetEnabled(false);
    // The offset is taken here, on the GUI thread, so that the reply reads nothing
    // of the session on the worker.
    const int levelOffset = Link().GetLevelOffset();
    Model().RequestLevel([this, levelOffset](const uint8_t* answer) { LevelReply(answer, levelOffset); });
    Kit.DrawBarMeter();
    Timer4.SetEnabled(true);
}

void TForm2::LevelReply(const uint8_t* answer, int levelOffset)
{
    // The worker thread: one atomic store, nothing drawn.
    Kit.Bar().Value.store(LevelBarValue(answer[1], levelOffset));
}

} // namespace panels
