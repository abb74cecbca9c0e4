/*
 * Produces repeatable pseudo-random numbers from four words of state, and shapes them into floats,
 * integers, points and rotations. Every result draws on NextUInt and so advances the state, which
 * means an extra draw anywhere shifts all later results from that source. The rejection loops use
 * a varying number of draws.
 */
#include "engine/math/Random.h"

namespace sky
{
void RandomSource::Seed(uint32_t seed)
{
    // Spread the seed over the four words with a fixed integer mix (Knuth's multiplier).
    m_S[0] = seed;
    for (int i = 1; i < 4; ++i)
        m_S[i] = 1812433253u * (m_S[i - 1] ^ (m_S[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // An all-zero state would make NextUInt return zero forever.
    if ((m_S[0] | m_S[1] | m_S[2] | m_S[3]) == 0)
        m_S[3] = 1;
}

uint32_t RandomSource::NextUInt()
{
    uint32_t t = m_S[0] ^ (m_S[0] << 11);
    m_S[0] = m_S[1];
    m_S[1] = m_S[2];
    m_S[2] = m_S[3];
    m_S[3] = m_S[3] ^ (m_S[3] >> 19) ^ t ^ (t >> 8);
    return m_S[3];
}

float RandomSource::Value()
{
    // 23 random bits mapped onto 0..1 with both ends reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomSource::Range(int min, int max)
{
    if (max <= min)
        return min;
    // The subtraction is done in 64 bits because max - min can exceed an int. Range(-2, 3) has
    // span 5 and yields -2..2.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
}

Vector3 RandomSource::InsideUnitSphere()
{
    for (;;)
    {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Discarding points in the cube's corners keeps the density even throughout the ball.
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector3 RandomSource::OnUnitSphere()
{
    for (;;)
    {
        Vector3 p = InsideUnitSphere();
        // Points almost at the centre are redrawn, since they give no reliable direction.
        if (p.SqrMagnitude() > 1e-6f)
            return p.Normalized();
    }
}

Vector2 RandomSource::InsideUnitCircle()
{
    for (;;)
    {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Quaternion RandomSource::Rotation()
{
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

namespace Random
{
RandomSource& Global()
{
    static RandomSource source;
    return source;
}
} // namespace Random
} // namespace sky
