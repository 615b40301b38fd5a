#pragma once
// A DSP tool connected to the in-process processor simulator, for the tests of the align
// panel: the panel is built by the hand-over, edited with real mouse and key events, and
// what it sent is read back from the write frames the processor received.
#include "support/FileContents.h"
#include "support/LittleEndian.h"
#include "support/tonedesk/ProgramBench.h"
#include "support/tonedesk/SettingSendTraces.h"
#include "support/simulator/ReceivedWrites.h"

#include "platform/vcl/testing/GuiTest.h"
#include "settingmodel/SettingModel.h"
#include "settingmodel/testing/RecordingDspSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace aligntest {

using testsupport::Describe;
using testsupport::ReceivedWrite;

// Fields of a description file that the tests change to reach layouts no sample has.
struct DescriptionPatch {
    int loopChannels = 0; // 0: as the sample has it
    int ninthDelay = -1;  // -1: as the sample has it
};

class AlignTest : public testsupport::ProgramBench {
protected:
    AlignTest() : ProgramBench("align") {}

    // A fresh program connected to a processor of this model, with the words of the
    // hand-over sent and forgotten.
    void Connect(const std::string& model, const std::string& descriptionFile = {}, DescriptionPatch patch = {})
    {
        Start(model);
        if (!descriptionFile.empty())
            PatchDescription(descriptionFile, patch);
        ConnectAndHandOver();
        // The main panel's level meter (its reads and its channel selector's writes) is
        // not what these tests look at.
        program->MainPanel().Timer4.SetEnabled(false);
        TakeReceivedWrites();
    }

    // What the setting model sends for this change, worked out on a copy of the
    // program's setting: the words the processor must receive.
    std::vector<ReceivedWrite> WritesOf(const std::function<void(settingmodel::SettingModel&)>& change)
    {
        std::vector<ReceivedWrite> writes;
        for (const settingmodel::RecordedDspWrite& w : testsupport::WritesOfChange(Model(), change))
            writes.push_back({false, w.chip, w.address, testsupport::WordsOf(w.bytes, 0, w.bytes.size())});
        return writes;
    }

    // ---- the user's hand
    // A press in the middle of the button and the click 100 ms later.
    void ClickButton(int index)
    {
        QWidget& image = *Panel().Kit.Button(index).Image;
        vcl::testing::Press(image, image.rect().center());
        vcl::testing::Release(image, image.rect().center());
        Advance(100);
    }
    // Drags the slider's knob to this offset from the left of its track.
    void DragSlider(int index, int offset)
    {
        QWidget& track = *Panel().Kit.Slider(index).Track;
        const QPoint start(0, track.height() / 2);
        vcl::testing::Press(*Panel().Kit.Slider(index).Knob, {2, 2});
        vcl::testing::Move(track, {offset, start.y()}, Qt::LeftButton);
        vcl::testing::Release(track, {offset, start.y()});
    }
    void KeyUp(Qt::Key key)
    {
        vcl::testing::KeyPress(Panel(), key);
        vcl::testing::KeyRelease(Panel(), key);
    }

    QString LabelText(int label) { return Panel().Kit.PanelLabel(label).Label->Caption(); }

    panels::TForm5& Panel() { return program->AlignPanel(); }
    settingmodel::SettingModel& Model() { return program->Model(); }

private:
    void PatchDescription(const std::string& file, DescriptionPatch patch)
    {
        constexpr std::size_t kNinthDelayAt = 4, kLoopChannelsAt = 52;
        const auto path = dir.Path() / file;
        std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
        if (patch.loopChannels > 0)
            testsupport::PutLe32(bytes, kLoopChannelsAt, uint32_t(patch.loopChannels));
        if (patch.ninthDelay >= 0)
            testsupport::PutLe32(bytes, kNinthDelayAt, uint32_t(patch.ninthDelay));
        testsupport::WriteFileBytes(path, bytes);
    }
};

} // namespace aligntest
