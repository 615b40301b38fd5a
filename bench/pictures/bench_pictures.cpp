// Drawing the panels' pictures at start-up: every picture of one form, and of all
// three forms with the connect window's maker picture.
#include "devicelink/pictures/MakerPicture.h"
#include "panels/pictures/PictureCatalog.h"
#include "platform/vcl/FontFiles.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

using panels::pictures::Form;

void BM_DrawFormPictures(benchmark::State& state)
{
    const Form form = Form(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(panels::pictures::DrawFormPictures(form));
    // Without the label a row would show only the form's enum number.
    state.SetLabel(panels::pictures::FormName(form).toStdString());
}
BENCHMARK(BM_DrawFormPictures)->Arg(int(Form::Main))->Arg(int(Form::Align))->Arg(int(Form::Config))->Unit(benchmark::kMillisecond);

void BM_DrawEveryPictureAtStartUp(benchmark::State& state)
{
    for (auto _ : state) {
        for (Form form : panels::pictures::kForms)
            benchmark::DoNotOptimize(panels::pictures::DrawFormPictures(form));
        benchmark::DoNotOptimize(devicelink::DrawMakerPicture(123, 54));
    }
}
BENCHMARK(BM_DrawEveryPictureAtStartUp)->Unit(benchmark::kMillisecond);

} // namespace

// A main of its own, because the Qt application must exist before the benchmarks draw.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application is constructed, so the default has to be
    // set before that; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes the options it knows out of argc and argv, and the benchmark library then parses
    // what is left.
    QGuiApplication application(argc, argv);
    vcl::LoadFontFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
