/*
 * Holds the GLSL text for drawing meshes, water, the sky, effects and overlays. Shared pieces are
 * macros of string literals that the compiler joins into a body, so editing one changes each
 * shader that names it. Their order matters: the frame block comes before the fog code that reads
 * it, and the fog code before the sky colour, which calls SunGlow. Source puts the version line
 * and the option defines in front, and #ifdef picks the paths from those. Except for the overlay,
 * the programs read the camera block, whose layout must match what FillFrame uploads.
 */
#include "engine/render/Shaders.h"

#include <string>

namespace sky::render::shaders
{
// Joins the version line, the defines and a body, in that order, since a define works only on the
// text after it. `defines` is pasted in as it is, so each entry has to end in a newline: "#define
// LIT" without one would run straight into the body's "precision highp float;" and swallow it into
// the macro. An empty string is fine and gives the plain variant of bodies that only test options
// with #ifdef. The water fragment shader is different: it uses WAVES as a value and does not
// compile unless that is defined. `body` must not be null.
std::string Source(const char* body, const std::string& defines)
{
    // GLSL ES requires the version directive on the very first line, so nothing may be put in
    // front of it, not even a define. Without it the source would be taken as version 1.00, which
    // has no in and out variables, no uniform blocks and no gl_VertexID, and the bodies below rely
    // on these. With defines of "#define LIT\n" the result starts with three lines: the version,
    // the define, then the body's precision statement.
    std::string out = "#version 300 es\n";
    out += defines;
    out += body;
    return out;
}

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
    "  vec4 u_SkyShape;\n"    /* the sky's rise above and below the horizon: 1/w, 1/(1-e^(-1/w)), same below */     \
    "  vec4 u_AmbientSky;\n"  /* ambient light from above, tinted like the sky */                                    \
    "  vec4 u_AmbientGround;\n" /* ambient light from below */                                                       \
    "};\n"
// clang-format on

// Fog, sun glow and the sky, shared by the stages that need them. The glow's powers of the
// cosine are products, not pow(): a software rasteriser pays for every transcendental.
#define SKY_FOG                                                                                                        \
    "float FogFactor(float d) {\n"                                                                                     \
    "  if (u_FogParams.x < 0.5) return 1.0;\n"                                                                         \
    "  if (u_FogParams.x < 1.5) return clamp((u_FogParams.z - d) / max(u_FogParams.z - u_FogParams.y, 0.001), 0.0, "   \
    "1.0);\n"                                                                                                          \
    "  if (u_FogParams.x < 2.5) return exp(-u_FogParams.w * d);\n"                                                     \
    "  float k = u_FogParams.w * d; return exp(-k * k);\n"                                                             \
    "}\n"                                                                                                              \
    "float SunGlow(vec3 dir) {\n"                                                                                      \
    "  float d = max(dot(dir, u_SunDir.xyz), 0.0);\n"                                                                  \
    "  float d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d10 = d8 * d2, d20 = d10 * d10, d40 = d20 * d20;\n"               \
    "  float d80 = d40 * d40, d200 = d80 * d80 * d40;\n"                                                               \
    "  return (d10 * 0.22 + d200 * 0.35) * u_SunDir.w;\n"                                                              \
    "}\n"                                                                                                              \
    "vec3 FogColorFor(vec3 dir) { return u_FogColor.rgb + u_SkySun.rgb * SunGlow(dir) * 0.6; }\n"                      \
    "vec3 ApplyFog(vec3 c, vec3 worldPos) {\n"                                                                         \
    "  vec3 v = worldPos - u_CameraPos.xyz;\n"                                                                         \
    "  float d = length(v);\n"                                                                                         \
    "  return mix(FogColorFor(v / max(d, 0.001)), c, FogFactor(d));\n"                                                 \
    "}\n" /* The fog of a vertex: rgb its colour, a how much of the surface still shows. */                            \
    "vec4 VertexFog(vec3 worldPos) {\n"                                                                                \
    "  vec3 v = worldPos - u_CameraPos.xyz;\n"                                                                         \
    "  float d = length(v);\n"                                                                                         \
    "  return vec4(FogColorFor(v / max(d, 0.001)), FogFactor(d));\n"                                                   \
    "}\n"

/* An exponential rise from the horizon: soft, with no crease at the horizon itself. */
#define SKY_SKY_COLOR                                                                                                  \
    "vec3 SkyAbove(vec3 dir) {\n"                                                                                      \
    "  float up = (1.0 - exp(-clamp(dir.y, 0.0, 1.0) * u_SkyShape.x)) * u_SkyShape.y;\n"                               \
    "  return mix(u_SkyHorizon.rgb, u_SkyTop.rgb, up) + u_SkySun.rgb * SunGlow(dir);\n"                                \
    "}\n"                                                                                                              \
    "vec3 SkyColor(vec3 dir) {\n"                                                                                      \
    "  float y = dir.y;\n"                                                                                             \
    "  float t = (1.0 - exp(-min(abs(y), 1.0) * (y >= 0.0 ? u_SkyShape.x : u_SkyShape.z))) * "                         \
    "(y >= 0.0 ? u_SkyShape.y : u_SkyShape.w);\n"                                                                      \
    "  vec3 c = mix(u_SkyHorizon.rgb, y >= 0.0 ? u_SkyTop.rgb : u_SkyBottom.rgb, t);\n"                                \
    "  return c + u_SkySun.rgb * SunGlow(dir);\n"                                                                      \
    "}\n"

/* Ambient light from the sky above and the ground below, the sun, and the point lights when
   the quality level has them (POINT_LIGHTS). */
#define SKY_LIGHTING                                                                                                   \
    "vec3 Lighting(vec3 n, vec3 wp) {\n"                                                                               \
    "  vec3 l = mix(u_AmbientGround.rgb, u_AmbientSky.rgb, n.y * 0.5 + 0.5);\n"                                        \
    "  l += u_SunColor.rgb * max(dot(n, u_SunDir.xyz), 0.0) * u_SunDir.w;\n"                                           \
    "#ifdef POINT_LIGHTS\n"                                                                                            \
    "  for (int i = 0; i < 8; ++i) {\n"                                                                                \
    "    if (float(i) >= u_Counts.x) break;\n"                                                                         \
    "    vec3 d = u_PointPos[i].xyz - wp;\n"                                                                           \
    "    float dist = length(d);\n"                                                                                    \
    "    float att = clamp(1.0 - dist / u_PointPos[i].w, 0.0, 1.0);\n"                                                 \
    "    l += u_PointColor[i].rgb * att * att * max(dot(n, d / max(dist, 0.001)), 0.0);\n"                             \
    "  }\n"                                                                                                            \
    "#endif\n"                                                                                                         \
    "  return l;\n"                                                                                                    \
    "}\n"

/* How fog meets a surface: FOG on; FOG_PER_PIXEL computed for each pixel (else per vertex,
   v_Fog); ADDITIVE surfaces fade out instead of taking the fog's colour. */
#define SKY_FOG_SURFACE                                                                                                \
    "vec3 Fogged(vec3 c, vec3 worldPos, vec4 vertexFog) {\n"                                                           \
    "#if defined(FOG) && defined(FOG_PER_PIXEL) && defined(ADDITIVE)\n"                                                \
    "  return c * FogFactor(length(worldPos - u_CameraPos.xyz));\n"                                                    \
    "#elif defined(FOG) && defined(FOG_PER_PIXEL)\n"                                                                   \
    "  return ApplyFog(c, worldPos);\n"                                                                                \
    "#elif defined(FOG) && defined(ADDITIVE)\n"                                                                        \
    "  return c * vertexFog.a;\n"                                                                                      \
    "#elif defined(FOG)\n"                                                                                             \
    "  return mix(vertexFog.rgb, c, vertexFog.a);\n"                                                                   \
    "#else\n"                                                                                                          \
    "  return c;\n"                                                                                                    \
    "#endif\n"                                                                                                         \
    "}\n"

// Locations 4 to 7 carry the instance's matrix columns, the ones DrawItems points at 4 + a. For
// the normal, dividing by the squared axis lengths and then multiplying by the matrix leaves one
// division by the scale: with scale (2, 1, 1), the normal (0.7, 0.7, 0) becomes (0.175, 0.7, 0)
// and then (0.35, 0.7, 0). Its length is put right in the fragment shader. The 1e-8 protects an
// axis scaled to nothing. Texture coordinates are scaled before they are offset, so 0.5 with scale
// 2 and offset 0.25 gives 1.25. Without vertex fog, v_Fog's alpha of 1 means a fully visible
// surface.
const char* const kMeshVS =
    "precision highp float;\n" SKY_FRAME_BLOCK SKY_FOG "layout(location = 0) in vec3 a_Position;\n"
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
    "out vec4 v_Fog;\n"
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
    "#if defined(FOG) && !defined(FOG_PER_PIXEL)\n"
    "  v_Fog = VertexFog(wp.xyz);\n"
    "#else\n"
    "  v_Fog = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "#endif\n"
    "  gl_Position = u_ViewProj * wp;\n"
    "}\n";

// LIT: lit by the sun, ambient and point lights; TEXTURED: the material has a texture.
const char* const kMeshFS =
    "precision highp float;\n" SKY_FRAME_BLOCK SKY_FOG SKY_LIGHTING SKY_FOG_SURFACE "uniform vec4 u_Color;\n"
    "uniform vec4 u_Emission;\n"
    "uniform sampler2D u_Tex;\n"
    "in vec3 v_WorldPos;\n"
    "in vec3 v_Normal;\n"
    "in vec4 v_Color;\n"
    "in vec2 v_UV;\n"
    "in vec4 v_Fog;\n"
    "out vec4 o_Color;\n"
    "void main() {\n"
    "#ifdef TEXTURED\n"
    "  vec4 albedo = v_Color * u_Color * texture(u_Tex, v_UV);\n"
    "#else\n"
    "  vec4 albedo = v_Color * u_Color;\n"
    "#endif\n"
    "  vec3 c = albedo.rgb;\n"
    "#ifdef LIT\n"
    "  vec3 n = normalize(v_Normal);\n"
    "  if (!gl_FrontFacing) n = -n;\n"
    "  c *= Lighting(n, v_WorldPos);\n"
    "#endif\n"
    "  c += u_Emission.rgb;\n"
    "  o_Color = vec4(Fogged(c, v_WorldPos, v_Fog), albedo.a);\n"
    "}\n";

// Adds up to eight sine waves, their lengths and heights being fractions of u_Wave's. Speed
// follows the deep-water rule, angular speed = sqrt(9.81 * k), so long waves travel faster: a
// length of 10 gives k = 0.628 and 2.48 radians a second at speed 1. The slope is the height's
// derivative, a * k * cos, and has to change with it. With fadeDist 30 that wave is gone at
// distance 300, while the shortest, 0.93 long, is gone at 27.9. The 0.5 floor on the length
// prevents a division by zero. A count above 8 still stops at 8.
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

// Lifts each vertex by the first four waves. They are sampled at world x and z, so the shape stays
// fixed to the water when the mesh moves, which is what the whole grid steps of HorizonPlacement
// depend on. Distance 0 makes the fade 1, so geometry keeps its full height far away. The lift
// comes after the model matrix and is therefore in world units, whatever the object's scale.
// v_Height is the lift divided by the wave height, from about -1.14 to 1.14, and picks between the
// deep and shallow colours. Using more waves here means checking the culling margin in DrawCamera.
const char* const kWaterVS =
    "precision highp float;\n" SKY_FRAME_BLOCK SKY_FOG SKY_WAVES "layout(location = 0) in vec3 a_Position;\n"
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
    "out vec4 v_Fog;\n"
    "void main() {\n"
    "  mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);\n"
    "  vec4 wp = model * vec4(a_Position, 1.0);\n"
    "  vec3 w = Waves(wp.xz, 4, 0.0, 1.0);\n"
    "  wp.y += w.x;\n"
    "  v_Height = w.x / max(u_Wave.x, 0.001);\n"
    "  v_WorldPos = wp.xyz;\n"
    "  v_Color = a_Color;\n"
    "#if defined(FOG) && !defined(FOG_PER_PIXEL)\n"
    "  v_Fog = VertexFog(wp.xyz);\n"
    "#else\n"
    "  v_Fog = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "#endif\n"
    "  gl_Position = u_ViewProj * wp;\n"
    "}\n";

// WAVES: how many waves shape the surface's normal (fewer at lower quality).
const char* const kWaterFS =
    "precision highp float;\n" SKY_FRAME_BLOCK SKY_FOG SKY_SKY_COLOR SKY_LIGHTING SKY_FOG_SURFACE SKY_WAVES
    "uniform vec4 u_Color;\n"
    "uniform vec4 u_Shallow;\n"
    "in vec3 v_WorldPos;\n"
    "in vec4 v_Color;\n"
    "in float v_Height;\n"
    "in vec4 v_Fog;\n"
    "out vec4 o_Color;\n"
    "void main() {\n"
    "  vec3 toEye = u_CameraPos.xyz - v_WorldPos;\n"
    "  float dist = length(toEye);\n"
    "  vec3 V = toEye / max(dist, 0.001);\n"
    "  vec3 w = Waves(v_WorldPos.xz, WAVES, dist, 30.0);\n"
    "  vec3 n = normalize(vec3(-w.y, 1.0, -w.z));\n"
    "  float ndv = max(dot(n, V), 0.0);\n"
    "  float x = 1.0 - ndv, x2 = x * x;\n"
    "  float fres = 0.04 + 0.96 * x2 * x2 * x;\n"
    "  vec3 r = reflect(-V, n);\n"
    "  r.y = abs(r.y);\n"
    "  vec3 sky = SkyAbove(r);\n"
    "  vec3 body = mix(u_Color.rgb, u_Shallow.rgb, clamp(v_Height * 0.35 + 0.35, 0.0, 1.0)) * v_Color.rgb;\n"
    "  body *= Lighting(n, v_WorldPos);\n"
    "  vec3 c = mix(body, sky, clamp(fres, 0.0, 0.85));\n"
    // The sun's glint: fine ripples break it into sparkles near by, and with distance (where
    // they would only shimmer) it spreads into a softer sheen; its brightest part is rolled
    // off instead of clipping to a flat white patch.
    "  float near = clamp(1.0 - dist / 350.0, 0.0, 1.0);\n"
    "  float rl = max(u_Wave.y, 0.5) * 0.045;\n"
    "  vec2 q = v_WorldPos.xz / rl;\n"
    "  float t = u_CameraPos.w;\n"
    "  vec2 ripple = vec2(0.8, 0.6) * cos(dot(q, vec2(0.8, 0.6)) + t * 2.3) +\n"
    "                vec2(-0.45, 0.89) * cos(dot(q, vec2(-0.45, 0.89)) * 1.37 - t * 1.9) +\n"
    "                vec2(0.2, -0.98) * cos(dot(q, vec2(0.2, -0.98)) * 1.71 + t * 2.9);\n"
    "  ripple *= 0.075 * near;\n"
    "  vec3 ns = normalize(n + vec3(ripple.x, 0.0, ripple.y));\n"
    "  vec3 h = normalize(u_SunDir.xyz + V);\n"
    "  float ndh = max(dot(ns, h), 0.0);\n"
    "  float sharp = mix(200.0, 700.0, near);\n"
    "  float glint = pow(ndh, sharp) * mix(0.8, 1.8, near) + pow(ndh, 40.0) * 0.16;\n"
    "  c += u_SunColor.rgb * glint * u_SunDir.w;\n"
    "  c = mix(c, vec3(0.82) + 0.18 * (1.0 - exp(-(c - 0.82) * 4.0)), step(vec3(0.82), c));\n"
    "  o_Color = vec4(Fogged(c, v_WorldPos, v_Fog), mix(u_Color.a, 1.0, fres));\n"
    "}\n";

// Makes one triangle that covers the screen from gl_VertexID alone, so the draw needs three
// vertices and no buffers. IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), and the parts
// outside the screen are clipped. With z equal to w the depth is 1, behind anything drawn, which
// is why the pass switches to GL_LEQUAL. The inverse matrix takes each corner to the far plane,
// the division by w undoes the projection, and subtracting the camera position leaves a view ray.
// The ray is not normalised here, because unit vectors would interpolate wrongly between corners
// so far apart.
const char* const kSkyVS = "precision highp float;\n" SKY_FRAME_BLOCK "out vec3 v_Dir;\n"
                           "void main() {\n"
                           "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
                           "  vec4 far = u_InvViewProj * vec4(p, 1.0, 1.0);\n"
                           "  v_Dir = far.xyz / far.w - u_CameraPos.xyz;\n"
                           "  gl_Position = vec4(p, 1.0, 1.0);\n"
                           "}\n";

// The sun's disc compares cosines, which grow as the angle shrinks, so the wider angle is the
// lower edge. A radius of 0.04 is solid within 0.032 radians and gone at 0.05; the 0.001 floor
// keeps the two edges apart. The disc also fades out as it sinks below the horizon. Stars come
// from hashing the cell a direction falls in, so they hold still from frame to frame. A star
// amount of 1 lights about 0.35 percent of the cells, and a second hash of a shifted cell sets
// brightness from 0.4 to 1. They fade towards the horizon and behind the disc.
const char* const kSkyFS = "precision highp float;\n" SKY_FRAME_BLOCK SKY_FOG SKY_SKY_COLOR "in vec3 v_Dir;\n"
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

// Positions arrive in world space, so there is no model matrix and no instancing. The inputs
// differ from the mesh shaders, with the texture coordinate at location 1 and the colour at 2, so
// the two vertex layouts cannot be swapped. Fog worked out here is interpolated, which makes it
// change evenly along a long trail piece. Both stages must be built with the same defines: with
// FOG in the fragment stage alone, v_Fog stays (0, 0, 0, 1) and nothing is fogged. For a fog alpha
// of 0.25, an additive colour of 0.8 drops to 0.2, while a blended one takes three quarters of the
// fog's colour.
const char* const kEffectVS =
    "precision highp float;\n" SKY_FRAME_BLOCK SKY_FOG "layout(location = 0) in vec3 a_Position;\n"
    "layout(location = 1) in vec2 a_UV;\n"
    "layout(location = 2) in vec4 a_Color;\n"
    "out vec3 v_WorldPos;\n"
    "out vec2 v_UV;\n"
    "out vec4 v_Color;\n"
    "out vec4 v_Fog;\n"
    "void main() {\n"
    "  v_WorldPos = a_Position;\n"
    "  v_UV = a_UV;\n"
    "  v_Color = a_Color;\n"
    "#if defined(FOG) && !defined(FOG_PER_PIXEL)\n"
    "  v_Fog = VertexFog(a_Position);\n"
    "#else\n"
    "  v_Fog = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "#endif\n"
    "  gl_Position = u_ViewProj * vec4(a_Position, 1.0);\n"
    "}\n";

// Particles, trails and halos; u_Flags.y: fogged, u_Flags.z: additive (per batch).
const char* const kEffectFS = "precision highp float;\n" SKY_FRAME_BLOCK SKY_FOG "uniform sampler2D u_Tex;\n"
                              "uniform vec4 u_Flags;\n"
                              "in vec3 v_WorldPos;\n"
                              "in vec2 v_UV;\n"
                              "in vec4 v_Color;\n"
                              "in vec4 v_Fog;\n"
                              "out vec4 o_Color;\n"
                              "void main() {\n"
                              "  vec4 c = v_Color * texture(u_Tex, v_UV);\n"
                              "#ifdef FOG\n"
                              "  if (u_Flags.y > 0.5) {\n"
                              "#ifdef FOG_PER_PIXEL\n"
                              "    if (u_Flags.z > 0.5) c.rgb *= FogFactor(length(v_WorldPos - u_CameraPos.xyz));\n"
                              "    else c.rgb = ApplyFog(c.rgb, v_WorldPos);\n"
                              "#else\n"
                              "    c.rgb = u_Flags.z > 0.5 ? c.rgb * v_Fog.a : mix(v_Fog.rgb, c.rgb, v_Fog.a);\n"
                              "#endif\n"
                              "  }\n"
                              "#endif\n"
                              "  o_Color = c;\n"
                              "}\n";

// Turns pixels counted from the top-left with y down into clip space, where y points up, hence the
// reversed sign on y. On a 1280 by 720 screen, (0, 0) goes to (-1, 1), (1280, 720) to (1, -1) and
// (640, 180) to (0, 0.5). u_Screen must be in the same units as the positions, and neither part
// may be zero. Vertices share depth 0, so depth cannot put overlapping items in order; that has to
// come from the sequence of the draws. No camera block is read, which makes the overlay
// independent of the camera drawn before it.
const char* const kOverlayVS = "precision highp float;\n"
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

// With u_AlphaOnly set, the texture's red channel is coverage and the colour comes from the vertex
// alone: (1, 0, 0, 0.8) with a sample of 0.5 gives (1, 0, 0, 0.4). A single-channel texture needs
// this path, because it samples as (r, 0, 0, 1) and plain multiplication would lose green and blue
// and ignore the coverage. Otherwise texture and vertex colour are multiplied, so a white vertex
// shows the picture unchanged. In both cases rgb is not multiplied by alpha here, so the blend
// function has to do that. The flag is a float, tested against 0.5.
const char* const kOverlayFS = "precision mediump float;\n"
                               "uniform sampler2D u_Tex;\n"
                               "uniform float u_AlphaOnly;\n"
                               "in vec2 v_UV;\n"
                               "in vec4 v_Color;\n"
                               "out vec4 o_Color;\n"
                               "void main() {\n"
                               "  vec4 t = texture(u_Tex, v_UV);\n"
                               "  o_Color = u_AlphaOnly > 0.5 ? vec4(v_Color.rgb, v_Color.a * t.r) : v_Color * t;\n"
                               "}\n";
} // namespace sky::render::shaders
