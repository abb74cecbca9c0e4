#pragma once
// Private: GLSL ES 3.00 sources of the renderer's programs, without their version line.
// Options are compiled in ("#define FOG\n" and the like; each source lists its own).

#include <string>

namespace sky::render::shaders
{
// The version line, the option defines, then the body.
std::string Source(const char* body, const std::string& defines = {});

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
