#pragma once

#include <QAudioFormat>

#include <cstdint>
#include <cstring>

// Captured PCM bytes to sample values that are 0 for silence and about +-1 at
// full scale, the scale the trigger window, the level meter and the spectrum use.
namespace sonoview {

// Full-scale value of a sample format; 0 for formats the analyzer does not convert
// (32-bit integer, float, unknown), whose chunks are then ignored.
quint16 maxAmplitudeFor(const QAudioFormat& format);

// One sample at p, in a format with a non-zero full-scale value.
inline float sampleValue(QAudioFormat::SampleFormat format, const char* p)
{
    if (format == QAudioFormat::Int16) {
        int16_t x;
        std::memcpy(&x, p, sizeof x);  // Qt delivers native (little-endian) order
        return static_cast<float>(x) / 32767.0f;
    }
    // UInt8: 128 is silence; 0 and 255 reach about -1 and +1.
    const int x = static_cast<unsigned char>(*p);
    return static_cast<float>(x - 128) / 127.0f;
}

}  // namespace sonoview
