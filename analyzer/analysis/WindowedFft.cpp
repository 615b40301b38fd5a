/*
 * Applies the selected window to a block and runs a planned real FFT over it, packing the result
 * into as many floats as there were samples. Window tables, buffers and plan are all made in the
 * constructor, so choosing a window later only switches an enum and a transform only copies and
 * computes.
 */
#include "analysis/WindowedFft.h"

#include <fftw3.h>

#include <cmath>
#include <numbers>

namespace sonoview {

std::optional<WindowKind> windowKindFromName(const QString& name)
{
    // Compared in place: the name is looked at for every analysed block, inside the
    // audio delivery, where nothing is allocated.
    const QStringView n = QStringView(name).trimmed();
    auto is = [&n](QLatin1String known) { return n.compare(known, Qt::CaseInsensitive) == 0; };
    if (n.isEmpty() || is(QLatin1String("hann")))
        return WindowKind::Hann;
    if (is(QLatin1String("hamming")))
        return WindowKind::Hamming;
    if (is(QLatin1String("rectangular")))
        return WindowKind::Rectangular;
    return std::nullopt;
}

std::vector<float> windowFactors(WindowKind kind, int size)
{
    std::vector<float> w(static_cast<size_t>(size), 1.0f);
    // Dividing by size - 1 makes the window symmetric: a Hann window of size 5 is 0, 0.5, 1, 0.5,
    // 0. Size 1 would divide by zero, hence the fallback.
    const double denom = size > 1 ? double(size - 1) : 1.0;
    for (int n = 0; n < size; ++n) {
        const double c = std::cos(2.0 * std::numbers::pi * n / denom);
        switch (kind) {
        case WindowKind::Hann: w[n] = static_cast<float>(0.5 * (1.0 - c)); break;
        case WindowKind::Hamming: w[n] = static_cast<float>(0.54 - 0.46 * c); break;
        // The factors keep the 1.0 they were filled with.
        case WindowKind::Rectangular: break;
        }
    }
    return w;
}

// Keeps the FFTW types out of the header. It frees nothing itself; the destructor of WindowedFft
// does.
struct WindowedFft::Plan {
    float* in = nullptr;
    fftwf_complex* out = nullptr;
    fftwf_plan plan = nullptr;
};

WindowedFft::WindowedFft()
    : plan_(std::make_unique<Plan>()),
      hann_(windowFactors(WindowKind::Hann, kSize)),
      hamming_(windowFactors(WindowKind::Hamming, kSize))
{
    plan_->in = fftwf_alloc_real(kSize);
    plan_->out = fftwf_alloc_complex(kSize / 2 + 1);
    // FFTW_ESTIMATE: planning must not scribble over the buffers or depend on
    // machine timing, so every run gives the same bins.
    plan_->plan = fftwf_plan_dft_r2c_1d(kSize, plan_->in, plan_->out, FFTW_ESTIMATE);
}

WindowedFft::~WindowedFft()
{
    fftwf_destroy_plan(plan_->plan);
    fftwf_free(plan_->out);
    fftwf_free(plan_->in);
}

bool WindowedFft::setSize(int size)
{
    return size == kSize;
}

bool WindowedFft::setWindow(const QString& name)
{
    const auto kind = windowKindFromName(name);
    if (!kind)
        return false;
    kind_ = *kind;
    return true;
}

// The window stays multiplied into samples, so a second call on the same buffer would apply it
// twice.
void WindowedFft::transform(float* samples, float* spectrum)
{
    const float* w = kind_ == WindowKind::Hann ? hann_.data()
                     : kind_ == WindowKind::Hamming ? hamming_.data()
                                                    : nullptr;
    if (w) {
        for (int n = 0; n < kSize; ++n)
            samples[n] *= w[n];
    }
    // The plan is bound to its own buffers, so the input has to be copied there.
    std::copy(samples, samples + kSize, plan_->in);
    fftwf_execute(plan_->plan);

    constexpr int half = kSize / 2;
    for (int k = 0; k <= half; ++k)
        spectrum[k] = plan_->out[k][0];
    // The imaginary parts of bins 0 and N/2 are zero for real input and are left out; that is how
    // N/2 + 1 complex bins fit into N floats. The last one lands at index 65535.
    for (int k = 1; k < half; ++k)
        spectrum[half + k] = plan_->out[k][1];
}

}  // namespace sonoview
