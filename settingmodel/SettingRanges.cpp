/*
 * Brings a loaded setting's stored values into the ranges its controls offer, and works out those
 * ranges from crossover type, side, slope and resolution. SanitizeLoadedSetting leads: it clamps
 * the device configuration first, because the volume sources are derived from it, then the
 * equaliser bands, input roles and routing, and last the fields of each channel. Within a
 * crossover the order is type, slope, frequency, since each bound depends on the value settled
 * before it. The same range functions serve type changes, linked slope edits and the search for
 * the nearest offered frequency.
 */
#include "settingmodel/SettingRanges.h"

#include "settingmodel/DeviceConfigurationSenders.h"
#include "settingmodel/ModelRules.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/VolumeKnobs.h"

#include <cmath>

namespace settingmodel {
namespace {

// A Q of 0 stands for 4.3: it becomes the value that means the same.
constexpr int32_t kQOfStoredZero = 43;
// Slope steps of types 1-3 with and without a third stage, of "Linkwitz", and
// the fixed slider maximum of "Self define".
constexpr int kClassicSlopeWithThirdStage = 7;
constexpr int kClassicSlopeWithoutThirdStage = 5;
constexpr int kLinkwitzSlopeWithThirdStage = 3;
constexpr int kLinkwitzSlopeWithoutThirdStage = 2;
constexpr int kSelfDefineSlopeMaximum = 2;
constexpr int kHighestSlopeStep = 12;

// The substitute is clamped as well, so a stored 0 gives 43 in a range of 5 to 150, but 50 where
// the lowest Q allowed is 50.
int32_t ClampQ(int32_t q, ValueRange range)
{
    return q == 0 ? range.Clamp(kQOfStoredZero) : range.Clamp(q);
}

// The ranges must overlap, or the result has its lowest above its highest and cannot be clamped
// to. The ones used here do: the Hz ranges start at 20, and an index maximum is at least 46 at
// resolution 1.
ValueRange Intersection(ValueRange a, ValueRange b)
{
    return {std::max(a.lowest, b.lowest), std::min(a.highest, b.highest)};
}

// Whether a channel's frequencies are Hz, as the model holds it now and as the
// next load of its saved file will derive it. Where the two differ (a role the
// conversions of the older form changed, on a channel past the loop count),
// a value must suit both.
struct HzReading {
    bool now;
    bool afterReload;
};

ValueRange FrequencyRange(HzReading hz, ValueRange hzRange, int32_t indexMaximum)
{
    const ValueRange indexRange{0, indexMaximum};
    // When both readings agree, the plain range applies. When they differ, a high pass with index
    // maximum 60 gets 20 to 60, the overlap of 20 to 100 Hz and 0 to 60.
    if (hz.now == hz.afterReload)
        return hz.now ? hzRange : indexRange;
    return Intersection(hzRange, indexRange);
}

void SanitizeCrossover(const SettingModel& model, CrossoverSide side, CrossoverFields& xo, int c, HzReading hz)
{
    const auto i = std::size_t(c);
    xo.type[i] = kCrossoverTypeRange.Clamp(xo.type[i]);
    // Needs the type already clamped, because the type selects the slope range and slope step. The
    // slope it leaves is in turn what the frequency limit below is looked up by.
    FitCrossoverToType(model, side, xo, c);
    xo.q[i] = kCrossoverQRange.Clamp(xo.q[i]);
    xo.bypass[i] = kFlagRange.Clamp(xo.bypass[i]);
    const int32_t resolution = std::max(1, int(model.Description().GetCrossoverResolution()));
    const ValueRange hzRange = side == CrossoverSide::Highpass ? kHighpassHzRange : kLowpassHzRange;
    const int32_t indexMaximum = CrossoverFrequencyMaximum(side, xo.type[i], xo.slope[i], false, resolution);
    // The fit above limits the frequency only by the flags as they stand now. This clamp also
    // covers channels in Hz and those whose reading changes on reload.
    xo.frequency[i] = FrequencyRange(hz, hzRange, indexMaximum).Clamp(xo.frequency[i]);
}

// Each byte to the nearest value its control offers: the check boxes' two states, the
// scroll bars' ranges and the choices of the model's radio groups.
void SanitizeLoadedConfiguration(const SettingModel& model, DeviceConfiguration& c)
{
    const std::string& firmware = model.FirmwareFileName();
    // The number of choices depends on the device family and firmware, so the same stored byte can
    // be valid for one model and too high for another.
    const ConfigurationItemCounts choices =
        GetConfigurationItemCounts(model.Description().GetDeviceFamily(kDescriptionFamily, firmware), firmware);
    const auto in = [](uint8_t value, ValueRange range) { return uint8_t(range.Clamp(value)); };
    // Choices count from 0, so with three of them a stored 200 becomes 2.
    const auto choice = [](uint8_t value, int count) { return uint8_t(ValueRange{0, count - 1}.Clamp(value)); };
    c.SetPowerSave(in(c.GetPowerSave(), kFlagRange));
    c.SetImpedance(in(c.GetImpedance(), kFlagRange));
    c.SetControl1(choice(c.GetControl1(), choices.control1));
    c.SetControl2(choice(c.GetControl2(), choices.control2));
    c.SetModeSwitch(choice(c.GetModeSwitch(), choices.modeSwitch));
    // One check box stands for both remote-control bytes.
    c.SetRemoteControl(in(c.GetRemoteControl(), kFlagRange));
    c.SetRemoteControlB(c.GetRemoteControl());
    c.SetAuxGain(in(c.GetAuxGain(), kAuxGainRange));
    c.SetDetectionSensitivity(in(c.GetDetectionSensitivity(), kDetectionSensitivityRange));
    c.SetReleaseTime(in(c.GetReleaseTime(), kReleaseTimeRange));
    c.SetRearAttenuation(in(c.GetRearAttenuation(), kRearAttenuationRange));
    c.SetDetectionMode(in(c.GetDetectionMode(), kFlagRange));
    c.SetAuxMode(in(c.GetAuxMode(), kFlagRange));
    c.SetPowerSaveTime(kPowerSaveTimeRange.Clamp(c.GetPowerSaveTime()));
}

} // namespace

void FitCrossoverToType(const SettingModel& model, CrossoverSide side, CrossoverFields& xo, int c)
{
    const auto i = std::size_t(c);
    const bool thirdStage = HasThirdCrossoverStage(model, side);
    // A negative answer marks a type outside the five known ones; it falls back to the limit of
    // types 1-3, so that the range below is never built from -1.
    int slopeMaximum = CrossoverSlopeMaximum(xo.type[i], thirdStage);
    if (slopeMaximum < 0)
        slopeMaximum = thirdStage ? kClassicSlopeWithThirdStage : kClassicSlopeWithoutThirdStage;
    // Slopes are stored negated. A Linkwitz crossover without a third stage allows -2 to 0, so a
    // stored -5 becomes -2.
    const ValueRange slopes = xo.type[i] == kSelfDefine ? kSelfDefinedStoredSlopeRange : ValueRange{-slopeMaximum, 0};
    xo.slope[i] = slopes.Clamp(xo.slope[i]);
    const int step = CrossoverSlopeStep(xo.type[i]);
    // A known type dictates its step, whatever was stored. Zero is a real answer here (the
    // self-defined type), hence the test for >= 0; for other types the stored step is kept within
    // 0 to 12.
    xo.extra[i] = step >= 0 ? step : ValueRange{0, kHighestSlopeStep}.Clamp(xo.extra[i]);
    // An index frequency ends where the type's scale ends at that slope; Hz keep their range.
    if (xo.hz[i] == 0 && !model.IsSubwooferChannel(c)) {
        const int32_t resolution = std::max(1, int(model.Description().GetCrossoverResolution()));
        // Uses the slope clamped above. A Tschebyscheff high pass at slope -7 and resolution 2
        // ends at 2 × 46 = 92, while the full scale would reach 120.
        xo.frequency[i] = ValueRange{0, CrossoverFrequencyMaximum(side, xo.type[i], xo.slope[i], false, resolution)}
                              .Clamp(xo.frequency[i]);
    }
}

void FitLinkedSlope(const SettingModel& model, CrossoverSide side, CrossoverFields& xo, int c)
{
    FitCrossoverToType(model, side, xo, c);
    const auto i = std::size_t(c);
    // The type's fit leaves self-defined slopes down to -12 alone, but the slider stops at 2, so a
    // linked edit turns -12 into -2.
    if (xo.type[i] == kSelfDefine)
        xo.slope[i] = ValueRange{-kSelfDefineSlopeMaximum, 0}.Clamp(xo.slope[i]);
}

int CrossoverSlopeMaximum(int32_t type, bool thirdStage)
{
    switch (type) {
    case kButterworth:
    case kBessel:
    case kTschebyscheff: return thirdStage ? kClassicSlopeWithThirdStage : kClassicSlopeWithoutThirdStage;
    case kLinkwitz: return thirdStage ? kLinkwitzSlopeWithThirdStage : kLinkwitzSlopeWithoutThirdStage;
    case kSelfDefine: return kSelfDefineSlopeMaximum;
    default: return -1;
    }
}

int CrossoverSlopeStep(int32_t type)
{
    switch (type) {
    case kButterworth:
    case kBessel:
    case kTschebyscheff: return 6;
    case kLinkwitz: return 12;
    case kSelfDefine: return 0;
    default: return -1;
    }
}

bool HasThirdCrossoverStage(const SettingModel& model, CrossoverSide side)
{
    const DeviceDescription& d = model.Description();
    const uint32_t stage3 = side == CrossoverSide::Highpass ? d.GetHighpassStage3Address() : d.GetLowpassStage3Address();
    // Both conditions are needed: an address of 0 means the description has no such stage, and the
    // firmware rules can still rule out one that has an address.
    return stage3 != 0 && RulesOfFirmware(model.FirmwareFileName()).thirdFilterStage;
}

bool IsFrequencyLimitedType(CrossoverSide side, int32_t type)
{
    // One type per side is limited, so a Bessel high pass and a Tschebyscheff low pass both run
    // the full scale.
    return type == (side == CrossoverSide::Highpass ? kTschebyscheff : kBessel);
}

int32_t CrossoverFrequencyMaximum(CrossoverSide side, int32_t type, int32_t slope, bool hz, int32_t resolution)
{
    const bool highpass = side == CrossoverSide::Highpass;
    // In Hz the side alone decides; type, slope and resolution play no part.
    if (hz)
        return highpass ? kHighpassHzRange.highest : kLowpassHzRange.highest;
    // Widened to 64 bits before the negation, because the lowest 32-bit value has no positive
    // counterpart. The clamp keeps the row within the nine table entries: slope -4 reads row 4, a
    // positive slope row 0, anything below -8 row 8.
    const auto row = std::size_t(std::clamp<int64_t>(-int64_t(slope), 0, int64_t(kBesselLowpassLimit.size()) - 1));
    if (!IsFrequencyLimitedType(side, type))
        return CrossoverScaleMaximum(resolution);
    // The tables hold limits for resolution 1, so a Bessel low pass at slope -4 and resolution 2
    // ends at 2 × 56 = 112.
    return resolution * (highpass ? kTschebyscheffHighpassLimit : kBesselLowpassLimit)[row];
}

ValueRange ParametricFrequencyRange(bool hz, int32_t resolution)
{
    // A resolution of 0 is raised to 1, since otherwise the scale would shrink to the single index
    // 0.
    return hz ? kParametricHzRange : ValueRange{0, CrossoverScaleMaximum(std::max(1, int(resolution)))};
}

int32_t NearestOfferedFrequency(const SettingModel& model, int id, int channel, double hz)
{
    const int32_t resolution = std::max(1, int(model.Description().GetCrossoverResolution()));
    bool inHz = false;
    // These starting values are the parametric filter's; the branch for the two crossover ids
    // replaces them, and every other id is treated as parametric.
    ValueRange hzRange = kParametricHzRange;
    int32_t indexMaximum = CrossoverScaleMaximum(resolution);
    if (id == kHighpassFrequencyParam || id == kLowpassFrequencyParam) {
        const CrossoverSide side = id == kHighpassFrequencyParam ? CrossoverSide::Highpass : CrossoverSide::Lowpass;
        const bool highpass = side == CrossoverSide::Highpass;
        inHz = (highpass ? model.GetHighpassHz(channel) : model.GetLowpassHz(channel)) != 0;
        hzRange = highpass ? kHighpassHzRange : kLowpassHzRange;
        // Asks for the index limit even when the channel is in Hz; the result is then simply not
        // used.
        indexMaximum = CrossoverFrequencyMaximum(
            side, highpass ? model.GetHighpassType(channel) : model.GetLowpassType(channel),
            highpass ? model.GetHighpassSlope(channel) : model.GetLowpassSlope(channel), false, resolution);
    } else {
        inHz = model.GetParametricHz(channel) != 0;
    }
    // The logarithm below needs a positive finite frequency, so anything else gives the bottom of
    // the slider.
    if (!std::isfinite(hz) || hz <= 0)
        return inHz ? hzRange.lowest : 0;
    if (inHz)
        return hzRange.Clamp(std::llround(hz));
    // The scale: 20 Hz at step 0, 6·N steps an octave.
    const double steps = 6.0 * resolution * std::log2(hz / 20.0);
    // At resolution 1, 80 Hz lies two octaves above 20 Hz and gives step 12, while 10 Hz gives -6
    // and is raised to 0. The inner clamp keeps the number small enough for the conversion to an
    // integer.
    return ValueRange{0, indexMaximum}.Clamp(std::llround(std::clamp(steps, -1e9, 1e9)));
}

int32_t EqFrequencyIndexMaximum(int generation)
{
    // The last limit, 255, is the largest value of the byte the index is stored in.
    return generation <= 1 ? 3 : generation == 2 ? 7 : 255;
}

void SanitizeLoadedSetting(SettingModel& model, DeviceConfiguration& configuration, int32_t delayLimit)
{
    SanitizeLoadedConfiguration(model, configuration);
    SettingFields& f = model.MutableFields();
    const DeviceDescription& description = model.Description();

    for (int32_t& gain : f.eqGain)
        gain = kEqBandGainRange.Clamp(gain);
    // The description can raise the lowest Q but not take it below 5.
    const int32_t lowestEqQ = std::max<int32_t>(description.GetMinEqQ(), kParametricQRange.lowest);
    const int32_t highestIndex = EqFrequencyIndexMaximum(description.GetDeviceGeneration());
    for (std::size_t e = 0; e < f.eqQ.size(); ++e) {
        f.eqQ[e] = uint8_t(ClampQ(f.eqQ[e], {lowestEqQ, kHighestEqQ}));
        f.eqFrequencyIndex[e] = uint8_t(std::min<int32_t>(f.eqFrequencyIndex[e], highestIndex));
    }
    // Copied only after the loop, so that the previous indices start out equal to the limited
    // ones.
    f.eqPreviousIndex = f.eqFrequencyIndex;

    for (int k = 0; k < kInputRoles; ++k)
        if (f.inputRoles[std::size_t(k)] >= kInputRoleValues)
            f.inputRoles[std::size_t(k)] = kNotUsedInputRole;
    // Only codes inside the routing table reach FoldRoutingSource; those below or past it become
    // "not used" first.
    for (int32_t& source : f.routing)
        source = source < kNoRoutingSource || source >= kRoutingCodes ? kNoRoutingSource
                                                                      : FoldRoutingSource(description, source);
    f.delayMode = uint32_t(kFlagRange.Clamp(f.delayMode));
    f.masterVolumeSource = uint8_t(kMasterVolumeSourceRange.Clamp(f.masterVolumeSource));
    f.subwooferVolumeFlag = uint8_t(kFlagRange.Clamp(f.subwooferVolumeFlag));
    // Has to follow the clamping of the configuration and of both volume sources, because it reads
    // them and may overwrite the sources. The returned change is dropped, as a load sends nothing
    // from here.
    FollowVolumeKnobs(model, configuration);

    const int32_t highestRole = HighestOutputRole(model);
    for (int c = 0; c < kModelChannels; ++c) {
        const auto i = std::size_t(c);
        // Where the model has output roles and the channel a routing selector, its
        // subwoofer and Hz flags follow its role; "not used" is no subwoofer, and its
        // frequencies are indices.
        const bool fromRole = HasOutputRoles(model) && description.Fields().routingSelector[i].Exists();
        if (f.outputRoles[i] < kNotUsedRole || f.outputRoles[i] > highestRole) {
            f.outputRoles[i] = kNotUsedRole;
            // The flags are cleared before they are read below, so the channel's phase and
            // frequency ranges already match its new role.
            if (fromRole) {
                f.subwoofer[i] = 0;
                f.highpass.hz[i] = f.lowpass.hz[i] = f.parametric.hz[i] = 0;
            }
        }
        // The subwoofer flag as the model holds it, and as the next load derives it.
        const bool subwooferNow = f.subwoofer[i] != 0;
        // Without a role to derive it from, the flag reads the same after a reload as it does now.
        const bool subwooferAfterReload = fromRole ? IsSubwooferRole(f.outputRoles[i]) : subwooferNow;
        f.gain[i] = kChannelGainRange.Clamp(f.gain[i]);
        f.delay[i] = std::max<int32_t>(f.delay[i], 0);
        // A negative limit means no upper bound; it must not reach std::min, which would make the
        // delay negative.
        if (delayLimit >= 0)
            f.delay[i] = std::min(f.delay[i], delayLimit);
        // Sixteen steps need both readings to say subwoofer. Otherwise a phase of 9 kept now would
        // be cut to 1 by the next load.
        const bool steppedPhase = subwooferNow && subwooferAfterReload && description.HasVariablePhase(c) != 0;
        f.phase[i] = PhaseRange(steppedPhase).Clamp(f.phase[i]);
        f.mute[i] = kFlagRange.Clamp(f.mute[i]);
        // The refresh of a subwoofer channel takes its frequencies as Hz.
        const auto reading = [&](int32_t hzFlag) {
            const bool now = subwooferNow || hzFlag != 0;
            // On a channel with a role, the reload looks at the role alone: a set Hz flag on a
            // role that is no subwoofer reads as Hz now and as an index later, and the frequency
            // must then fit both ranges.
            return HzReading{now, fromRole ? subwooferAfterReload : now};
        };
        SanitizeCrossover(model, CrossoverSide::Highpass, f.highpass, c, reading(f.highpass.hz[i]));
        SanitizeCrossover(model, CrossoverSide::Lowpass, f.lowpass, c, reading(f.lowpass.hz[i]));

        ParametricFields& p = f.parametric;
        p.gain[i] = kParametricGainRange.Clamp(p.gain[i]);
        p.q[i] = ClampQ(p.q[i], kParametricQRange);
        p.bypass[i] = kFlagRange.Clamp(p.bypass[i]);
        const int32_t resolution = std::max(1, int(description.GetCrossoverResolution()));
        p.frequency[i] =
            FrequencyRange(reading(p.hz[i]), kParametricHzRange, CrossoverScaleMaximum(resolution)).Clamp(p.frequency[i]);
    }
}

} // namespace settingmodel
