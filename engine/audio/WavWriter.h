#pragma once
// Writes 16-bit PCM WAV files a piece at a time; the header's sizes are filled in by Close.
// Lifecycle: Open, any number of Write calls, Close (the destructor closes too).

#include <cstdint>
#include <cstdio>
#include <string>

namespace sky
{
class WavWriter
{
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter() { Close(); }

    bool Open(const std::string& path, int frequency, int channels);
    // `frames` frames of interleaved samples.
    bool Write(const int16_t* samples, size_t frames);
    bool Close();

private:
    std::FILE* m_File = nullptr;
    int m_Channels = 2;
    uint64_t m_DataBytes = 0;
    bool m_Failed = false;
};
} // namespace sky
