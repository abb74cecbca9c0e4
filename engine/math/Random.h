#pragma once
// Seeded random source. The generator is xorshift128 over 32-bit integers, so the same seed gives
// the same sequence on every platform and compiler. There is one process-wide source (Random::)
// and any number of independent ones (RandomSource).

#include <cstdint>

#include "engine/math/Quaternion.h"

namespace sky
{
class RandomSource
{
public:
    explicit RandomSource(uint32_t seed = 0x2545F491u) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    // 0..1 inclusive.
    float Value();
    // min..max inclusive.
    float Range(float min, float max);
    // min..max-1 (max excluded); returns min when max <= min.
    int Range(int min, int max);
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Vector2 InsideUnitCircle();
    Quaternion Rotation();

private:
    uint32_t m_S[4];
};

namespace Random
{
RandomSource& Global();
inline void InitState(uint32_t seed) { Global().Seed(seed); }
inline float Value() { return Global().Value(); }
inline float Range(float min, float max) { return Global().Range(min, max); }
inline int Range(int min, int max) { return Global().Range(min, max); }
inline Vector3 InsideUnitSphere() { return Global().InsideUnitSphere(); }
inline Vector3 OnUnitSphere() { return Global().OnUnitSphere(); }
inline Vector2 InsideUnitCircle() { return Global().InsideUnitCircle(); }
inline Quaternion Rotation() { return Global().Rotation(); }
} // namespace Random
} // namespace sky
