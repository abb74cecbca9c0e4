/*
 * Streams 16-bit PCM samples into a WAV file whose length isn't known in advance. Open writes a
 * 44-byte header with a data size of zero, Write appends frames and counts their bytes, and Close
 * seeks back to fill in the two sizes. A failed write sets a flag that blocks later writes and
 * makes Close return false.
 */
#include "engine/audio/WavWriter.h"

#include <cstring>
#include <vector>

namespace sky
{
namespace
{
void Put32(unsigned char* p, uint32_t v)
{
    p[0] = v & 0xff, p[1] = (v >> 8) & 0xff, p[2] = (v >> 16) & 0xff, p[3] = (v >> 24) & 0xff;
}
void Put16(unsigned char* p, uint16_t v) { p[0] = v & 0xff, p[1] = (v >> 8) & 0xff; }

void Header(unsigned char* h, int frequency, int channels, uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    // The RIFF size excludes the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, static_cast<uint16_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(frequency));
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    Put32(h + 28, static_cast<uint32_t>(frequency * channels * 2));
    Put16(h + 32, static_cast<uint16_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}
} // namespace

bool WavWriter::Open(const std::string& path, int frequency, int channels)
{
    Close();
    m_File = std::fopen(path.c_str(), "wb");
    if (!m_File)
        return false;
    m_Channels = channels;
    m_DataBytes = 0;
    m_Failed = false;
    unsigned char h[44];
    Header(h, frequency, channels, 0);
    // The frequency is kept in the header already written; Close rewrites only the sizes.
    if (std::fwrite(h, 1, sizeof h, m_File) != sizeof h)
        m_Failed = true;
    // After a failed header write the file is still open, and Close has to release it.
    return !m_Failed;
}

bool WavWriter::Write(const int16_t* samples, size_t frames)
{
    if (!m_File || m_Failed)
        return false;
    // One sample per channel: 100 stereo frames make 200 samples, 400 bytes.
    size_t n = frames * static_cast<size_t>(m_Channels);
    // WAV is little-endian; so is every machine the game runs on, but say it once.
    std::vector<unsigned char> bytes(n * 2);
    for (size_t i = 0; i < n; ++i)
        Put16(&bytes[i * 2], static_cast<uint16_t>(samples[i]));
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_File) != bytes.size())
    {
        m_Failed = true;
        return false;
    }
    m_DataBytes += bytes.size();
    return true;
}

bool WavWriter::Close()
{
    if (!m_File)
        return !m_Failed;
    bool ok = !m_Failed;
    uint32_t data = m_DataBytes > 0xFFFFFFF0u ? 0xFFFFFFF0u : static_cast<uint32_t>(m_DataBytes);
    unsigned char sizes[4];
    Put32(sizes, 36 + data);
    ok = ok && std::fseek(m_File, 4, SEEK_SET) == 0 && std::fwrite(sizes, 1, 4, m_File) == 4;
    Put32(sizes, data);
    ok = ok && std::fseek(m_File, 40, SEEK_SET) == 0 && std::fwrite(sizes, 1, 4, m_File) == 4;
    // fclose comes first so that it runs even after a failure; its result counts because buffered
    // data may be written only now.
    ok = std::fclose(m_File) == 0 && ok;
    m_File = nullptr;
    return ok;
}
} // namespace sky
