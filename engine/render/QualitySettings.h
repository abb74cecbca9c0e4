#pragma once
// Quality levels: a few named sets of the details that cost drawing time (anti-aliasing,
// particle counts, terrain and water mesh resolution, per-pixel point lights, light halos,
// anisotropic filtering, per-pixel fog, the waves the water shines with).
// Level 0 is the cheapest. The set of levels is process-wide; the current level can change
// at any time and caches that depend on it (terrain meshes, render targets) rebuild at the
// next frame, watching Version().

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace sky
{
struct QualityLevel
{
    std::string name;
    int antiAliasing = 4;       // multisample count: 0 (off), 2 or 4
    float particleScale = 1.0f; // multiplies every particle system's maxParticles and emission
    int terrainStep = 1;        // use every n-th height sample for terrain meshes
    float waterDetail = 1.0f;   // multiplies water grid segments
    int maxPointLights = 8;     // per-pixel point lights (0..8)
    bool halos = true;          // glow sprites around point lights
    int anisotropy = 8;         // texture filtering of ground seen at a slant: 1 (off) .. 16
    bool pixelFog = true;       // fog and sun glow worked out per pixel (else per vertex)
    int waterWaves = 8;         // waves that shape the water's surface as it shines (1..8)

    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, name);
        SKY_FIELD(v, antiAliasing);
        SKY_FIELD(v, particleScale);
        SKY_FIELD(v, terrainStep);
        SKY_FIELD(v, waterDetail);
        SKY_FIELD(v, maxPointLights);
        SKY_FIELD(v, halos);
        SKY_FIELD(v, anisotropy);
        SKY_FIELD(v, pixelFog);
        SKY_FIELD(v, waterWaves);
    }
};

namespace QualitySettings
{
// "Low", "Medium", "High" unless SetLevels replaced them. The default level is the highest.
int GetQualityLevel();
// Clamped to the defined levels.
void SetQualityLevel(int level);
int LevelCount();
std::vector<std::string> names();
const QualityLevel& Current();
const QualityLevel& Level(int index);
// Replaces the levels (content settings); an empty list restores the built-in ones.
void SetLevels(std::vector<QualityLevel> levels);
// Moves whenever the current level or its values change.
uint32_t Version();

// The level suited to the GPU named `glRenderer` (GL_RENDERER) among `levelCount` levels:
// the cheapest for a software rasteriser (llvmpipe, softpipe, SwiftShader) or a GPU known to
// be weak, the middle one for a modest GPU, otherwise the highest.
int Recommend(const std::string& glRenderer, int levelCount);
// What the running renderer recommended when it started (the highest level before that).
int RecommendedLevel();
void SetRecommendedLevel(int level);
} // namespace QualitySettings
} // namespace sky
