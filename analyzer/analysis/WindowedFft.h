#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace sonoview {

enum class WindowKind { Hann, Hamming, Rectangular };

// "Hann", "Hamming" or "Rectangular", ignoring letter case and surrounding blanks;
// an empty name means Hann. Any other name has no window.
std::optional<WindowKind> windowKindFromName(const QString& name);

// w(n) for n = 0 ... size-1, computed in double and stored as float factors.
std::vector<float> windowFactors(WindowKind kind, int size);

// The forward real FFT of the analyzer, with its window. FFTW does the transform;
// it is planned once, on this object's own buffers, when the object is made.
//
// Output layout (what the band analysis reads): spectrum[k] = Re X_k for
// k = 0 ... N/2, spectrum[N/2 + k] = Im X_k for k = 1 ... N/2-1, with the
// unnormalised X_k = sum x_n e^(-2 pi i k n / N).
class WindowedFft {
public:
    static constexpr int kSize = 65536;

    WindowedFft();
    ~WindowedFft();
    WindowedFft(const WindowedFft&) = delete;
    WindowedFft& operator=(const WindowedFft&) = delete;

    // Only the planned size is accepted.
    bool setSize(int size);
    // Selects the window by name; false (and the window unchanged) for an unknown name.
    bool setWindow(const QString& name);

    // Multiplies samples[0 ... N-1] by the window in place, then transforms them
    // into spectrum[0 ... N-1] in the layout above.
    void transform(float* samples, float* spectrum);

private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
    WindowKind kind_ = WindowKind::Hann;
    std::vector<float> hann_, hamming_;
};

}  // namespace sonoview
