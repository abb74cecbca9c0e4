#pragma once
// Private: GLSL ES 3.00 sources of the renderer's programs.

namespace sky::render::shaders
{
extern const char* const kMeshVS;
extern const char* const kMeshFS;
extern const char* const kWaterVS;
extern const char* const kWaterFS;
extern const char* const kSkyVS;
extern const char* const kSkyFS;
extern const char* const kEffectVS;
extern const char* const kEffectFS;
extern const char* const kOverlayVS;
extern const char* const kOverlayFS;
} // namespace sky::render::shaders
