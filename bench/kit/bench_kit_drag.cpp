// One knob drag move through the kit: the window system's hit test, the move routed to
// the kit, the value from the cursor and the knob placed; the change action does nothing.
#include "panels/main/MainPanel.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

void SendMouse(QWidget& widget, QEvent::Type type, QPoint windowPos, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPoint local = widget.mapFrom(widget.window(), windowPos);
    QMouseEvent event(type, QPointF(local), QPointF(windowPos), QPointF(widget.mapToGlobal(local)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void DragKnob(benchmark::State& state);

void BM_KnobDragMove(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_kit_drag";
    char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    DragKnob(state);
    // The form's timers go with deleteLater, and no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DragKnob(benchmark::State& state)
{
    vcl::TApplication app;
    panels::TForm2 form;
    form.Show();
    QImage knobImage(25, 18, QImage::Format_ARGB32_Premultiplied);
    knobImage.fill(Qt::gray);
    vcl::TImage knob(&form);
    knob.SetPicture(vcl::TPicture(knobImage, "SliderVertical"));
    knob.Hide();
    long drags = 0; // the action only counts, to prove the moves reach the kit
    // A band slider of the main panel: 0 to 21 on a track 151 high.
    const int slider = form.Kit.CreateImageSlider(200, 300, 25, 151, 0, 21, 0, true, &knob, nullptr, 25, 18,
                                                  [&drags](int) { ++drags; }, &knob);
    QWidget* grabbed = form.childAt(205, 305);
    SendMouse(*grabbed, QEvent::MouseButtonPress, {205, 305}, Qt::LeftButton, Qt::LeftButton);

    int y = 300;
    for (auto _ : state) {
        y = y >= 451 ? 300 : y + 7;
        const QPoint at(205, y);
        // The widget under the cursor is found as the window system would; the move goes
        // to the grabbed control, as moves during a press do.
        benchmark::DoNotOptimize(form.childAt(at));
        SendMouse(*grabbed, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    benchmark::DoNotOptimize(form.Kit.GetSliderValue(slider));
    if (drags != long(state.iterations()))
        state.SkipWithError("the moves did not drag the slider");
    SendMouse(*grabbed, QEvent::MouseButtonRelease, {205, y}, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_KnobDragMove)->Unit(benchmark::kMicrosecond);

} // namespace
