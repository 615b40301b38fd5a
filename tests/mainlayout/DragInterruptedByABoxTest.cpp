// A drag on the main panel that a modal box interrupts: the processor is pulled while a
// band slider is dragged, the worker's failure question comes up, the user lets the
// button go while the box is open (so the release goes to the box, never to the panel)
// and answers No. The press is over then: moving the mouse without a button changes no
// value and sends nothing.
#include "MainPanelTestFixture.h"

#include "devicelink/core/DeviceLink.h"
#include "platform/vcl/testing/GuiTest.h"
#include "support/WaitUntil.h"

#include <chrono>
#include <string_view>

namespace {

using mainpaneltest::MainPanelTest;

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

class DragInterruptedByABox : public MainPanelTest {
protected:
    // Handles the GUI thread's messages (the worker's question among them) until done.
    bool PumpUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil(done, [] { vcl::Application().ProcessMessages(); }, std::chrono::seconds(20));
    }
    // A point on the slider's track `offset` pixels from its start.
    static QPoint OnTrack(const panels::stSliderDef& s, int offset)
    {
        return s.Vertical ? QPoint(s.TrackWidth / 2, offset) : QPoint(offset, s.TrackHeight / 2);
    }
};

TEST_F(DragInterruptedByABox, AfterTheFailureQuestionAMoveWithoutButtonChangesNothingAndSendsNothing)
{
    Connect("KV20");
    const int band = Panel().Equaliser.FirstBandSlider;
    const panels::stSliderDef& slider = Kit().Slider(band);
    auto& track = static_cast<QWidget&>(*slider.Track);
    const int travel = slider.TrackHeight - slider.KnobHeight;

    vcl::testing::Press(track, OnTrack(slider, travel / 2));
    vcl::testing::Move(track, OnTrack(slider, travel / 2), Qt::LeftButton);
    ASSERT_FALSE(TakeReceivedWrites().empty()) << "the drag sends while the processor is there";

    backend->SetAttached(false);
    dialogs.ExpectBox(Q(devicelink::kCommunicationProblemsText), Q(devicelink::kCommunicationProblemsCaption),
                      vcl::MB_YESNO, vcl::IDNO);
    vcl::testing::Move(track, OnTrack(slider, travel / 4), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return dialogs.AllAnswered(); })) << "no failure question";
    ASSERT_TRUE(PumpUntil([&] { return program->Session().Transfer().FillLevel() == 0; }));
    vcl::Application().ProcessMessages();
    EXPECT_EQ(Kit().MouseState(), panels::MouseUp) << "the box ended the press";
    EXPECT_EQ(Kit().DraggedSlider(), panels::NoWidget);

    // The processor is back; the button went up over the box, and the mouse moves on.
    backend->SetAttached(true);
    Processor().ClearFrameLog();
    const int value = Kit().GetSliderValue(band);
    for (const int offset : {0, travel / 3, travel}) {
        vcl::testing::Move(track, OnTrack(slider, offset), Qt::NoButton);
        EXPECT_EQ(Kit().GetSliderValue(band), value) << "a move without button dragged the slider to " << offset;
        EXPECT_EQ(program->Session().Transfer().FillLevel(), 0u) << "a move without button queued a write";
    }
    EXPECT_TRUE(TakeReceivedWrites().empty()) << "a move without button sent to the processor";
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
}

} // namespace
