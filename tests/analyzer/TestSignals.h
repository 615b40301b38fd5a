#pragma once

// Deterministic test signals, as the sound card would deliver them after 16-bit
// capture and conversion (x / 32767), or as raw 16-bit bytes.
#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sonoview::test {

inline int16_t toInt16(double v)
{
    const double scaled = std::round(v * 32767.0);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

inline std::vector<double> sine(double frequency, double amplitude, int count, double rate = 48000)
{
    std::vector<double> s(count);
    for (int n = 0; n < count; ++n)
        s[n] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * n / rate);
    return s;
}

// xorshift32 from seed 1: uniform white noise in -amplitude ... +amplitude.
inline std::vector<double> whiteNoise(double amplitude, int count, uint32_t seed = 1)
{
    std::vector<double> s(count);
    uint32_t x = seed;
    for (int n = 0; n < count; ++n) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s[n] = amplitude * (double(x) / 4294967295.0 * 2.0 - 1.0);
    }
    return s;
}

// Pink noise: the white noise above through Paul Kellet's 3 dB per octave filter.
inline std::vector<double> pinkNoise(double amplitude, int count, uint32_t seed = 1)
{
    const std::vector<double> white = whiteNoise(1.0, count, seed);
    std::vector<double> s(count);
    double b0 = 0, b1 = 0, b2 = 0;
    for (int n = 0; n < count; ++n) {
        b0 = 0.99765 * b0 + white[n] * 0.0990460;
        b1 = 0.96300 * b1 + white[n] * 0.2965164;
        b2 = 0.57000 * b2 + white[n] * 1.0526913;
        s[n] = amplitude * 0.25 * (b0 + b1 + b2 + white[n] * 0.1848);
    }
    return s;
}

// The values AudioInfo makes of these samples after 16-bit capture.
inline std::vector<float> captured(const std::vector<double>& s)
{
    std::vector<float> v(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        v[i] = static_cast<float>(toInt16(s[i])) / 32767.0f;
    return v;
}

inline QByteArray int16Bytes(const std::vector<double>& s)
{
    QByteArray bytes(int(s.size() * 2), Qt::Uninitialized);
    for (size_t i = 0; i < s.size(); ++i) {
        const int16_t x = toInt16(s[i]);
        bytes[int(2 * i)] = char(x & 0xff);
        bytes[int(2 * i + 1)] = char((x >> 8) & 0xff);
    }
    return bytes;
}

inline QByteArray int16Bytes(std::initializer_list<int16_t> values)
{
    QByteArray bytes;
    for (int16_t x : values) {
        bytes.append(char(x & 0xff));
        bytes.append(char((x >> 8) & 0xff));
    }
    return bytes;
}

}  // namespace sonoview::test
