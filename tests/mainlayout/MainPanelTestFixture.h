#pragma once
// The DSP tool connected to the in-process processor simulator, for the tests of the
// main panel's layout and controls: the panel is built by the real hand-over, and what
// a control sends is read back from the write frames the processor received.
#include "support/simulator/ReceivedWrites.h"
#include "support/tonedesk/ProgramBench.h"

#include "panels/main/MainPanel.h"
#include "settingmodel/SettingModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainpaneltest {

using testsupport::Describe;
using testsupport::ReceivedWrite;

// The sample models: one of each family, generation, channel count and brand.
inline const std::vector<std::string> kSampleModels = {"KV20", "ORVEL", "TARN", "LUMIK",
                                                       "KV22", "KV62",  "CORVA", "PELTA"};

class MainPanelTest : public testsupport::ProgramBench {
protected:
    MainPanelTest() : ProgramBench("mainpanel") {}

public:

    // A fresh program connected to a processor of this model, with the words of the
    // hand-over sent and forgotten. The level meter is stopped: its channel selector
    // would go out between the controls' words.
    void Connect(const std::string& model)
    {
        Start(model);
        ConnectAndHandOver();
        // The level meter's reads (and its channel selector's writes) are not what these
        // tests look at.
        Panel().Timer4.SetEnabled(false);
        TakeReceivedWrites();
    }

    panels::TForm2& Panel() { return program->MainPanel(); }
    panels::PanelWidgetKit& Kit() { return program->MainPanel().Kit; }
    settingmodel::SettingModel& Model() { return program->Model(); }
    const settingmodel::DeviceDescription& Description() { return program->Session().Description(); }
};

} // namespace mainpaneltest
