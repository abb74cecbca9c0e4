#include "engine/render/Shaders.h"

namespace sky::render::shaders
{
// Per-camera values shared by every program (a uniform block, bound at point 0).
// clang-format off
#define SKY_FRAME_BLOCK                                                                                           \
    "layout(std140) uniform Frame {\n"                                                                             \
    "  mat4 u_ViewProj;\n"                                                                                         \
    "  mat4 u_InvViewProj;\n"                                                                                      \
    "  vec4 u_CameraPos;\n"   /* xyz, w: time in seconds */                                                          \
    "  vec4 u_SunDir;\n"      /* towards the sun; w: 1 with a sun */                                                 \
    "  vec4 u_SunColor;\n"    /* light colour times intensity */                                                     \
    "  vec4 u_Ambient;\n"                                                                                          \
    "  vec4 u_SkyTop;\n"                                                                                           \
    "  vec4 u_SkyHorizon;\n"  /* w: horizon blend */                                                               \
    "  vec4 u_SkyBottom;\n"   /* w: stars */                                                                       \
    "  vec4 u_SkySun;\n"      /* the sky's sun colour; w: disc radius in radians */                                  \
    "  vec4 u_FogColor;\n"                                                                                         \
    "  vec4 u_FogParams;\n"   /* x: 0 off, 1 linear, 2 exp, 3 exp2; y start; z end; w density */                      \
    "  vec4 u_PointPos[8];\n" /* xyz, w: range */                                                                  \
    "  vec4 u_PointColor[8];\n"                                                                                    \
    "  vec4 u_Counts;\n"      /* x: point lights */                                                                  \
    "};\n"
// clang-format on

#define SKY_COMMON_FS                                                                                                  \
    "float FogFactor(float d) {\n"                                                                                     \
    "  if (u_FogParams.x < 0.5) return 1.0;\n"                                                                         \
    "  if (u_FogParams.x < 1.5) return clamp((u_FogParams.z - d) / max(u_FogParams.z - u_FogParams.y, 0.001), 0.0, "   \
    "1.0);\n"                                                                                                          \
    "  if (u_FogParams.x < 2.5) return exp(-u_FogParams.w * d);\n"                                                     \
    "  float k = u_FogParams.w * d; return exp(-k * k);\n"                                                             \
    "}\n"                                                                                                              \
    "float SunGlow(vec3 dir) {\n"                                                                                      \
    "  float d = max(dot(dir, u_SunDir.xyz), 0.0);\n"                                                                  \
    "  return (pow(d, 10.0) * 0.22 + pow(d, 200.0) * 0.35) * u_SunDir.w;\n"                                            \
    "}\n"                                                                                                              \
    "vec3 FogColorFor(vec3 dir) { return u_FogColor.rgb + u_SkySun.rgb * SunGlow(dir) * 0.6; }\n"                      \
    "vec3 ApplyFog(vec3 c, vec3 worldPos) {\n"                                                                         \
    "  vec3 v = worldPos - u_CameraPos.xyz;\n"                                                                         \
    "  float d = length(v);\n"                                                                                         \
    "  return mix(FogColorFor(v / max(d, 0.001)), c, FogFactor(d));\n"                                                 \
    "}\n"                                                                                                              \
    "vec3 SkyColor(vec3 dir) {\n"                                                                                      \
    "  float y = dir.y;\n" /* An exponential rise from the horizon: soft, with no crease at the horizon itself. */     \
    "  float w = max(u_SkyHorizon.w, 0.02) * 0.5;\n"                                                                   \
    "  float up = (1.0 - exp(-clamp(y, 0.0, 1.0) / w)) / (1.0 - exp(-1.0 / w));\n"                                     \
    "  float down = (1.0 - exp(-clamp(-y, 0.0, 1.0) / (w * 0.4))) / (1.0 - exp(-1.0 / (w * 0.4)));\n"                  \
    "  vec3 c = y >= 0.0 ? mix(u_SkyHorizon.rgb, u_SkyTop.rgb, up) : mix(u_SkyHorizon.rgb, u_SkyBottom.rgb, down);\n"  \
    "  return c + u_SkySun.rgb * SunGlow(dir);\n"                                                                      \
    "}\n"                                                                                                              \
    "vec3 Lighting(vec3 n, vec3 wp) {\n"                                                                               \
    "  float hemi = n.y * 0.5 + 0.5;\n" /* Ambient light, a little brighter and tinted like the sky from above, darker \
                                           from below. */                                                              \
    "  vec3 tint = u_SkyTop.rgb / max(max(u_SkyTop.r, u_SkyTop.g), max(u_SkyTop.b, 0.001));\n"                         \
    "  vec3 l = u_Ambient.rgb * mix(vec3(0.7), mix(vec3(1.0), tint, 0.3) * 1.1, hemi);\n"                              \
    "  l += u_SunColor.rgb * max(dot(n, u_SunDir.xyz), 0.0) * u_SunDir.w;\n"                                           \
    "  for (int i = 0; i < 8; ++i) {\n"                                                                                \
    "    if (float(i) >= u_Counts.x) break;\n"                                                                         \
    "    vec3 d = u_PointPos[i].xyz - wp;\n"                                                                           \
    "    float dist = length(d);\n"                                                                                    \
    "    float att = clamp(1.0 - dist / u_PointPos[i].w, 0.0, 1.0);\n"                                                 \
    "    l += u_PointColor[i].rgb * att * att * max(dot(n, d / max(dist, 0.001)), 0.0);\n"                             \
    "  }\n"                                                                                                            \
    "  return l;\n"                                                                                                    \
    "}\n"

const char* const kMeshVS = "#version 300 es\n"
                            "precision highp float;\n" SKY_FRAME_BLOCK "layout(location = 0) in vec3 a_Position;\n"
                            "layout(location = 1) in vec3 a_Normal;\n"
                            "layout(location = 2) in vec4 a_Color;\n"
                            "layout(location = 3) in vec2 a_UV;\n"
                            "layout(location = 4) in vec4 a_Model0;\n"
                            "layout(location = 5) in vec4 a_Model1;\n"
                            "layout(location = 6) in vec4 a_Model2;\n"
                            "layout(location = 7) in vec4 a_Model3;\n"
                            "uniform vec4 u_TexST;\n"
                            "out vec3 v_WorldPos;\n"
                            "out vec3 v_Normal;\n"
                            "out vec4 v_Color;\n"
                            "out vec2 v_UV;\n"
                            "void main() {\n"
                            "  mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);\n"
                            "  vec4 wp = model * vec4(a_Position, 1.0);\n"
                            // Inverse-transpose of a rotation-and-scale matrix, without an inverse.
                            "  vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),"
                            " dot(model[2].xyz, model[2].xyz));\n"
                            "  v_Normal = mat3(model) * (a_Normal / max(s2, vec3(1e-8)));\n"
                            "  v_WorldPos = wp.xyz;\n"
                            "  v_Color = a_Color;\n"
                            "  v_UV = a_UV * u_TexST.xy + u_TexST.zw;\n"
                            "  gl_Position = u_ViewProj * wp;\n"
                            "}\n";

const char* const kMeshFS = "#version 300 es\n"
                            "precision highp float;\n" SKY_FRAME_BLOCK SKY_COMMON_FS "uniform vec4 u_Color;\n"
                            "uniform vec4 u_Emission;\n"
                            "uniform vec4 u_Flags;\n" // x: lit, y: fog, z: additive
                            "uniform sampler2D u_Tex;\n"
                            "in vec3 v_WorldPos;\n"
                            "in vec3 v_Normal;\n"
                            "in vec4 v_Color;\n"
                            "in vec2 v_UV;\n"
                            "out vec4 o_Color;\n"
                            "void main() {\n"
                            "  vec4 albedo = v_Color * u_Color * texture(u_Tex, v_UV);\n"
                            "  vec3 c = albedo.rgb;\n"
                            "  if (u_Flags.x > 0.5) {\n"
                            "    vec3 n = normalize(v_Normal);\n"
                            "    if (!gl_FrontFacing) n = -n;\n"
                            "    c *= Lighting(n, v_WorldPos);\n"
                            "  }\n"
                            "  c += u_Emission.rgb;\n"
                            "  if (u_Flags.y > 0.5) {\n"
                            "    if (u_Flags.z > 0.5) c *= FogFactor(length(v_WorldPos - u_CameraPos.xyz));\n"
                            "    else c = ApplyFog(c, v_WorldPos);\n"
                            "  }\n"
                            "  o_Color = vec4(c, albedo.a);\n"
                            "}\n";

#define SKY_WAVES                                                                                                      \
    "uniform vec4 u_Wave;\n" /* height, length, speed */                                                           \
    "const vec2 kDir[8] = vec2[8](vec2(0.96, 0.28), vec2(-0.48, 0.88), vec2(0.57, -0.82), vec2(-0.93, -0.37),"      \
    " vec2(0.14, 0.99), vec2(0.79, 0.61), vec2(-0.71, 0.70), vec2(0.30, -0.95));\n"                                 \
    "const float kLen[8] = float[8](1.0, 0.83, 0.61, 0.47, 0.33, 0.24, 0.15, 0.093);\n"                             \
    "const float kAmp[8] = float[8](0.42, 0.34, 0.22, 0.16, 0.1, 0.07, 0.045, 0.03);\n"                             \
    /* x: height, yz: slope along x and z. Each wave fades out where it would be smaller */                         \
    /* than a pixel and only shimmer: at `fadeDist` times its length. */                                             \
    "vec3 Waves(vec2 p, int count, float dist, float fadeDist) {\n"                                                \
    "  vec3 r = vec3(0.0);\n"                                                                                      \
    "  for (int i = 0; i < 8; ++i) {\n"                                                                            \
    "    if (i >= count) break;\n"                                                                                 \
    "    float len = max(u_Wave.y, 0.5) * kLen[i];\n"                                                              \
    "    float fade = clamp(1.0 - dist / (len * fadeDist), 0.0, 1.0);\n"                                            \
    "    if (fade <= 0.0) continue;\n"                                                                             \
    "    float k = 6.2831853 / len;\n"                                                                             \
    "    float w = sqrt(9.81 * k) * u_Wave.z;\n"                                                                   \
    "    float a = u_Wave.x * kAmp[i] * fade;\n"                                                                   \
    "    float ph = k * dot(kDir[i], p) + w * u_CameraPos.w + float(i) * 1.7;\n"                                   \
    "    r.x += a * sin(ph);\n"                                                                                    \
    "    r.yz += a * k * cos(ph) * kDir[i];\n"                                                                     \
    "  }\n"                                                                                                        \
    "  return r;\n"                                                                                                \
    "}\n"

const char* const kWaterVS =
    "#version 300 es\n"
    "precision highp float;\n" SKY_FRAME_BLOCK SKY_WAVES "layout(location = 0) in vec3 a_Position;\n"
    "layout(location = 1) in vec3 a_Normal;\n"
    "layout(location = 2) in vec4 a_Color;\n"
    "layout(location = 3) in vec2 a_UV;\n"
    "layout(location = 4) in vec4 a_Model0;\n"
    "layout(location = 5) in vec4 a_Model1;\n"
    "layout(location = 6) in vec4 a_Model2;\n"
    "layout(location = 7) in vec4 a_Model3;\n"
    "out vec3 v_WorldPos;\n"
    "out vec4 v_Color;\n"
    "out float v_Height;\n"
    "void main() {\n"
    "  mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);\n"
    "  vec4 wp = model * vec4(a_Position, 1.0);\n"
    "  vec3 w = Waves(wp.xz, 4, 0.0, 1.0);\n"
    "  wp.y += w.x;\n"
    "  v_Height = w.x / max(u_Wave.x, 0.001);\n"
    "  v_WorldPos = wp.xyz;\n"
    "  v_Color = a_Color;\n"
    "  gl_Position = u_ViewProj * wp;\n"
    "}\n";

const char* const kWaterFS =
    "#version 300 es\n"
    "precision highp float;\n" SKY_FRAME_BLOCK SKY_COMMON_FS SKY_WAVES "uniform vec4 u_Color;\n"
    "uniform vec4 u_Shallow;\n"
    "uniform vec4 u_Flags;\n"
    "in vec3 v_WorldPos;\n"
    "in vec4 v_Color;\n"
    "in float v_Height;\n"
    "out vec4 o_Color;\n"
    "void main() {\n"
    "  vec3 toEye = u_CameraPos.xyz - v_WorldPos;\n"
    "  float dist = length(toEye);\n"
    "  vec3 V = toEye / max(dist, 0.001);\n"
    "  vec3 w = Waves(v_WorldPos.xz, 8, dist, 30.0);\n"
    "  vec3 n = normalize(vec3(-w.y, 1.0, -w.z));\n"
    "  float ndv = max(dot(n, V), 0.0);\n"
    "  float fres = 0.04 + 0.96 * pow(1.0 - ndv, 5.0);\n"
    "  vec3 r = reflect(-V, n);\n"
    "  r.y = abs(r.y);\n"
    "  vec3 sky = SkyColor(r);\n"
    "  vec3 body = mix(u_Color.rgb, u_Shallow.rgb, clamp(v_Height * 0.35 + 0.35, 0.0, 1.0)) * v_Color.rgb;\n"
    "  body *= Lighting(n, v_WorldPos);\n"
    "  vec3 c = mix(body, sky, clamp(fres, 0.0, 0.85));\n"
    "  vec3 h = normalize(u_SunDir.xyz + V);\n"
    "  c += u_SunColor.rgb * pow(max(dot(n, h), 0.0), 400.0) * 1.6 * u_SunDir.w;\n"
    "  if (u_Flags.y > 0.5) c = ApplyFog(c, v_WorldPos);\n"
    "  o_Color = vec4(c, mix(u_Color.a, 1.0, fres));\n"
    "}\n";

const char* const kSkyVS = "#version 300 es\n"
                           "precision highp float;\n" SKY_FRAME_BLOCK "out vec3 v_Dir;\n"
                           "void main() {\n"
                           "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
                           "  vec4 far = u_InvViewProj * vec4(p, 1.0, 1.0);\n"
                           "  v_Dir = far.xyz / far.w - u_CameraPos.xyz;\n"
                           "  gl_Position = vec4(p, 1.0, 1.0);\n"
                           "}\n";

const char* const kSkyFS = "#version 300 es\n"
                           "precision highp float;\n" SKY_FRAME_BLOCK SKY_COMMON_FS "in vec3 v_Dir;\n"
                           "out vec4 o_Color;\n"
                           "float Hash(vec3 p) {\n"
                           "  p = fract(p * 0.3183099 + 0.1);\n"
                           "  p *= 17.0;\n"
                           "  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));\n"
                           "}\n"
                           "void main() {\n"
                           "  vec3 dir = normalize(v_Dir);\n"
                           "  vec3 c = SkyColor(dir);\n"
                           "  float d = dot(dir, u_SunDir.xyz);\n"
                           "  float r = max(u_SkySun.w, 0.001);\n"
                           "  float disc = smoothstep(cos(r * 1.25), cos(r * 0.8), d) * u_SunDir.w;\n"
                           "  disc *= smoothstep(-0.03, 0.01, dir.y);\n"
                           "  c = mix(c, u_SkySun.rgb * 1.1 + vec3(0.05), disc);\n"
                           "  if (u_SkyBottom.w > 0.0) {\n"
                           "    vec3 cell = floor(dir * 420.0);\n"
                           "    float h = Hash(cell);\n"
                           "    float star = step(1.0 - 0.0035 * u_SkyBottom.w, h) * (0.4 + 0.6 * Hash(cell + 7.0));\n"
                           "    c += vec3(star) * smoothstep(0.0, 0.15, dir.y) * (1.0 - disc);\n"
                           "  }\n"
                           "  o_Color = vec4(c, 1.0);\n"
                           "}\n";

const char* const kEffectVS = "#version 300 es\n"
                              "precision highp float;\n" SKY_FRAME_BLOCK "layout(location = 0) in vec3 a_Position;\n"
                              "layout(location = 1) in vec2 a_UV;\n"
                              "layout(location = 2) in vec4 a_Color;\n"
                              "out vec3 v_WorldPos;\n"
                              "out vec2 v_UV;\n"
                              "out vec4 v_Color;\n"
                              "void main() {\n"
                              "  v_WorldPos = a_Position;\n"
                              "  v_UV = a_UV;\n"
                              "  v_Color = a_Color;\n"
                              "  gl_Position = u_ViewProj * vec4(a_Position, 1.0);\n"
                              "}\n";

const char* const kEffectFS = "#version 300 es\n"
                              "precision highp float;\n" SKY_FRAME_BLOCK SKY_COMMON_FS "uniform sampler2D u_Tex;\n"
                              "uniform vec4 u_Flags;\n" // y: fog, z: additive
                              "in vec3 v_WorldPos;\n"
                              "in vec2 v_UV;\n"
                              "in vec4 v_Color;\n"
                              "out vec4 o_Color;\n"
                              "void main() {\n"
                              "  vec4 c = v_Color * texture(u_Tex, v_UV);\n"
                              "  if (u_Flags.y > 0.5) {\n"
                              "    if (u_Flags.z > 0.5) c.rgb *= FogFactor(length(v_WorldPos - u_CameraPos.xyz));\n"
                              "    else c.rgb = ApplyFog(c.rgb, v_WorldPos);\n"
                              "  }\n"
                              "  o_Color = c;\n"
                              "}\n";

const char* const kOverlayVS = "#version 300 es\n"
                               "precision highp float;\n"
                               "layout(location = 0) in vec2 a_Position;\n"
                               "layout(location = 1) in vec2 a_UV;\n"
                               "layout(location = 2) in vec4 a_Color;\n"
                               "uniform vec2 u_Screen;\n"
                               "out vec2 v_UV;\n"
                               "out vec4 v_Color;\n"
                               "void main() {\n"
                               "  v_UV = a_UV;\n"
                               "  v_Color = a_Color;\n"
                               "  gl_Position = vec4(a_Position.x / u_Screen.x * 2.0 - 1.0,"
                               " 1.0 - a_Position.y / u_Screen.y * 2.0, 0.0, 1.0);\n"
                               "}\n";

const char* const kOverlayFS = "#version 300 es\n"
                               "precision mediump float;\n"
                               "uniform sampler2D u_Tex;\n"
                               "uniform float u_AlphaOnly;\n"
                               "in vec2 v_UV;\n"
                               "in vec4 v_Color;\n"
                               "out vec4 o_Color;\n"
                               "void main() {\n"
                               "  vec4 t = texture(u_Tex, v_UV);\n"
                               "  o_Color = u_AlphaOnly > 0.5 ? vec4(v_Color.rgb, v_Color.a * t.a) : v_Color * t;\n"
                               "}\n";
} // namespace sky::render::shaders
