/*
 * Keeps the OpenGL copies of meshes and textures, made on first use and looked up by the address
 * of the CPU object. Each entry also holds a weak reference to its source, which shows when an
 * address has been reused for another object and lets Sweep free entries whose source is gone. The
 * cache owns the GL names, so uploading and deleting need the GL context to be current, in the
 * destructor too. Texture contents and sampling settings are compared on each request, while a
 * mesh is uploaded once per source.
 */
#include "engine/render/detail/GpuCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sky::render
{
namespace
{
// One interleaved vertex of 36 bytes. Upload describes it to GL with sizeof and offsetof, so a
// changed field type also needs its attribute call changed.
struct PackedVertex
{
    float pos[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// The mipmap chain made here, each level the average of 2x2 texels of the one above (the box
// filter drivers use), uploaded level by level. A software rasteriser's glGenerateMipmap
// compiles and runs blit shaders instead: a tenth of a second of the first frame.
GLint InternalFormat(const sky::Texture& tex) { return tex.Channels() == 1 ? GL_R8 : GL_RGBA8; }
// Has to agree with InternalFormat on the channel count; anything but one channel is read as four
// bytes per texel.
GLenum PixelFormat(const sky::Texture& tex) { return tex.Channels() == 1 ? GL_RED : GL_RGBA; }

// Expects the texture to be bound and level 0 uploaded. Sizes halve, rounding down, until both
// reach 1: 5x3 gives 2x1, then 1x1.
void UploadMipmaps(const sky::Texture& tex)
{
    const int ch = tex.Channels();
    int w = tex.Width(), h = tex.Height();
    std::vector<uint8_t> above(tex.Pixels()), level;
    for (GLint l = 1; w > 1 || h > 1; ++l)
    {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        level.assign(static_cast<size_t>(nw) * nh * ch, 0);
        for (int y = 0; y < nh; ++y)
        {
            int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x)
            {
                // The clamp matters once a side is 1 texel long: x0 and x1 both become 0 and the
                // texel is averaged with itself.
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const uint8_t* a = &above[(static_cast<size_t>(y0) * w + x0) * ch];
                const uint8_t* b = &above[(static_cast<size_t>(y0) * w + x1) * ch];
                const uint8_t* c = &above[(static_cast<size_t>(y1) * w + x0) * ch];
                const uint8_t* d = &above[(static_cast<size_t>(y1) * w + x1) * ch];
                uint8_t* o = &level[(static_cast<size_t>(y) * nw + x) * ch];
                // The sum is done in int, so four bytes cannot overflow it, and the + 2 rounds to
                // nearest: 1, 2, 2, 2 gives 9 / 4 = 2.
                for (int k = 0; k < ch; ++k)
                    o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        glTexImage2D(GL_TEXTURE_2D, l, InternalFormat(tex), nw, nh, 0, PixelFormat(tex), GL_UNSIGNED_BYTE,
                     level.data());
        above.swap(level);
        w = nw;
        h = nh;
    }
}

// From GL_EXT_texture_filter_anisotropic (also in WebGL2 as EXT_texture_filter_anisotropic).
constexpr GLenum kMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;
} // namespace

GpuCache::~GpuCache() { Clear(); }

// An empty mesh comes back with vao 0, which Mesh() reads as nothing to draw. Normals, colours and
// texture coordinates may be shorter than the positions; the vertices left over get defaults.
GpuMesh GpuCache::Upload(const MeshData& m)
{
    GpuMesh g;
    if (m.positions.empty() || m.indices.empty())
        return g;
    std::vector<PackedVertex> verts(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i)
    {
        PackedVertex& v = verts[i];
        v.pos[0] = m.positions[i].x;
        v.pos[1] = m.positions[i].y;
        v.pos[2] = m.positions[i].z;
        Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::Up();
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        Color c = i < m.colors.size() ? m.colors[i] : Color::White();
        v.color[0] = Byte(c.r);
        v.color[1] = Byte(c.g);
        v.color[2] = Byte(c.b);
        v.color[3] = Byte(c.a);
        Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2();
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
    }
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    for (uint32_t i : m.indices)
        if (i < m.positions.size())
            idx.push_back(i);
    // Keeps whole triangles only: 8 indices become 6.
    idx.resize(idx.size() / 3 * 3);

    Vector3 mn, mx;
    m.Bounds(mn, mx);
    // The sphere encloses the bounding box: a box of 2 x 4 x 4 has a diagonal of 6 and so a radius
    // of 3.
    g.center = (mn + mx) * 0.5f;
    g.radius = (mx - mn).Magnitude() * 0.5f;
    g.extent = (mx - mn) * 0.5f;
    g.vertexCount = static_cast<int>(m.positions.size());
    g.indexCount = static_cast<GLsizei>(idx.size());

    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(PackedVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    // The model matrix comes per instance from the shared instance buffer (pointed at per draw).
    for (GLuint a = 4; a < 8; ++a)
    {
        // Each attribute carries a quarter of the matrix and steps once per instance instead of
        // once per vertex.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

void GpuCache::Release(GpuMesh& g)
{
    if (g.vao)
        glDeleteVertexArrays(1, &g.vao);
    if (g.vbo)
        glDeleteBuffers(1, &g.vbo);
    if (g.ibo)
        glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

// Returns null for a null or empty mesh. The empty result is stored too, so it is not tried again
// on each call. The pointer leads into the cache and must not be kept past Sweep or Clear.
GpuMesh* GpuCache::Mesh(const std::shared_ptr<const MeshData>& mesh)
{
    if (!mesh)
        return nullptr;
    auto it = m_Meshes.find(mesh.get());
    if (it != m_Meshes.end())
    {
        // Same address, other mesh: the old one was freed and its memory reused.
        if (it->second.source.lock() == mesh)
            return it->second.vao ? &it->second : nullptr;
        Release(it->second);
        m_Meshes.erase(it);
    }
    GpuMesh g = Upload(*mesh);
    g.source = mesh;
    GpuMesh& stored = m_Meshes[mesh.get()] = g;
    return stored.vao ? &stored : nullptr;
}

GLuint GpuCache::White()
{
    if (!m_White)
    {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &m_White);
        glBindTexture(GL_TEXTURE_2D, m_White);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return m_White;
}

// Returns the GL name. A real texture is left bound to the active unit, but a null one may give
// the white texture without binding it, so callers have to bind the result themselves.
GLuint GpuCache::Texture(const std::shared_ptr<sky::Texture>& tex)
{
    if (!tex)
        return White();
    GpuTexture& g = m_Textures[tex.get()];
    // The same reuse of an address as in Mesh(): the stale GL texture goes before a new one is
    // made.
    if (g.id && g.source.lock() != tex)
    {
        glDeleteTextures(1, &g.id);
        g = GpuTexture{};
    }
    bool fresh = !g.id;
    if (fresh)
    {
        glGenTextures(1, &g.id);
        g.source = tex;
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    bool uploaded = false;
    if (fresh || g.version != tex->Version())
    {
        // Rows are tightly packed; the default alignment of 4 would misread a one-channel image
        // whose width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(*tex), tex->Width(), tex->Height(), 0, PixelFormat(*tex),
                     GL_UNSIGNED_BYTE, tex->Pixels().data());
        if (tex->mipmaps)
            UploadMipmaps(*tex);
        uploaded = true;
        g.version = tex->Version();
        fresh = true;
    }
    if (fresh || g.filter != tex->filter || g.wrap != tex->wrap || g.mipmaps != tex->mipmaps)
    {
        bool nearest = tex->filter == Texture::Filter::Nearest;
        GLint minf = tex->mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                  : (nearest ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Mipmaps were switched on without new pixels, so the missing levels are built now;
        // otherwise the mipmap filter would meet an incomplete texture.
        if (tex->mipmaps && !g.mipmaps && !uploaded)
            UploadMipmaps(*tex);
        g.filter = tex->filter;
        g.wrap = tex->wrap;
        g.mipmaps = tex->mipmaps;
        // No real setting is negative, so the check below applies the anisotropy again.
        g.anisotropy = -1;
    }
    // Ground textures seen at a grazing angle (runways) stay sharp with anisotropic filtering.
    float aniso = tex->mipmaps ? std::clamp(m_Anisotropy, 1.0f, std::max(1.0f, MaxAnisotropy())) : 1.0f;
    if (MaxAnisotropy() > 1.0f && g.anisotropy != aniso)
    {
        glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, aniso);
        g.anisotropy = aniso;
    }
    return g.id;
}

float GpuCache::MaxAnisotropy()
{
    // A negative value means not yet asked. Without the extension 0 is stored, so the query is not
    // repeated.
    if (m_MaxAnisotropy < 0)
    {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        m_MaxAnisotropy = 0;
        if (ext && std::strstr(ext, "GL_EXT_texture_filter_anisotropic"))
            glGetFloatv(kMaxAnisotropyLimit, &m_MaxAnisotropy);
    }
    return m_MaxAnisotropy;
}

void GpuCache::Sweep()
{
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();)
        if (it->second.source.expired())
        {
            Release(it->second);
            it = m_Meshes.erase(it);
        }
        else
            ++it;
    for (auto it = m_Textures.begin(); it != m_Textures.end();)
        if (it->second.source.expired())
        {
            if (it->second.id)
                glDeleteTextures(1, &it->second.id);
            it = m_Textures.erase(it);
        }
        else
            ++it;
}

// Names are reset to 0, so a second call deletes nothing and White() can build its texture again.
void GpuCache::Clear()
{
    for (auto& [k, m] : m_Meshes)
        Release(m);
    m_Meshes.clear();
    for (auto& [k, t] : m_Textures)
        if (t.id)
            glDeleteTextures(1, &t.id);
    m_Textures.clear();
    if (m_White)
        glDeleteTextures(1, &m_White);
    m_White = 0;
    if (instanceBuffer)
        glDeleteBuffers(1, &instanceBuffer);
    instanceBuffer = 0;
}
} // namespace sky::render
