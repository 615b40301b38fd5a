/*
 * Loads a setting file into the model, the device configuration and the description of a
 * SettingFileTarget, and saves it from there. A load reads the bytes, decodes them, copies the
 * fields into the model, converts them according to the file's form, runs the steps common to both
 * forms and finally sanitizes the result. Nothing in the target changes until decoding has
 * succeeded. What the load changed in the routing and the two volume settings is returned as
 * adjustments, which SendLoadAdjustments can send afterwards. ReadFileBytes is the shared reader
 * below the path-based functions.
 */
#include "settingmodel/SettingFileLoad.h"

#include "settingmodel/EqualiserTables.h"
#include "settingmodel/OutputRoles.h"
#include "settingmodel/SettingRanges.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace settingmodel {
namespace {

// The Q of band 0, channel 0 is 0 only in a file saved before the equaliser
// had Qs: its roles and equaliser fields get their defaults.
constexpr uint8_t kDefaultEqQ = 43;

void ConvertInputRoles(SettingFields& f)
{
    // The roles were nine 32-bit values; each keeps its low 16 bits, which is
    // the first of its two words.
    const auto words = f.inputRoles;
    // Word 2k is the low half of the k-th 32-bit value: input 3 takes word 6, and input 8 takes
    // word 16, a place that then receives a marker.
    for (int k = 0; k < kInputRoles; ++k)
        f.inputRoles[std::size_t(k)] = words[std::size_t(2 * k)];
    for (int k = kInputRoles; k < kInputRoleMarkerAWord; ++k)
        f.inputRoles[std::size_t(k)] = 0;
    // With the markers in place, a setting saved from now on is recognised as holding 16-bit roles
    // and is not converted again.
    f.inputRoles[kInputRoleMarkerAWord] = kInputRoleMarkerA;
    f.inputRoles[kInputRoleMarkerBWord] = kInputRoleMarkerB;
}

// The subwoofer and Hz flags are not stored: they follow the output roles of
// the channels whose flat routing-selector entry exists. The older form knew
// only the two subwoofer roles Subwoofer 1 and 2. A model without output roles
// keeps the flags its setting was made with.
void SetSubwooferFlagsFromRoles(SettingModel& m, SettingFileForm form)
{
    if (!HasOutputRoles(m))
        return;
    SettingFields& f = m.MutableFields();
    const auto& selectors = m.Description().Fields().routingSelector;
    for (int i = 0; i < kModelChannels; ++i) {
        // A channel without a selector entry keeps the flags it had in the model before the load,
        // as the decoder took them from there.
        if (!selectors[std::size_t(i)].Exists())
            continue;
        const int32_t role = f.outputRoles[std::size_t(i)];
        // The form matters for roles such as kLineOutSubRole (24): it sets the flags in a current
        // file and clears them in an older one.
        const bool subwoofer = form == SettingFileForm::Current ? IsSubwooferRole(role)
                                                                : (role == kSubwoofer1Role || role == kSubwoofer2Role);
        const auto c = std::size_t(i);
        f.subwoofer[c] = subwoofer ? 1 : 0;
        // The Hz flags decide whether the stored frequencies are read as Hz or as indices of the
        // crossover scale, so they have to change together with the subwoofer flag.
        f.highpass.hz[c] = f.lowpass.hz[c] = f.parametric.hz[c] = subwoofer ? 1 : 0;
    }
}

// The older form's three-step equaliser had no channels above 4 of their own:
// they take channel 4's settings.
void CopyChannel4Upward(SettingModel& m)
{
    SettingFields& f = m.MutableFields();
    // With eight channels this fills 5, 6 and 7; with five or fewer the loop does nothing. The
    // bound of kModelChannels keeps a larger count inside the arrays.
    const int channels = std::min(int(m.Description().GetChannelCount()), kModelChannels);
    for (int c = 5; c < channels; ++c) {
        const auto to = std::size_t(c);
        for (int band = 0; band < kEqBands; ++band)
            f.eqGain[std::size_t(EqElement(band, c))] = f.eqGain[std::size_t(EqElement(band, 4))];
        // The output role is copied too, so the subwoofer and Hz flags, which are not copied here,
        // come out like channel 4's when they are derived from the roles later.
        for (ChannelInts* values : {&f.gain, &f.delay, &f.phase, &f.mute, &f.outputRoles})
            (*values)[to] = (*values)[4];
        for (CrossoverFields* side : {&f.highpass, &f.lowpass})
            for (ChannelInts* values :
                 {&side->slope, &side->frequency, &side->q, &side->type, &side->bypass, &side->extra})
                (*values)[to] = (*values)[4];
        for (ChannelInts* values : {&f.parametric.gain, &f.parametric.frequency, &f.parametric.q,
                                    &f.parametric.bypass})
            (*values)[to] = (*values)[4];
    }
}

// The steps both forms end with.
void FinishLoad(const SettingFileTarget& target, int32_t fileCrossoverResolution)
{
    SettingModel& m = target.model;
    SettingFields& f = m.MutableFields();
    const int generation = m.Description().GetDeviceGeneration();
    // Only 1 to 4 override the description's own N; anything else (a file of
    // another model) brings the description's back. It comes first: the role
    // defaults below are indices of the scale in force after the load.
    target.description.ApplySettingFileCrossoverResolution(fileCrossoverResolution);
    if (f.eqQ[0] == 0) {
        const OutputRole roles[8] = {kFrontLeftFullRole, kFrontRightFullRole, kRearLeftFullRole, kRearRightFullRole,
                                     kSubwoofer1Role,    kNotUsedRole,        kNotUsedRole,      kNotUsedRole};
        // The roles have to be in place first, because ApplyOutputRoles reads them to choose each
        // channel's scale and defaults.
        for (int c = 0; c < 8; ++c)
            m.SetOutputType(c, roles[c]);
        // Without a callback the setting counts as not read back from the processor, so the full
        // role defaults are applied.
        ApplyOutputRoles(m, target.isStoredSettingLoaded && target.isStoredSettingLoaded());
        // A Q of 43 is 4.3 in tenths. As band 0 of channel 0 is no longer 0, a later save and load
        // of this setting does not bring the defaults back.
        f.eqQ.fill(kDefaultEqQ);
        f.eqFrequencyIndex.fill(uint8_t(generation >= 2 ? kEqTablesBCNominalIndex : kEqTableANominalIndex));
    }
    // The previous indices are not in the file and would otherwise still belong to the setting
    // that was replaced. This has to follow the block above, which may refill the indices.
    f.eqPreviousIndex = f.eqFrequencyIndex;
    if (f.eqFrequencySteps <= 0)
        f.eqFrequencySteps = kEqTableASteps;
    // From generation 2 on, the device decides the step count whatever the file says, so the
    // repair of a count of 0 or less only lasts for generations below 2.
    if (generation > 2)
        f.eqFrequencySteps = kEqScaleSteps;
    else if (generation == 2)
        f.eqFrequencySteps = kEqGeneration2Steps;
    m.LinkSelectedChannelOnly();
}

void ConvertCurrentForm(const SettingFileTarget& target)
{
    SettingFields& f = target.model.MutableFields();
    if (f.inputRoles[kInputRoleMarkerBWord] != kInputRoleMarkerA &&
        f.inputRoles[kInputRoleMarkerAWord] != kInputRoleMarkerA)
        ConvertInputRoles(f);
    SetSubwooferFlagsFromRoles(target.model, SettingFileForm::Current);
}

void ConvertOlderForm(const SettingFileTarget& target)
{
    SettingModel& m = target.model;
    SettingFields& f = m.MutableFields();
    // Remembered now, because FinishLoad may overwrite the step count and both uses below depend
    // on what the file said.
    const bool threeSteps = f.eqFrequencySteps == kEqTableASteps;
    if (threeSteps)
        f.eqFrequencyIndex.fill(2);
    // One matching marker is enough to take the roles as already converted; only when both differ
    // are the words read as 32-bit values.
    if (f.inputRoles[kInputRoleMarkerBWord] != kInputRoleMarkerB &&
        f.inputRoles[kInputRoleMarkerAWord] != kInputRoleMarkerA)
        ConvertInputRoles(f);
    if (threeSteps)
        CopyChannel4Upward(m);
    // Only channels 0 to 7 are looked at, since the ninth carries nothing but a delay.
    const bool noRoles = std::all_of(f.outputRoles.begin(), f.outputRoles.begin() + 8, [](int32_t r) { return r == 0; });
    if (noRoles || CountRoutingSources(m) == 0) {
        // ResetRouting comes first because it also sets output roles, which the loop below then
        // replaces. Where there is no configuration panel it does nothing, and the roles are still
        // set.
        ResetRouting(m);
        const OutputRole roles[8] = {kFrontLeftFullRole, kFrontRightFullRole, kRearLeftFullRole, kRearRightFullRole,
                                     kSubwoofer1Role,    kSubwoofer1Role,     kSubwoofer1Role,   kSubwoofer1Role};
        for (int c = 0; c < 8; ++c)
            m.SetOutputType(c, roles[c]);
    }
    // This has to stay last: both the copy from channel 4 and the reset above can change the roles
    // from which the flags are derived.
    SetSubwooferFlagsFromRoles(m, SettingFileForm::Older);
}

// Meant for a failed decode only; a problem of None would come out as WrongMagic.
SettingFileLoadResult ResultOf(SettingFileProblem problem)
{
    return problem == SettingFileProblem::Short ? SettingFileLoadResult::Short : SettingFileLoadResult::WrongMagic;
}

} // namespace

const char* ToString(SettingFileLoadResult result)
{
    switch (result) {
    case SettingFileLoadResult::Loaded: return "loaded";
    case SettingFileLoadResult::NotFound: return "file not found";
    case SettingFileLoadResult::Unreadable: return "file cannot be read";
    case SettingFileLoadResult::WrongMagic: return "not a setting file";
    case SettingFileLoadResult::Short: return "setting file ends early";
    }
    return "?";
}

// Counts over the slots of all channels together. When ConvertOlderForm asks, the sources are
// still as the file had them, so even one that SanitizeLoadedSetting would later change counts.
int CountRoutingSources(const SettingModel& model)
{
    const auto& routing = model.Fields().routing;
    return int(
        std::count_if(routing.begin(), routing.end(), [](int32_t source) { return source != kNoRoutingSource; }));
}

std::vector<uint8_t> EncodeSetting(const SettingFileTarget& target)
{
    // The N in force: the crossover frequencies are indices of its scale, so
    // a setting loaded with a file's N is saved with that N.
    return EncodeSettingFile(target.model.Fields(), target.configuration,
                             target.description.GetCrossoverResolution());
}

// The whole file is encoded in memory before the disk is touched, and ReplaceFileContents leaves
// an existing file as it was when a step before the rename, or the rename itself, fails.
SettingFileSaveOutcome SaveSettingFile(const SettingFileTarget& target, const std::filesystem::path& path,
                                       const FileWriteCalls& calls)
{
    const std::vector<uint8_t> bytes = EncodeSetting(target);
    const FileWriteOutcome written = ReplaceFileContents(path, bytes.data(), bytes.size(), calls);
    return {written.written, written.problem};
}

SettingFileLoadOutcome LoadSettingFileBytes(const SettingFileTarget& target, const uint8_t* bytes, std::size_t size)
{
    SettingFileLoadOutcome outcome;
    outcome.size = size;
    // The model's present fields serve as base, so what a file does not store, such as the
    // selected channel, carries over from the setting in use.
    const DecodedSettingFile decoded = DecodeSettingFile(bytes, size, target.model.Fields());
    if (!decoded.Ok()) {
        outcome.result = ResultOf(decoded.problem);
        outcome.problem = ToString(decoded.problem);
        return outcome;
    }
    const SettingFileContents& contents = decoded.contents;
    target.model.MutableFields() = contents.fields;
    if (contents.form == SettingFileForm::Current) {
        ApplySettingFileTail(contents.tail, target.configuration);
        ConvertCurrentForm(target);
    } else {
        ConvertOlderForm(target); // the configuration keeps its values
    }
    FinishLoad(target, contents.crossoverResolution);
    // Runs after the conversions, so that it sees the final roles, scale and routing. A limit of
    // -1 is passed when the target has no delayLimit callback.
    SanitizeLoadedSetting(target.model, target.configuration, target.delayLimit ? target.delayLimit() : -1);
    const SettingFields& loaded = target.model.Fields();
    // The comparison is with the fields as decoded, so it reports changes by the conversions as
    // well as by the sanitizing: an older file whose routing was reset shows up here too.
    for (std::size_t e = 0; e < loaded.routing.size(); ++e)
        outcome.adjustments.routing[e] = loaded.routing[e] != contents.fields.routing[e];
    outcome.adjustments.masterVolumeSource = loaded.masterVolumeSource != contents.fields.masterVolumeSource;
    outcome.adjustments.subwooferVolumeFlag = loaded.subwooferVolumeFlag != contents.fields.subwooferVolumeFlag;
    outcome.result = SettingFileLoadResult::Loaded;
    outcome.form = contents.form;
    return outcome;
}

void SendLoadAdjustments(SettingModel& model, const SettingFileLoadAdjustments& adjustments)
{
    for (int element = 0; element < kRoutingElements; ++element) {
        if (!adjustments.routing[std::size_t(element)])
            continue;
        // Elements are stored as 4·c + s, so element 14 is slot 2 of channel 3. The mixer gain
        // goes out once per changed element, which repeats it for a channel with several changes.
        model.SendRoutingSelector(element % kRoutingSlots, element / kRoutingSlots);
        model.SendMixerGain(element / kRoutingSlots);
    }
    if (adjustments.masterVolumeSource)
        model.SendMasterVolumeSource();
    if (adjustments.subwooferVolumeFlag)
        model.SendSubwooferVolumeRouting();
}

// Reads at most maxBytes from a regular file; a longer one is cut there without an error. An empty
// file counts as Loaded with no bytes, and it is the decoder that then rejects it.
FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileBytes file;
    std::error_code ec;
    // The error_code form does not throw. A path whose status cannot be determined at all ends up
    // in the not-found branch as well.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        file.result = SettingFileLoadResult::NotFound;
        file.problem = path.string() + ": no such file";
        return file;
    }
    // A folder or a FIFO is no file to read (a FIFO would block the program).
    if (!std::filesystem::is_regular_file(status)) {
        file.result = SettingFileLoadResult::Unreadable;
        file.problem = path.string() + ": not a file";
        return file;
    }
    // The path may have come to name something else since the check above; O_NONBLOCK keeps the
    // open from waiting if that is a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        file.result = SettingFileLoadResult::Unreadable;
        file.problem = path.string() + ": " + std::strerror(errno);
        return file;
    }
    file.bytes.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, file.bytes.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            file.result = SettingFileLoadResult::Unreadable;
            // The text is made before the close, which could change errno.
            file.problem = path.string() + ": " + std::strerror(errno);
            ::close(fd);
            // A partly read file is not handed on; the caller gets either the complete read or no
            // bytes.
            file.bytes.clear();
            return file;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    file.bytes.resize(got);
    file.result = SettingFileLoadResult::Loaded;
    return file;
}

SettingFileLoadOutcome LoadSettingFile(const SettingFileTarget& target, const std::filesystem::path& path)
{
    // A setting is read whole before anything changes; bytes after the
    // current form's length are never used.
    FileBytes file = ReadFileBytes(path, kSettingFileSize);
    if (file.result != SettingFileLoadResult::Loaded) {
        SettingFileLoadOutcome outcome;
        outcome.result = file.result;
        outcome.problem = file.problem;
        return outcome;
    }
    SettingFileLoadOutcome outcome = LoadSettingFileBytes(target, file.bytes.data(), file.bytes.size());
    // The decoder knows no path, so it is added here. Problems from ReadFileBytes already begin
    // with it.
    if (!outcome.Loaded())
        outcome.problem = path.string() + ": " + outcome.problem;
    return outcome;
}

// Checks a file without needing a model or changing anything. The decoded fields are dropped and
// only the form is kept; the raw bytes are returned, in the shape LoadSettingFileBytes takes, and
// stay empty when there is a problem.
CheckedSettingFile ReadSettingFile(const std::filesystem::path& path)
{
    CheckedSettingFile checked;
    FileBytes file = ReadFileBytes(path, kSettingFileSize);
    checked.outcome.result = file.result;
    checked.outcome.problem = file.problem;
    if (file.result != SettingFileLoadResult::Loaded)
        return checked;
    checked.outcome.size = file.bytes.size();
    const DecodedSettingFile check = DecodeSettingFile(file.bytes.data(), file.bytes.size(), SettingFields{});
    if (!check.Ok()) {
        checked.outcome.result = check.problem == SettingFileProblem::Short ? SettingFileLoadResult::Short
                                                                           : SettingFileLoadResult::WrongMagic;
        checked.outcome.problem = path.string() + ": " + ToString(check.problem);
        return checked;
    }
    checked.outcome.form = check.contents.form;
    checked.bytes = std::move(file.bytes);
    return checked;
}

bool FileHasDataAt(const std::filesystem::path& path, std::size_t offset)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    uint8_t byte = 0;
    // pread returns 0 at or past the end, so offset 10 of a 10-byte file gives false, as does a
    // byte that is 0. The comparison keeps a huge offset from turning negative as an off_t.
    const ssize_t n = offset <= std::size_t(INT64_MAX) ? ::pread(fd, &byte, 1, off_t(offset)) : 0;
    ::close(fd);
    return n == 1 && byte != 0;
}

// The buffer must have room for capacity bytes, and a longer file is cut to that. A result of 0
// means either an empty file or a failed read, and the buffer is then left untouched.
std::size_t ReadWholeFile(const std::filesystem::path& path, uint8_t* buffer, std::size_t capacity)
{
    const FileBytes file = ReadFileBytes(path, capacity);
    if (file.result != SettingFileLoadResult::Loaded)
        return 0;
    std::copy(file.bytes.begin(), file.bytes.end(), buffer);
    return file.bytes.size();
}

} // namespace settingmodel
