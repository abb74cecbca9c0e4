#pragma once
// Reading and measuring sound in tests: 16-bit PCM WAV files, RMS levels, the power of one
// frequency (Goertzel), the fundamental of a note (autocorrelation) and runs of full-scale
// samples (clipping).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace sky::test
{
struct Wav
{
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    std::vector<int16_t> samples; // interleaved
    std::string error;
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    // Both channels averaged, as floats in -1..1.
    std::vector<float> Mono() const
    {
        std::vector<float> m(Frames());
        for (size_t i = 0; i < m.size(); ++i)
        {
            float s = 0;
            for (int c = 0; c < channels; ++c)
                s += samples[i * channels + c];
            m[i] = s / channels / 32768.0f;
        }
        return m;
    }
    std::vector<float> Channel(int c) const
    {
        std::vector<float> m(Frames());
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = samples[i * channels + c] / 32768.0f;
        return m;
    }
};

inline uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
inline uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline Wav ReadWav(const std::string& path)
{
    Wav w;
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    {
        w.error = path + ": not a WAV file";
        return w;
    }
    size_t p = 12;
    while (p + 8 <= b.size())
    {
        uint32_t size = Le32(&b[p + 4]);
        if (std::memcmp(&b[p], "fmt ", 4) == 0 && p + 24 <= b.size())
        {
            if (Le16(&b[p + 8]) != 1)
                w.error = path + ": not PCM";
            w.channels = Le16(&b[p + 10]);
            w.frequency = static_cast<int>(Le32(&b[p + 12]));
            w.bits = Le16(&b[p + 22]);
        }
        else if (std::memcmp(&b[p], "data", 4) == 0)
        {
            size_t n = std::min<size_t>(size, b.size() - p - 8) / 2;
            w.samples.resize(n);
            for (size_t i = 0; i < n; ++i)
                w.samples[i] = static_cast<int16_t>(Le16(&b[p + 8 + i * 2]));
            if (size > b.size() - p - 8)
                w.error = path + ": the data chunk is longer than the file";
            return w;
        }
        p += 8 + size + (size & 1);
    }
    if (w.error.empty())
        w.error = path + ": no data chunk";
    return w;
}

// The part of `x` from second `from` to second `to`.
inline std::vector<float> Slice(const std::vector<float>& x, int rate, double from, double to)
{
    size_t a = static_cast<size_t>(std::max(0.0, from) * rate), b = static_cast<size_t>(std::max(0.0, to) * rate);
    a = std::min(a, x.size());
    b = std::min(std::max(a, b), x.size());
    return std::vector<float>(x.begin() + static_cast<std::ptrdiff_t>(a), x.begin() + static_cast<std::ptrdiff_t>(b));
}

inline double Rms(const std::vector<float>& x)
{
    double s = 0;
    for (float v : x)
        s += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(s / x.size());
}

// Amplitude of the component at `freq` (a sine of amplitude A reads about A).
inline double ToneLevel(const std::vector<float>& x, int rate, double freq)
{
    if (x.empty())
        return 0;
    double w = 2 * 3.14159265358979 * freq / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        // A Hann window keeps neighbouring tones out.
        double h = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * i / (x.size() - 1 + 1e-9));
        double s = x[i] * h + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / (x.size() * 0.5);
}

// RMS of `x` between lo and hi Hz (two cookbook biquads each way, so 24 dB an octave).
inline double BandRms(const std::vector<float>& x, int rate, double lo, double hi)
{
    struct Biquad
    {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        Biquad(bool high, double f, int rate)
        {
            double w = 2 * 3.14159265358979 * f / rate, c = std::cos(w), al = std::sin(w) / (2 * 0.7071);
            double a0 = 1 + al;
            b0 = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
            b1 = (high ? -(1 + c) : (1 - c)) / a0;
            b2 = b0;
            a1 = -2 * c / a0;
            a2 = (1 - al) / a0;
        }
        double Run(double v)
        {
            double y = b0 * v + z1;
            z1 = b1 * v - a1 * y + z2;
            z2 = b2 * v - a2 * y;
            return y;
        }
    };
    Biquad f[] = {Biquad(true, lo, rate), Biquad(true, lo, rate), Biquad(false, hi, rate), Biquad(false, hi, rate)};
    double s = 0;
    size_t settle = std::min<size_t>(x.size(), static_cast<size_t>(rate / 50));
    for (size_t i = 0; i < x.size(); ++i)
    {
        double v = x[i];
        for (Biquad& b : f)
            v = b.Run(v);
        if (i >= settle)
            s += v * v;
    }
    return x.size() > settle ? std::sqrt(s / (x.size() - settle)) : 0.0;
}

// The fundamental (Hz) of the strongest periodic sound in `x`, searched from lo to hi Hz by
// autocorrelation: the shortest period whose correlation comes near the best one.
inline double Fundamental(const std::vector<float>& x, int rate, double lo, double hi)
{
    size_t minLag = static_cast<size_t>(rate / hi), maxLag = static_cast<size_t>(rate / lo);
    if (x.size() < maxLag * 2)
        return 0;
    std::vector<double> r(maxLag + 1, 0.0);
    size_t n = x.size() - maxLag;
    double e0 = 0;
    for (size_t i = 0; i < n; ++i)
        e0 += double(x[i]) * x[i];
    if (e0 <= 0)
        return 0;
    double best = 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag)
    {
        double s = 0;
        for (size_t i = 0; i < n; ++i)
            s += double(x[i]) * x[i + lag];
        r[lag] = s / e0;
        best = std::max(best, r[lag]);
    }
    for (size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.85 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
        {
            // Parabolic interpolation between the neighbouring lags.
            double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            double d = (a - 2 * b + c) == 0 ? 0 : 0.5 * (a - c) / (a - 2 * b + c);
            return rate / (lag + d);
        }
    return 0;
}

// The longest run of consecutive samples at full scale, in any channel.
inline size_t LongestFullScaleRun(const Wav& w)
{
    size_t longest = 0;
    for (int c = 0; c < w.channels; ++c)
    {
        size_t run = 0;
        for (size_t i = c; i < w.samples.size(); i += w.channels)
        {
            int16_t s = w.samples[i];
            run = (s >= 32767 || s <= -32767) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}
} // namespace sky::test
