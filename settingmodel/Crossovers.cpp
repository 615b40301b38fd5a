// High-pass and low-pass crossovers and the parametric filter: their fields,
// the frequency scale, the design from the family tables and the sends.
#include "settingmodel/SettingModel.h"

#include "settingmodel/CrossoverDesign.h"
#include "settingmodel/CrossoverTables.h"
#include "settingmodel/DesignLimits.h"
#include "settingmodel/DspSenders.h"
#include "settingmodel/FilterMaths.h"
#include "settingmodel/SettingRanges.h"

#include <cmath>

namespace settingmodel {
namespace {

// Holds what differs between the two sides, so that one SendCrossover and one
// DesignCrossoverSections serve both: the device stages to write, the table columns that scale the
// corner and the coefficient functions. biquadStages is in the order of the fc and q arrays of
// CrossoverSections, so entry k takes corner k and Q k.
struct CrossoverDesign {
    // The filter stages of one side: biquads 1-3, then the first-order section.
    std::array<int, 3> biquadStages;
    int firstOrderStage;
    // With 4 here biquads 1-3 read columns 5-7, with 8 they read columns 9-11. The Q columns 1-3
    // serve both sides, so no Q column is kept.
    int factorColumn; // the side's first-order column; biquad k uses factorColumn + k
    void (*calcBiquad)(double f, double gainDb, double q, BiquadCoefficients& rec);
    void (*calcFirstOrder)(double f, double gainDb, BiquadCoefficients& rec);
};

const CrossoverDesign kHighpassDesign{
    {kHighpassBiquad1, kHighpassBiquad2, kHighpassBiquad3}, kHighpassFirstOrder, kHighpassFactorColumn,
    &CalcHighPass2, &CalcHighPass1};

const CrossoverDesign kLowpassDesign{
    {kLowpassBiquad1, kLowpassBiquad2, kLowpassBiquad3}, kLowpassFirstOrder, kLowpassFactorColumn,
    &CalcLowPass2, &CalcLowPass1};

const CrossoverDesign& DesignOf(CrossoverSide side)
{
    return side == CrossoverSide::Highpass ? kHighpassDesign : kLowpassDesign;
}

} // namespace

// Turns a family, a slope and a corner into the corner and Q of three biquads and the corner of a
// first-order stage. SendCrossover uses the one result for both the coefficients and the drawn
// curve. cornerHz must already be in Hz, not a slider index. A stage with a corner or Q of 0
// counts as off in SectionsMagnitude.
CrossoverSections DesignCrossoverSections(CrossoverSide side, int type, int slope, int qTenths, double cornerHz)
{
    const CrossoverDesign& design = DesignOf(side);
    CrossoverSections sections;
    if (type == kSelfDefine) {
        sections.fc = {cornerHz, cornerHz, cornerHz};
        // The Q comes in tenths, so 7 becomes 0.7 before DesignQ. Only biquad 1 is used here: the
        // zero Qs leave biquads 2 and 3 off, and the slope plays no part.
        sections.q = {DesignQ(qTenths / 10.0), 0, 0};
        return sections;
    }
    // A type outside the families (only a file can hold one) passes like type 0.
    if (type < kCrossoverOff || type > kSelfDefine)
        type = kCrossoverOff;
    const FilterTableRow& row = FilterTableRowFor(type, slope);
    // k starts at 1 because factorColumn itself holds the first-order factor. Each biquad gets its
    // own corner: a cornerHz of 100 with a factor of 1.2 gives 120 Hz.
    for (int k = 1; k <= kTableBiquads; ++k) {
        sections.fc[std::size_t(k - 1)] = cornerHz * row[std::size_t(design.factorColumn + k)];
        sections.q[std::size_t(k - 1)] = row[std::size_t(kFirstQColumn + k - 1)];
    }
    // Column 0 switches the first-order stage: 0 keeps its corner at 0 (off),
    // even where the corner itself has overflowed to infinity (0 × inf is NaN).
    if (row[kFirstOrderColumn] != 0)
        sections.firstOrderFc = row[kFirstOrderColumn] * cornerHz * row[std::size_t(design.factorColumn)];
    return sections;
}

namespace {

// The sections with what every grid point needs worked out once: the inverse
// corners and Qs of the stages that are on.
class SectionsMagnitude {
public:
    // Stages that are on are packed to the front of biquads_, so Db loops over biquadCount_
    // entries without testing for gaps. Skipping a zero corner or Q also keeps the inversions from
    // dividing by zero.
    SectionsMagnitude(CrossoverSide side, const CrossoverSections& sections)
        : highpass_(side == CrossoverSide::Highpass)
    {
        for (int k = 0; k < 3; ++k) {
            const double fc = sections.fc[std::size_t(k)];
            const double q = sections.q[std::size_t(k)];
            if (fc != 0.0 && q != 0.0)
                biquads_[std::size_t(biquadCount_++)] = {1.0 / fc, 1.0 / q};
        }
        if (sections.firstOrderFc != 0.0) {
            firstOrderInverseFc_ = 1.0 / sections.firstOrderFc;
            firstOrderOn_ = true;
        }
    }

    // 10·log10 of the product of the stages' |N|² over the product of their |D|²:
    // one division and one logarithm a point instead of one each per stage.
    // Analog prototypes at x = f/fc: high-pass2 s²/(s² + s/Q + 1), low-pass2
    // 1/(s² + s/Q + 1), high-pass1 s/(s + 1), low-pass1 1/(s + 1).
    double Db(double f) const
    {
        // The products hold squared magnitudes, hence 10 and not 20 before the logarithm. One
        // low-pass biquad with Q 0.7071 at its corner has x = 1, real = 0 and imaginary = 1.4142,
        // so the denominator is 2 and the result about -3.01 dB. With no stage on both products
        // stay 1 and the result is 0 dB.
        double numerator = 1.0;
        double denominator = 1.0;
        for (int k = 0; k < biquadCount_; ++k) {
            const double x = f * biquads_[std::size_t(k)].inverseFc;
            const double x2 = x * x;
            const double real = 1.0 - x2;
            const double imaginary = x * biquads_[std::size_t(k)].inverseQ;
            denominator *= real * real + imaginary * imaginary;
            if (highpass_)
                numerator *= x2 * x2;
        }
        if (firstOrderOn_) {
            const double x = f * firstOrderInverseFc_;
            const double x2 = x * x;
            denominator *= 1.0 + x2;
            if (highpass_)
                numerator *= x2;
        }
        // With a high-pass stage on, f = 0 makes the numerator 0 and the result minus infinity, so
        // a finite level needs f above 0.
        return 10.0 * std::log10(numerator / denominator);
    }

private:
    struct Biquad {
        double inverseFc;
        double inverseQ;
    };
    bool highpass_;
    // Only the first biquadCount_ entries are filled.
    std::array<Biquad, 3> biquads_{};
    int biquadCount_ = 0;
    double firstOrderInverseFc_ = 0.0;
    bool firstOrderOn_ = false;
};

} // namespace

// Works the stages out again on each call, which suits a single frequency. A loop over many points
// should build one SectionsMagnitude and call Db, as SendCrossover does.
double CrossoverSectionsDb(CrossoverSide side, const CrossoverSections& sections, double f)
{
    return SectionsMagnitude(side, sections).Db(f);
}

// Each index is one step of 1/(6n) octave up from 20 Hz. With a resolution of 1, index 0 gives 20
// Hz, index 6 gives 40 Hz and index 12 gives 80 Hz; with 2 it takes 12 steps to double.
double SettingModel::CrossoverIndexToHz(double index) const
{
    // The description refuses a resolution below 1; guard the division anyway.
    const int n = std::max(1, int(description_.GetCrossoverResolution()));
    const double step = std::pow(2.0, 1.0 / (6 * n));
    return 20 * std::pow(step, index);
}

// The argument order turns round here: channel first in this method, stage first in the
// description. Both are ints, so the compiler won't catch a swap.
DspAddress SettingModel::GetFilterStageAddress(int channel, int stage) const
{
    return description_.GetFilterStageAddress(stage, channel);
}

// ---- Fields ----

int32_t SettingModel::GetLowpassType(int c) const { return ChannelValue(fields_.lowpass.type, c); }
// The Hz fields are flags, not frequencies: nonzero means that the frequency field of the same
// filter is in Hz, 0 that it is an index for CrossoverIndexToHz.
int32_t SettingModel::GetLowpassHz(int c) const { return ChannelValue(fields_.lowpass.hz, c); }
int32_t SettingModel::GetLowpassSlope(int c) const { return ChannelValue(fields_.lowpass.slope, c); }
int32_t SettingModel::GetLowpassFrequency(int c) const { return ChannelValue(fields_.lowpass.frequency, c); }
int32_t SettingModel::GetLowpassExtra(int c) const { return ChannelValue(fields_.lowpass.extra, c); }
// Stored in tenths, as are the high-pass and parametric Qs: 14 stands for 1.4.
int32_t SettingModel::GetLowpassQ(int c) const { return ChannelValue(fields_.lowpass.q, c); }
int32_t SettingModel::GetLowpassBypass(int c) const { return ChannelValue(fields_.lowpass.bypass, c); }
int32_t SettingModel::GetHighpassType(int c) const { return ChannelValue(fields_.highpass.type, c); }
int32_t SettingModel::GetHighpassHz(int c) const { return ChannelValue(fields_.highpass.hz, c); }
int32_t SettingModel::GetHighpassSlope(int c) const { return ChannelValue(fields_.highpass.slope, c); }
int32_t SettingModel::GetHighpassFrequency(int c) const { return ChannelValue(fields_.highpass.frequency, c); }
int32_t SettingModel::GetHighpassExtra(int c) const { return ChannelValue(fields_.highpass.extra, c); }
int32_t SettingModel::GetHighpassQ(int c) const { return ChannelValue(fields_.highpass.q, c); }
int32_t SettingModel::GetHighpassBypass(int c) const { return ChannelValue(fields_.highpass.bypass, c); }
int32_t SettingModel::GetParametricHz(int c) const { return ChannelValue(fields_.parametric.hz, c); }
int32_t SettingModel::GetParametricGain(int c) const { return ChannelValue(fields_.parametric.gain, c); }
int32_t SettingModel::GetParametricFrequency(int c) const { return ChannelValue(fields_.parametric.frequency, c); }
int32_t SettingModel::GetParametricQ(int c) const { return ChannelValue(fields_.parametric.q, c); }
int32_t SettingModel::GetParametricBypass(int c) const { return ChannelValue(fields_.parametric.bypass, c); }

// These setters hand the value straight to SetChannelValue, with none of the slope and frequency
// fitting that SetCrossoverParamLinked does after a type change.
void SettingModel::SetLowpassFrequency(int c, int32_t v) { SetChannelValue(fields_.lowpass.frequency, c, v); }
void SettingModel::SetLowpassSlope(int c, int32_t v) { SetChannelValue(fields_.lowpass.slope, c, v); }
void SettingModel::SetLowpassType(int c, int32_t v) { SetChannelValue(fields_.lowpass.type, c, v); }
void SettingModel::SetLowpassExtra(int c, int32_t v) { SetChannelValue(fields_.lowpass.extra, c, v); }
void SettingModel::SetLowpassHz(int c, int32_t v) { SetChannelValue(fields_.lowpass.hz, c, v); }
void SettingModel::SetHighpassFrequency(int c, int32_t v) { SetChannelValue(fields_.highpass.frequency, c, v); }
void SettingModel::SetHighpassSlope(int c, int32_t v) { SetChannelValue(fields_.highpass.slope, c, v); }
void SettingModel::SetHighpassType(int c, int32_t v) { SetChannelValue(fields_.highpass.type, c, v); }
void SettingModel::SetHighpassExtra(int c, int32_t v) { SetChannelValue(fields_.highpass.extra, c, v); }
void SettingModel::SetHighpassHz(int c, int32_t v) { SetChannelValue(fields_.highpass.hz, c, v); }
void SettingModel::SetParametricHz(int c, int32_t v) { SetChannelValue(fields_.parametric.hz, c, v); }

// ---- Design and send ----

void SettingModel::SendHighpass(int channel, int32_t type, int32_t frequency, int32_t slope, int32_t /*extra*/,
                                int32_t q, int32_t hz, int32_t bypass)
{
    SendCrossover(CrossoverSide::Highpass, channel, type, frequency, slope, q, hz, bypass);
}

void SettingModel::SendLowpass(int channel, int32_t type, int32_t frequency, int32_t slope, int32_t /*extra*/,
                               int32_t q, int32_t hz, int32_t bypass)
{
    SendCrossover(CrossoverSide::Lowpass, channel, type, frequency, slope, q, hz, bypass);
}

// Designs one side of a channel, writes its four stages to the device and, for the selected
// channel, redraws that side's curve. The values come from the arguments, not from the stored
// fields, except for the bypass flag that decides the curve.
void SettingModel::SendCrossover(CrossoverSide side, int channel, int32_t type, int32_t frequency, int32_t slope,
                                 int32_t q, int32_t hz, int32_t bypass)
{
    const CrossoverDesign& design = DesignOf(side);
    const double f = hz != 0 ? double(frequency) : CrossoverIndexToHz(frequency);
    // Bypass is designed as type 0, whose row is pass-through, so slope and Q no longer matter.
    const CrossoverSections sections = DesignCrossoverSections(side, bypass != 0 ? kCrossoverOff : type, slope, q, f);

    // All three biquads and the first-order stage are written even when the design leaves some
    // off. Otherwise a change from a steep slope to a shallow one would leave the old coefficients
    // running in the stages no longer needed.
    for (int k = 0; k < 3; ++k) {
        BiquadCoefficients section;
        design.calcBiquad(BiquadDesignHz(sections.fc[std::size_t(k)]), 0, sections.q[std::size_t(k)], section);
        const DspAddress at = description_.GetFilterStageAddress(design.biquadStages[std::size_t(k)], channel);
        SendBiquad(sink_, section, at.WordAddress(), at.block);
    }
    BiquadCoefficients firstOrder;
    design.calcFirstOrder(FirstOrderDesignHz(sections.firstOrderFc), 0, firstOrder);
    const DspAddress at = description_.GetFilterStageAddress(design.firstOrderStage, channel);
    SendFirstOrder(sink_, firstOrder, at.WordAddress(), at.block);

    // There is one curve per side, and it belongs to the selected channel. Other channels are done
    // once their stages are sent.
    if (channel != fields_.selectedChannel)
        return;
    CurvePoints& curve = side == CrossoverSide::Highpass ? highpassCurve_ : lowpassCurve_;
    const CrossoverFields& stored = side == CrossoverSide::Highpass ? fields_.highpass : fields_.lowpass;
    // The curve follows the stored bypass flag, which is what callers pass.
    if (ChannelValue(stored.bypass, channel) != 0) {
        curve.fill(0.0);
        return;
    }
    // Redrawn on every slider move: the stages are worked out once for all points.
    const CurvePoints& grid = FrequencyGrid();
    // The curve comes from the analog sections, not from the coefficients just sent, so it doesn't
    // show what BiquadDesignHz and FirstOrderDesignHz make of the corners.
    const SectionsMagnitude magnitude(side, sections);
    // Curve points are in fifths of a dB: a level of -3 dB is stored as -15.
    for (int i = 0; i < kCurvePoints; ++i)
        curve[std::size_t(i)] = 5 * magnitude.Db(grid[std::size_t(i)]);
}

// Takes the frequency in Hz or as an index, depending on hz, and the Q in tenths. Unlike
// SendCrossover it updates no curve.
void SettingModel::SendParametric(int channel, double frequency, double gainDb, double q, int32_t hz, int32_t bypass)
{
    // Bypass keeps the stage and sets its gain to 0 dB, where a peaking filter is flat whatever
    // its frequency and Q.
    if (bypass != 0)
        gainDb = 0;
    if (hz == 0)
        frequency = CrossoverIndexToHz(frequency);
    BiquadCoefficients section;
    CalcPeakingEq(BiquadDesignHz(frequency), PeakingDesignDb(gainDb), DesignQ(q * 0.1), section);
    const DspAddress at = description_.GetFilterStageAddress(kParametricStage, channel);
    SendBiquad(sink_, section, at.WordAddress(), at.block);
}

// Sends the fields as they stand, so store and fit them first. The arrays are indexed directly
// with no check here: c must be a valid channel. The low-pass and parametric versions work the
// same way.
void SettingModel::SendStoredHighpass(int c)
{
    const auto i = std::size_t(c);
    const CrossoverFields& hp = fields_.highpass;
    SendHighpass(c, hp.type[i], hp.frequency[i], hp.slope[i], hp.extra[i], hp.q[i], hp.hz[i], hp.bypass[i]);
}

void SettingModel::SendStoredLowpass(int c)
{
    const auto i = std::size_t(c);
    const CrossoverFields& lp = fields_.lowpass;
    SendLowpass(c, lp.type[i], lp.frequency[i], lp.slope[i], lp.extra[i], lp.q[i], lp.hz[i], lp.bypass[i]);
}

void SettingModel::SendStoredParametric(int c)
{
    const auto i = std::size_t(c);
    const ParametricFields& p = fields_.parametric;
    SendParametric(c, p.frequency[i], p.gain[i], p.q[i], p.hz[i], p.bypass[i]);
}

// Stores one parameter on each linked channel and sends the filter it belongs to. For each channel
// the order is store, fit, send, because the SendStored methods read the fields back.
void SettingModel::SetCrossoverParamLinked(int id, int32_t value)
{
    // While sends are suspended the value isn't stored either. The range test needs the crossover
    // and parametric ids to lie together between these two ends.
    if (IsSendSuspended() || id < kLowpassSlopeParam || id > kParametricBypassParam)
        return;
    // A frequency is set on the selected channel's own scale; a linked channel
    // keeps its own scale (Hz on a subwoofer) and range, and takes the value of
    // its own slider nearest to the same frequency.
    const int selected = GetSelectedChannel();
    const bool frequency =
        id == kLowpassFrequencyParam || id == kHighpassFrequencyParam || id == kParametricFrequencyParam;
    const int32_t selectedHz = id == kLowpassFrequencyParam    ? GetLowpassHz(selected)
                               : id == kHighpassFrequencyParam ? GetHighpassHz(selected)
                                                               : GetParametricHz(selected);
    // Gives the common measure for channels on different scales. If the selected channel is in Hz
    // and set to 80, a linked channel on the index scale with a resolution of 1 matches it at
    // index 12. For ids that aren't frequencies the result goes unused.
    const double hz = selectedHz != 0 ? double(value) : CrossoverIndexToHz(value);
    ForEachLinkedChannel([&](int c) {
        const auto i = std::size_t(c);
        // The selected channel keeps the exact value given; only the others are moved to a
        // frequency of their own.
        const int32_t v = frequency && c != selected ? NearestOfferedFrequency(*this, id, c, hz) : value;
        switch (id) {
        // A linked channel of another type takes the slope its own slider offers.
        case kLowpassSlopeParam:
            fields_.lowpass.slope[i] = v;
            if (c != selected)
                FitLinkedSlope(*this, CrossoverSide::Lowpass, fields_.lowpass, c);
            break;
        case kLowpassFrequencyParam: fields_.lowpass.frequency[i] = v; break;
        case kLowpassQParam: fields_.lowpass.q[i] = v; break;
        case kHighpassSlopeParam:
            fields_.highpass.slope[i] = v;
            if (c != selected)
                FitLinkedSlope(*this, CrossoverSide::Highpass, fields_.highpass, c);
            break;
        case kHighpassFrequencyParam: fields_.highpass.frequency[i] = v; break;
        case kHighpassQParam: fields_.highpass.q[i] = v; break;
        case kParametricGainParam: fields_.parametric.gain[i] = v; break;
        case kParametricFrequencyParam: fields_.parametric.frequency[i] = v; break;
        case kParametricQParam: fields_.parametric.q[i] = v; break;
        case kLowpassExtraParam: fields_.lowpass.extra[i] = v; break;
        case kHighpassExtraParam: fields_.highpass.extra[i] = v; break;
        // Each linked channel's slope and frequency follow its new type before it is sent.
        case kLowpassTypeParam:
            fields_.lowpass.type[i] = v;
            // Runs for the selected channel too, unlike the slope fit above, since a new type can
            // change what its own slope and frequency may be.
            FitCrossoverToType(*this, CrossoverSide::Lowpass, fields_.lowpass, c);
            break;
        case kHighpassTypeParam:
            fields_.highpass.type[i] = v;
            FitCrossoverToType(*this, CrossoverSide::Highpass, fields_.highpass, c);
            break;
        case kLowpassBypassParam: fields_.lowpass.bypass[i] = v; break;
        case kHighpassBypassParam: fields_.highpass.bypass[i] = v; break;
        case kParametricBypassParam: fields_.parametric.bypass[i] = v; break;
        }
        // A change to one field sends the whole filter again, as the coefficients depend on all
        // its fields together.
        switch (id) {
        case kLowpassSlopeParam: case kLowpassFrequencyParam: case kLowpassQParam: case kLowpassExtraParam:
        case kLowpassTypeParam: case kLowpassBypassParam:
            SendStoredLowpass(c);
            break;
        case kHighpassSlopeParam: case kHighpassFrequencyParam: case kHighpassQParam: case kHighpassExtraParam:
        case kHighpassTypeParam: case kHighpassBypassParam:
            SendStoredHighpass(c);
            break;
        // Takes the parametric gain, frequency, Q and bypass. A new crossover id inside the range
        // must be added to a group above, or it would send the parametric filter instead.
        default:
            SendStoredParametric(c);
            break;
        }
    });
}

// Sends each loop channel's three filters from the stored fields. When the loop reaches the
// selected channel, both of its crossover curves are redrawn as well.
void SettingModel::SendAllCrossovers()
{
    for (int c = 0; c < LoopChannelCount(); ++c) {
        SendStoredHighpass(c);
        SendStoredLowpass(c);
        SendStoredParametric(c);
    }
}

} // namespace settingmodel
