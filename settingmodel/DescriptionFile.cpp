/*
 * Converts a device description between its fields and the fixed-size file image. Encoding writes
 * the magic and then lets WalkFields drive a Writer; decoding lets the same walk drive a Reader,
 * which starts behind the magic. Writer and Reader offer the same calls and each keep a position
 * that moves on with every field, so the order of calls in WalkFields is the file layout.
 */
#include "settingmodel/DescriptionFile.h"

#include <cassert>
#include <cstring>
#include <type_traits>

namespace settingmodel {
namespace {

// Walks every field in file order. The same walk writes and reads, so the two
// directions cannot disagree about the layout.
template <class Io, class Fields>
void WalkFields(Io& io, Fields& f)
{
    // Moving, adding or dropping a line shifts all the fields after it and makes existing files
    // read wrongly. Fields is const when writing and plain when reading, so the one body fits
    // both.
    io.Int(f.ninthDelay);
    io.Ints(f.variablePhase);
    io.Int(f.inputCount);
    io.Int(f.channelCount);
    io.Int(f.opticalInputCount);
    io.Int(f.loopChannelCount);
    io.Int(f.configurationFlag);
    io.Int(f.brandVariant);
    io.Ints(f.subwooferCapable);
    io.Addrs(f.levelMeter);
    io.Addrs(f.eqBypassSwitch);
    io.Addr(f.eqBypassWord);
    io.Addrs(f.parametric);
    io.Addrs(f.highpassFirstOrder);
    for (auto& table : f.highpassBiquad)
        io.Addrs(table);
    io.Addrs(f.lowpassFirstOrder);
    for (auto& table : f.lowpassBiquad)
        io.Addrs(table);
    io.Addrs(f.mute);
    io.Addrs(f.polarity);
    io.Addrs(f.delay);
    io.Addrs(f.gain);
    io.Addrs(f.eqBlock);
    io.Addrs(f.routingSelector);
    io.Addrs(f.phaseAllPass);
    for (auto& name : f.channelNames)
        io.Bytes(name.data(), name.size());
    io.Ints(f.routingCode);
    io.Int(f.crossoverResolution);
    io.Int(f.deviceGeneration);
    io.Int(f.minEqQ);
    io.Addr(f.masterVolumeSwitch);
    io.Addrs(f.subwooferVolumeSwitch);
    io.Addrs(f.mixerGain);
    io.Addr(f.levelMeterSelector);
    io.Addrs(f.detectorEnvelope);
    io.Int(f.mixerChannelCount);
    io.Int(f.deviceFamily);
    io.Addrs(f.deviceConfiguration);
    io.Bytes(f.reserved.data(), f.reserved.size());
}

uint32_t GetU32(const uint8_t* p)
{
    // Put together byte by byte, so the result doesn't depend on the byte order of the machine.
    // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit
    // a signed int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

class Writer {
public:
    explicit Writer(DescriptionImage& image) : image_(image) {}

    void Int(int32_t v) { PutU32(Take(4), uint32_t(v)); }
    template <std::size_t N>
    void Ints(const std::array<int32_t, N>& a) { for (int32_t v : a) Int(v); }
    void Addr(const DspAddress& a)
    {
        // An address takes 8 bytes: four for the address, one for the block and three reserved.
        // The reserved bytes are copied too, so decoding and encoding again gives them back
        // unchanged.
        uint8_t* p = Take(8);
        PutU32(p, a.address);
        p[4] = a.block;
        std::memcpy(p + 5, a.reserved.data(), 3);
    }
    template <std::size_t N>
    void Addrs(const std::array<DspAddress, N>& a) { for (const auto& e : a) Addr(e); }
    void Bytes(const void* src, std::size_t n) { std::memcpy(Take(n), src, n); }

    std::size_t Position() const { return pos_; }

private:
    uint8_t* Take(std::size_t n)
    {
        // Checked in debug builds only; the fixed image size and the fixed walk are what keep the
        // position in range.
        assert(pos_ + n <= image_.size());
        uint8_t* p = image_.data() + pos_;
        pos_ += n;
        return p;
    }
    DescriptionImage& image_;
    std::size_t pos_ = 4; // after the magic
};

class Reader {
public:
    explicit Reader(const DescriptionImage& image) : image_(image) {}

    // Negative values survive the trip: -1 is written as four FF bytes and reads back as -1.
    void Int(int32_t& v) { v = int32_t(GetU32(Take(4))); }
    template <std::size_t N>
    void Ints(std::array<int32_t, N>& a) { for (int32_t& v : a) Int(v); }
    void Addr(DspAddress& a)
    {
        const uint8_t* p = Take(8);
        a.address = GetU32(p);
        a.block = p[4];
        std::memcpy(a.reserved.data(), p + 5, 3);
    }
    template <std::size_t N>
    void Addrs(std::array<DspAddress, N>& a) { for (auto& e : a) Addr(e); }
    void Bytes(void* dst, std::size_t n) { std::memcpy(dst, Take(n), n); }

    std::size_t Position() const { return pos_; }

private:
    const uint8_t* Take(std::size_t n)
    {
        assert(pos_ + n <= image_.size());
        const uint8_t* p = image_.data() + pos_;
        pos_ += n;
        return p;
    }
    const DescriptionImage& image_;
    std::size_t pos_ = 4;
};

} // namespace

uint32_t ReadMagic(const uint8_t* bytes)
{
    return GetU32(bytes);
}

DescriptionImage EncodeDescriptionFile(const DescriptionFields& fields)
{
    DescriptionImage image{};
    PutU32(image.data(), kDescriptionMagic);
    Writer writer(image);
    WalkFields(writer, fields);
    // Catches a walk that no longer adds up to the file size, such as after a field was added
    // without shrinking the reserved tail.
    assert(writer.Position() == kDescriptionFileSize);
    return image;
}

DescriptionFields DecodeDescriptionFile(const DescriptionImage& image)
{
    DescriptionFields fields;
    Reader reader(image);
    WalkFields(reader, fields);
    assert(reader.Position() == kDescriptionFileSize);
    return fields;
}

} // namespace settingmodel
