// The response curve of the selected channel: its 30 equaliser bands, its
// parametric filter and its two crossover curves summed on the frequency grid,
// in units of 0.2 dB.
#include "settingmodel/SettingModel.h"

#include "settingmodel/EqualiserTables.h"

#include <array>
#include <cmath>

namespace settingmodel {

namespace {

// One peaking section reduced to what its magnitude needs at x = f / fc:
// |H|² = ((1 − x²)² + (x·A/Q)²) / ((1 − x²)² + (x/(A·Q))²).
struct PeakingTerms {
    double inverseFc = 0;
    double aOverQ = 0;
    double inverseAQ = 0;
};

// The sections of one curve point; a section that adds exactly 0 dB (gain 0,
// or a frequency or Q of 0, which PeakingEqResponse reads as 0 dB) is left out.
class PeakingSum {
public:
    void Add(double fc, double q, double gainDb)
    {
        if (fc == 0.0 || q == 0.0 || gainDb == 0.0)
            return;
        const double a = std::pow(10.0, gainDb * 0.025);
        terms_[count_++] = {1.0 / fc, a / q, 1.0 / (a * q)};
    }

    // Five times the summed dB at f. The squared magnitudes are multiplied and
    // one logarithm taken, folded early when the product leaves a safe range.
    double CurveUnits(double f) const
    {
        double product = 1.0;
        double log10Sum = 0.0;
        for (int k = 0; k < count_; ++k) {
            const PeakingTerms& t = terms_[std::size_t(k)];
            const double x = f * t.inverseFc;
            const double u = 1.0 - x * x;
            const double zero = x * t.aOverQ;
            const double pole = x * t.inverseAQ;
            const double denominator = u * u + pole * pole;
            if (denominator == 0.0)
                continue;
            product *= (u * u + zero * zero) / denominator;
            if (!(product > 1e-150 && product < 1e150)) {
                log10Sum += std::log10(product);
                product = 1.0;
            }
        }
        // 5 · 20·log10(sqrt(product)).
        return 50.0 * (log10Sum + std::log10(product));
    }

private:
    std::array<PeakingTerms, kEqBands + 1> terms_{};
    int count_ = 0;
};

} // namespace

void SettingModel::UpdateResponseCurve()
{
    responseCurve_.fill(0.0);
    ComputeResponseCurve();
}

void SettingModel::ComputeResponseCurve()
{
    const int c = GetSelectedChannel();
    const CurvePoints& grid = FrequencyGrid();

    if (GetEqBypass() == 0) {
        // Reading a band's frequency may correct its index (generation 3 and
        // above). Done once per point, the first read can differ from all
        // later ones, which then agree: so point 0 gets its own sections.
        const auto sections = [&] {
            PeakingSum sum;
            const int generation = description_.GetDeviceGeneration();
            for (int b = 0; b < kEqBands; ++b) {
                const double gain = GetEqBandGain(b, c);
                if (generation >= 1)
                    sum.Add(GetEqBandFrequencyHz(b, c), GetEqBandQ(b, c) * 0.1, gain);
                else
                    sum.Add(kEqNominalHz[std::size_t(b)], kDefaultPeakingQ, gain);
            }
            const double frequency = GetParametricHz(c) != 0 ? double(GetParametricFrequency(c))
                                                             : CrossoverIndexToHz(GetParametricFrequency(c));
            const double gain = GetParametricBypass(c) != 0 ? 0.0 : double(GetParametricGain(c));
            sum.Add(frequency, GetParametricQ(c) * 0.1, gain);
            return sum;
        };
        const PeakingSum first = sections();
        const PeakingSum rest = sections();
        responseCurve_[0] += first.CurveUnits(grid[0]);
        for (std::size_t i = 1; i < grid.size(); ++i)
            responseCurve_[i] += rest.CurveUnits(grid[i]);
    }

    for (std::size_t i = 0; i < grid.size(); ++i)
        responseCurve_[i] += lowpassCurve_[i] + highpassCurve_[i];
}

} // namespace settingmodel
