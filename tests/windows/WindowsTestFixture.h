#pragma once
// A DSP tool connected to the in-process processor simulator, for the tests of the
// options, expert and device configuration windows: what a window sends is read back
// from the write frames the processor received.
#include "support/simulator/ReceivedWrites.h"
#include "support/tonedesk/ProgramBench.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace windowstest {

using testsupport::Describe;
using testsupport::ReceivedWrite;
using testsupport::WordsOf;
using testsupport::WritesIn;

class WindowsTest : public testsupport::ProgramBench {
protected:
    WindowsTest() : ProgramBench("windows") {}

    // A fresh program connected to a processor of this model, with the words of the
    // hand-over sent and forgotten.
    void Connect(const std::string& model)
    {
        Start(model);
        ConnectAndHandOver();
        TakeReceivedWrites();
    }

    settingmodel::SettingModel& Model() { return program->Model(); }
    settingmodel::DeviceConfiguration& Configuration() { return program->Configuration(); }
};

} // namespace windowstest
