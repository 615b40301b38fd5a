/*
 * Reads a description file into one set of fields and answers lookups of addresses, counts and
 * codes from it. Load checks the path and reads the bytes, then LoadFromBytes checks them, lays
 * them over the present fields and limits the counts. The fields are replaced only at the end, so
 * a failed load leaves the former description in force. Lookups by channel, stage or slot check
 * their index and return an empty value when it is out of range. A setting file may override the
 * crossover resolution until the next successful load, so it has to be applied after the
 * description.
 */
#include "settingmodel/DeviceDescription.h"

#include "settingmodel/DescriptionFile.h"
#include "settingmodel/ModelRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace settingmodel {
namespace {

// The crossover scale has 6·N steps per octave; N must be positive (it
// divides) and small enough that 6·N stays an ordinary integer.
constexpr int32_t kMaxCrossoverResolution = 1000;
constexpr int32_t kMaxAnalogInputs = 8;
constexpr int32_t kBrandVariants = 3;

// Returns a value-initialised element for an index outside the table: 0 for a number, a default
// address for an address. The negative test must precede the cast, which would turn −1 into a huge
// index.
template <class Array>
auto At(const Array& table, int index) -> typename Array::value_type
{
    if (index < 0 || std::size_t(index) >= table.size())
        return {};
    return table[std::size_t(index)];
}

// Each change leaves a line for the load's outcome, such as "input count 12 taken as 8"; a value
// already in range leaves none.
void Clamp(int32_t& value, int32_t low, int32_t high, const char* what,
           std::vector<std::string>& adjustments)
{
    const int32_t clamped = std::clamp(value, low, high);
    if (clamped != value) {
        adjustments.push_back(std::string(what) + " " + std::to_string(value) + " taken as " +
                              std::to_string(clamped));
        value = clamped;
    }
}

// Brings every count into the range of the tables it bounds, so that no
// later loop over channels, inputs or selector words leaves a table.
void ClampCounts(DescriptionFields& f, std::vector<std::string>& adjustments)
{
    Clamp(f.loopChannelCount, 0, kTableChannels, "count of channels to loop over", adjustments);
    Clamp(f.mixerChannelCount, 0, kTableChannels, "mixer channel count", adjustments);
    Clamp(f.channelCount, 0, kModelChannels, "channel count", adjustments);
    // Must come before the optical inputs, whose limit is worked out from it. With 8 inputs (11 −
    // 1 − 8) / 2 leaves 1 optical input, which fills all 11 words. An unlimited count of 12 would
    // give an upper bound of −1, below the lower one, and std::clamp has no defined result for
    // that.
    Clamp(f.inputCount, 0, kMaxAnalogInputs, "input count", adjustments);
    // A routing selector has 2·O + I + 1 words and the code table 11 entries.
    Clamp(f.opticalInputCount, 0, (kRoutingCodes - 1 - f.inputCount) / 2, "optical input count",
          adjustments);
    // Variants count from 1, so 0 becomes 1.
    Clamp(f.brandVariant, 1, kBrandVariants, "brand variant", adjustments);
}

} // namespace

std::string GetVersionText()
{
    return "Version 2.93, Rev 1, 10-07-2014";
}

const char* ToString(DescriptionLoadResult result)
{
    switch (result) {
    case DescriptionLoadResult::Loaded: return "loaded";
    case DescriptionLoadResult::FormatWrong: return "format wrong";
    case DescriptionLoadResult::Unreadable: return "unreadable";
    case DescriptionLoadResult::NotFound: return "not found";
    }
    return "?";
}

// The lookups have fields to read before any file is loaded, and the first file is laid over these
// same values.
DeviceDescription::DeviceDescription() : fields_(InitialDescriptionFields()) {}

DescriptionLoadOutcome DeviceDescription::Load(const std::filesystem::path& path)
{
    DescriptionLoadOutcome outcome;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A failed status query counts as not found too, whatever its cause.
    if (ec || !std::filesystem::exists(status)) {
        outcome.result = DescriptionLoadResult::NotFound;
        outcome.problem = "no such file";
        return outcome;
    }
    // Only a regular file: a directory cannot be read and a FIFO could block for ever.
    if (!std::filesystem::is_regular_file(status)) {
        outcome.result = DescriptionLoadResult::Unreadable;
        outcome.problem = "not a regular file";
        return outcome;
    }
    // The pointer closes the file on every return below; its deleter is not called for a null
    // handle.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        outcome.result = DescriptionLoadResult::Unreadable;
        outcome.problem = "cannot be opened";
        return outcome;
    }
    // One byte more than a description tells a longer file from a complete one.
    uint8_t buffer[kDescriptionFileSize + 1];
    // A low count is no error in itself, since it also marks the end of a short file; only ferror
    // tells a failed read apart.
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    if (std::ferror(file.get())) {
        outcome.result = DescriptionLoadResult::Unreadable;
        outcome.problem = "read error";
        return outcome;
    }
    return LoadFromBytes(buffer, got);
}

DescriptionLoadOutcome DeviceDescription::LoadFromBytes(const uint8_t* bytes, std::size_t size)
{
    DescriptionLoadOutcome outcome;
    // The size is tested first so that ReadMagic does not run on fewer than four bytes. An empty
    // file ends here as a wrong format.
    if (size < 4 || ReadMagic(bytes) != kDescriptionMagic) {
        outcome.result = DescriptionLoadResult::FormatWrong;
        outcome.problem = "not a description file (magic)";
        return outcome;
    }
    // A longer file is accepted and its surplus ignored. A file of exactly the right size sets
    // neither flag.
    outcome.bytesUsed = std::min(size, kDescriptionFileSize);
    outcome.shortFile = size < kDescriptionFileSize;
    outcome.longFile = size > kDescriptionFileSize;

    // Field by field, straight over the current content: what the file does not
    // reach keeps its value. The result is checked before it replaces anything.
    DescriptionImage image = EncodeDescriptionFile(fields_);
    // Loading a short file after another description keeps that description's values in the tail,
    // not the initial ones.
    std::memcpy(image.data(), bytes, outcome.bytesUsed);
    DescriptionFields candidate = DecodeDescriptionFile(image);

    // Refused instead of limited like the counts: a resolution of 0 fails the load, and fields_ is
    // still untouched.
    if (candidate.crossoverResolution < 1 || candidate.crossoverResolution > kMaxCrossoverResolution) {
        outcome.result = DescriptionLoadResult::FormatWrong;
        outcome.problem = "crossover resolution " + std::to_string(candidate.crossoverResolution) +
                          " outside 1.." + std::to_string(kMaxCrossoverResolution);
        return outcome;
    }
    ClampCounts(candidate, outcome.adjustments);

    // From here on the new description is in force. An override from an earlier setting file
    // belonged to the old one and is dropped with it.
    fields_ = candidate;
    crossoverResolutionOverride_ = 0;
    outcome.result = DescriptionLoadResult::Loaded;
    return outcome;
}

// The firmware file name matters only for the role-layout kind; other kinds get the stored family.
int32_t DeviceDescription::GetDeviceFamily(int kind, std::string_view firmwareFileName) const
{
    if (kind == kRoleLayoutFamily && RulesOfFirmware(firmwareFileName).speakerRoleLayout)
        return 0;
    return fields_.deviceFamily;
}

int32_t DeviceDescription::GetCrossoverResolution() const
{
    return crossoverResolutionOverride_ != 0 ? crossoverResolutionOverride_ : fields_.crossoverResolution;
}

// Values outside 1 to 4 remove an earlier override: after 3, a call with 0 brings the
// description's own resolution back. Zero can serve as "no override" because it is not a valid
// resolution.
void DeviceDescription::ApplySettingFileCrossoverResolution(int32_t n)
{
    crossoverResolutionOverride_ = (n >= 1 && n <= 4) ? n : 0;
}

int32_t DeviceDescription::HasVariablePhase(int channel) const
{
    return At(fields_.variablePhase, channel);
}

// The answer is the second block's address itself, not 0 or 1, so compare it with zero only.
uint32_t DeviceDescription::HasSecondEqBlock(int channel) const
{
    return GetEqBlockAddress(channel, 1).WordAddress();
}

int32_t DeviceDescription::IsSubwooferCapable(int channel) const
{
    return At(fields_.subwooferCapable, channel);
}

// Reads channel 0 alone, so the result says nothing of the other channels; the low-pass
// counterpart does the same.
uint32_t DeviceDescription::GetHighpassStage3Address() const
{
    return fields_.highpassBiquad[2][0].WordAddress();
}

uint32_t DeviceDescription::GetLowpassStage3Address() const
{
    return fields_.lowpassBiquad[2][0].WordAddress();
}

// A name that fills its whole field has no zero byte; the search then stops at the field's end.
std::string DeviceDescription::GetChannelName(int channel) const
{
    if (channel < 0 || channel >= kTableChannels)
        return {};
    const auto& name = fields_.channelNames[std::size_t(channel)];
    const auto end = std::find(name.begin(), name.end(), '\0');
    return std::string(name.begin(), end);
}

// Six inputs and one optical input give 2 + 6 + 1 = 9 words, with codes 0 to 8.
int32_t DeviceDescription::GetRoutingSelectorSize() const
{
    return 2 * fields_.opticalInputCount + fields_.inputCount + 1;
}

// Gives −1 both for a source outside the table and for a stored code beyond the selector: with
// nine words, code 9 is refused. Callers must test for −1 before using the code as an index.
int32_t DeviceDescription::GetRoutingCode(int source) const
{
    if (source < 0 || source >= kRoutingCodes)
        return -1;
    const int32_t code = fields_.routingCode[std::size_t(source)];
    if (code < 0 || code >= GetRoutingSelectorSize())
        return -1;
    return code;
}

DspAddress DeviceDescription::GetLevelMeterAddress(int channel) const { return At(fields_.levelMeter, channel); }
DspAddress DeviceDescription::GetEqBypassSwitchAddress(int channel) const { return At(fields_.eqBypassSwitch, channel); }
DspAddress DeviceDescription::GetMuteAddress(int channel) const { return At(fields_.mute, channel); }
DspAddress DeviceDescription::GetPolarityAddress(int channel) const { return At(fields_.polarity, channel); }
DspAddress DeviceDescription::GetDelayAddress(int index) const { return At(fields_.delay, index); }
DspAddress DeviceDescription::GetGainAddress(int channel) const { return At(fields_.gain, channel); }
DspAddress DeviceDescription::GetPhaseAllPassAddress(int channel) const { return At(fields_.phaseAllPass, channel); }
DspAddress DeviceDescription::GetSubwooferVolumeSwitchAddress(int channel) const { return At(fields_.subwooferVolumeSwitch, channel); }
DspAddress DeviceDescription::GetMixerGainAddress(int channel) const { return At(fields_.mixerGain, channel); }
DspAddress DeviceDescription::GetDetectorEnvelopeAddress(int envelope) const { return At(fields_.detectorEnvelope, envelope); }
DspAddress DeviceDescription::GetDeviceConfigurationAddress(int entry) const { return At(fields_.deviceConfiguration, entry); }

// The distance from the first biquad stage picks the table row, so the three stages of each filter
// must keep consecutive numbers.
DspAddress DeviceDescription::GetFilterStageAddress(int stage, int channel) const
{
    switch (stage) {
    case kLowpassBiquad1:
    case kLowpassBiquad2:
    case kLowpassBiquad3: return At(fields_.lowpassBiquad[std::size_t(stage - kLowpassBiquad1)], channel);
    case kLowpassFirstOrder: return At(fields_.lowpassFirstOrder, channel);
    case kHighpassBiquad1:
    case kHighpassBiquad2:
    case kHighpassBiquad3: return At(fields_.highpassBiquad[std::size_t(stage - kHighpassBiquad1)], channel);
    case kHighpassFirstOrder: return At(fields_.highpassFirstOrder, channel);
    case kParametricStage: return At(fields_.parametric, channel);
    default: return {};
    }
}

// The two blocks of a channel lie side by side: channel 3, block 1 is element 7.
DspAddress DeviceDescription::GetEqBlockAddress(int channel, int block) const
{
    if (channel < 0 || channel >= kTableChannels || block < 0 || block > 1)
        return {};
    return fields_.eqBlock[std::size_t(2 * channel + block)];
}

// Both indexes are checked on their own, because a slot too large would otherwise land on the next
// channel's selector.
DspAddress DeviceDescription::GetRoutingSelectorAddress(int channel, int slot) const
{
    if (channel < 0 || channel >= kTableChannels || slot < 0 || slot >= kRoutingSlots)
        return {};
    return fields_.routingSelector[std::size_t(kRoutingSlots * channel + slot)];
}

} // namespace settingmodel
