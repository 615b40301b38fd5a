/*
 * Turns the setting's fields into the bytes of a setting file and back. WalkBody and WalkTail name
 * the fields in file order and are templates over the Io object: Writer appends to a vector,
 * Reader takes from a byte array. EncodeSettingFile writes the magic and then walks;
 * DecodeSettingFile uses the magic to choose the form, checks the length and only then walks. The
 * device configuration passes through a SettingFileTail, which exists in the current form only.
 */
#include "settingmodel/SettingFile.h"

#include <cassert>
#include <cstring>

namespace settingmodel {
namespace {

// Walks the stored fields in file order, after the magic. The same walk writes
// and reads, so the two directions cannot disagree about the layout.
template <class Io, class Fields>
void WalkBody(Io& io, Fields& f, int32_t& crossoverResolution)
{
    io.Ints(f.eqGain);
    for (auto& array : f.reservedTriple)
        io.Ints(array);
    io.Ints(f.gain);
    io.Ints(f.delay);
    io.Ints(f.phase);
    io.Ints(f.mute);
    // The hz arrays are left out of the walk, so after a read they still hold what the decoder's
    // base had.
    for (auto* side : {&f.highpass, &f.lowpass}) {
        io.Ints(side->slope);
        io.Ints(side->frequency);
        io.Ints(side->q);
        io.Ints(side->type);
        io.Ints(side->bypass);
        io.Ints(side->extra);
    }
    io.Ints(f.parametric.gain);
    io.Ints(f.parametric.frequency);
    io.Ints(f.parametric.q);
    io.Ints(f.parametric.bypass);
    io.Unsigned(f.linkMask);
    io.Unsigned(f.delayMode);
    // Up to here the file holds the magic (4 bytes), 1080 of equaliser gains, 108 reserved, 144
    // for gain to mute, 432 for the crossovers, 144 parametric and 8 for the two words: 1920 in
    // all, which is kSettingFileInputRolesOffset. A field added above would shift that offset and
    // make existing files unreadable.
    for (auto& word : f.inputRoles)
        io.Word(word);
    io.Ints(f.outputRoles);
    io.Ints(f.routing);
    io.Bytes(f.reservedBlock.data(), f.reservedBlock.size());
    io.Bytes(&f.masterVolumeSource, 1);
    io.Bytes(&f.subwooferVolumeFlag, 1);
    io.Int(f.eqFrequencySteps);
    io.Int(crossoverResolution);
    io.Bytes(f.eqQ.data(), f.eqQ.size());
    io.Bytes(f.eqFrequencyIndex.data(), f.eqFrequencyIndex.size());
}

template <class Io, class Tail>
void WalkTail(Io& io, Tail& tail)
{
    io.Bytes(tail.bytes.data(), tail.bytes.size());
    io.Int(tail.powerSaveTime);
}

// Built from single bytes, so neither the host's byte order nor the alignment of p matters: 68 02
// 24 00 gives 0x240268. The casts come before the shifts so that a high top byte is not shifted
// into the sign of an int.
uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The writing side of the walks. Its method names must match Reader's, since the templates call
// both alike. It keeps a reference to the vector, which has to outlive it.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

    void Unsigned(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out_.push_back(uint8_t(v >> (8 * i)));
    }
    void Int(int32_t v) { Unsigned(uint32_t(v)); }
    template <std::size_t N>
    void Ints(const std::array<int32_t, N>& a) { for (int32_t v : a) Int(v); }
    void Word(uint16_t v)
    {
        out_.push_back(uint8_t(v));
        out_.push_back(uint8_t(v >> 8));
    }
    void Bytes(const uint8_t* src, std::size_t n) { out_.insert(out_.end(), src, src + n); }

private:
    std::vector<uint8_t>& out_;
};

class Reader {
public:
    // end: the form's length, which the caller has checked the bytes hold.
    Reader(const uint8_t* bytes, std::size_t end) : bytes_(bytes), end_(end) {}

    void Unsigned(uint32_t& v) { v = GetU32(Take(4)); }
    void Int(int32_t& v) { v = int32_t(GetU32(Take(4))); }
    template <std::size_t N>
    void Ints(std::array<int32_t, N>& a) { for (int32_t& v : a) Int(v); }
    void Word(uint16_t& v)
    {
        const uint8_t* p = Take(2);
        v = uint16_t(p[0] | p[1] << 8);
    }
    void Bytes(uint8_t* dst, std::size_t n) { std::memcpy(dst, Take(n), n); }

    std::size_t Position() const { return pos_; }

private:
    // Every read passes through here, which keeps the position in step with the walk. The assert
    // disappears in a build with NDEBUG, so the length check in DecodeSettingFile has to come
    // before a Reader is used.
    const uint8_t* Take(std::size_t n)
    {
        assert(pos_ + n <= end_);
        const uint8_t* p = bytes_ + pos_;
        pos_ += n;
        return p;
    }
    const uint8_t* bytes_;
    std::size_t end_;
    std::size_t pos_ = 4; // after the magic
};

std::size_t SizeOfForm(SettingFileForm form)
{
    return form == SettingFileForm::Current ? kSettingFileSize : kOlderSettingFileSize;
}

} // namespace

SettingFileTail MakeSettingFileTail(const DeviceConfiguration& c)
{
    SettingFileTail tail;
    // The order here is the file's order, and ApplySettingFileTail reads the same indices. Power
    // save fills both index 0 and index 8, so the two copies agree in a file written here.
    tail.bytes = {c.GetPowerSave(),   c.GetImpedance(),           c.GetControl1(),
                  c.GetControl2(),    c.GetModeSwitch(),          c.GetRemoteControl(),
                  c.GetRemoteControlB(), c.GetAuxGain(),          c.GetPowerSave(),
                  c.GetDetectionSensitivity(), c.GetReleaseTime(), c.GetRearAttenuation(),
                  c.GetDetectionMode(), c.GetAuxMode()};
    tail.powerSaveTime = c.GetPowerSaveTime();
    return tail;
}

void ApplySettingFileTail(const SettingFileTail& tail, DeviceConfiguration& c)
{
    const auto& b = tail.bytes;
    c.SetPowerSave(b[0]);
    c.SetImpedance(b[1]);
    c.SetControl1(b[2]);
    c.SetControl2(b[3]);
    c.SetModeSwitch(b[4]);
    c.SetRemoteControl(b[5]);
    c.SetRemoteControlB(b[6]);
    c.SetAuxGain(b[7]);
    c.SetPowerSave(b[8]); // the second copy, read last, is the one kept
    c.SetDetectionSensitivity(b[9]);
    c.SetReleaseTime(b[10]);
    c.SetRearAttenuation(b[11]);
    c.SetDetectionMode(b[12]);
    c.SetAuxMode(b[13]);
    c.SetPowerSaveTime(tail.powerSaveTime);
}

std::vector<uint8_t> EncodeSettingFile(const SettingFields& fields, const DeviceConfiguration& configuration,
                                       int32_t crossoverResolution, SettingFileForm form)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(kSettingFileSize);
    Writer writer(bytes);
    writer.Unsigned(form == SettingFileForm::Current ? kSettingFileMagic : kOlderSettingFileMagic);
    WalkBody(writer, fields, crossoverResolution);
    if (form == SettingFileForm::Current) {
        const SettingFileTail tail = MakeSettingFileTail(configuration);
        WalkTail(writer, tail);
    }
    // Catches a walk that was changed without its size constant, or the reverse.
    assert(bytes.size() == SizeOfForm(form));
    return bytes;
}

const char* ToString(SettingFileProblem problem)
{
    switch (problem) {
    case SettingFileProblem::None: return "no problem";
    case SettingFileProblem::WrongMagic: return "not a setting file";
    case SettingFileProblem::Short: return "the file ends early";
    }
    return "?";
}

DecodedSettingFile DecodeSettingFile(const uint8_t* bytes, std::size_t size, const SettingFields& base)
{
    DecodedSettingFile result;
    if (bytes == nullptr || size < 4) {
        // Without four bytes there is no magic to compare, so an empty or tiny file counts as
        // foreign, not as Short.
        result.problem = SettingFileProblem::WrongMagic;
        return result;
    }
    const uint32_t magic = GetU32(bytes);
    SettingFileForm form;
    if (magic == kSettingFileMagic)
        form = SettingFileForm::Current;
    else if (magic == kOlderSettingFileMagic)
        form = SettingFileForm::Older;
    else {
        result.problem = SettingFileProblem::WrongMagic;
        return result;
    }
    if (size < SizeOfForm(form)) {
        result.problem = SettingFileProblem::Short;
        return result;
    }
    SettingFileContents& contents = result.contents;
    contents.form = form;
    // Starting from base gives the fields that the walk skips a defined value; the walk then
    // overwrites the stored ones.
    contents.fields = base;
    Reader reader(bytes, SizeOfForm(form));
    WalkBody(reader, contents.fields, contents.crossoverResolution);
    if (form == SettingFileForm::Current)
        WalkTail(reader, contents.tail);
    assert(reader.Position() == SizeOfForm(form));
    return result;
}

} // namespace settingmodel
