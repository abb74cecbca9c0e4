/*
 * Draws a sprite or plain colour as one quad, nine slices or a partly filled shape. Setting a name
 * only marks the sprite unresolved; sprite() looks it up at the next use and keeps the result.
 * Populate takes that sprite and the context's rectangle, fits the aspect if asked, then chooses
 * the shape by type and hands it to the context. Rectangles here have y upwards while v0 is the
 * sprite's top edge, so the vertical texture coordinate is flipped throughout.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiInternal.h"

namespace sky
{
void Image::Visit(FieldVisitor& v)
{
    Graphic::Visit(v);
    SKY_FIELD_NAMED(v, "sprite", m_SpriteName);
    SKY_FIELD_NAMED(v, "imageType", m_Type);
    SKY_FIELD_NAMED(v, "fillMethod", m_FillMethod);
    SKY_FIELD_NAMED(v, "fillOrigin", m_FillOrigin);
    SKY_FIELD_NAMED(v, "fillAmount", m_FillAmount);
    SKY_FIELD_NAMED(v, "fillClockwise", m_FillClockwise);
    SKY_FIELD_NAMED(v, "fillCenter", m_FillCenter);
    SKY_FIELD_NAMED(v, "preserveAspect", m_PreserveAspect);
    if (v.Writes())
    {
        m_FillAmount = Mathf::Clamp01(m_FillAmount);
        m_Resolved = false;
    }
}

void Image::SetSprite(std::string_view name)
{
    m_SpriteName = std::string(name);
    m_Sprite.reset();
    m_Resolved = false;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    // The name is read before the pointer is moved away on the next line.
    m_SpriteName = sprite ? sprite->name : std::string();
    m_Sprite = std::move(sprite);
    m_Resolved = true;
}

void Image::SetTexture(std::shared_ptr<Texture> texture)
{
    // Copied first, because the call below moves the texture and the order in which arguments are
    // evaluated is not fixed.
    std::string name = texture ? texture->name : std::string();
    SetSprite(Sprites::FromTexture(std::move(texture), std::move(name)));
}

const std::shared_ptr<const Sprite>& Image::sprite() const
{
    if (!m_Resolved)
    {
        m_Sprite = m_SpriteName.empty() ? nullptr : Sprites::Get(m_SpriteName);
        // Set even when the lookup gives null, so a name that does not resolve is not looked up
        // every frame; setting a sprite or loading fields clears it.
        m_Resolved = true;
    }
    return m_Sprite;
}

void Image::SetFillAmount(float amount) { m_FillAmount = Mathf::Clamp01(amount); }

void Image::SetNativeSize()
{
    const auto& s = sprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt)
        return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->size());
}

namespace
{
struct UvBox
{
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // v0 at the top
};

UvBox UvOf(const Sprite* s)
{
    UvBox b;
    if (!s || !s->texture)
        return b;
    float tw = static_cast<float>(s->texture->Width()), th = static_cast<float>(s->texture->Height());
    // A sprite at x 64, 32 wide, in a texture 256 wide spans u 0.25 to 0.375.
    b.u0 = s->rect.x / tw;
    b.v0 = s->rect.y / th;
    b.u1 = (s->rect.x + s->rect.width) / tw;
    b.v1 = (s->rect.y + s->rect.height) / th;
    return b;
}

// Where a point of the rectangle samples the sprite.
Vector2 UvAt(const Rect& r, const UvBox& b, Vector2 p)
{
    float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
    // fy is 0 at the bottom of the rectangle, which samples v1, the sprite's lower edge.
    return {b.u0 + (b.u1 - b.u0) * fx, b.v1 + (b.v0 - b.v1) * fy};
}

// The point where a ray from the centre at `angle` (radians, counter-clockwise from +x)
// leaves the rectangle.
Vector2 Boundary(const Rect& r, float angle)
{
    Vector2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    float dx = std::cos(angle), dy = std::sin(angle);
    // Distance along the ray to the vertical sides, then to the horizontal ones; the nearer is
    // where it leaves. In a 200 x 100 rectangle at 45 degrees these are about 141 and 71, so it
    // leaves through the top, 50 right of the centre. The huge value stands in when the ray runs
    // parallel to the sides.
    float tx = std::fabs(dx) > 1e-7f ? r.width * 0.5f / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-7f ? r.height * 0.5f / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}
} // namespace

void Image::Populate(UiDrawContext& ctx)
{
    const Sprite* s = sprite().get();
    const std::shared_ptr<Texture> none;
    const std::shared_ptr<Texture>& tex = s ? s->texture : none;
    UvBox uv = UvOf(s);
    Color c = m_Color * m_Tint;
    Rect r = ctx.rect;
    if (r.width <= 0 || r.height <= 0)
        return;

    // A sliced image whose sprite has no border is drawn as a plain quad, and may then keep its
    // aspect.
    bool sliced =
        m_Type == Type::Sliced && s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0);
    if (m_PreserveAspect && s && !sliced && s->rect.width > 0 && s->rect.height > 0)
    {
        RectTransform* rt = rectTransform();
        Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
        float aspect = s->rect.width / s->rect.height;
        // The spare room is shared out by the pivot. A 100 x 50 sprite in a 400 x 100 rectangle
        // becomes 200 wide, and a pivot of 0.5 moves it right by 100.
        if (r.width / r.height > aspect)
        {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
        else
        {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    Vector2 mn(r.x, r.y), mx(r.x + r.width, r.y + r.height);

    if (sliced)
    {
        float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        Vector4 b = s->border; // left, bottom, right, top
        float l = b.x, bo = b.y, ri = b.z, to = b.w;
        // Borders too big for the rectangle shrink together: 20 and 20 in a width of 30 become 15
        // each. The middle column is then empty and Quad skips it. The texture coordinates below
        // keep the full border.
        if (l + ri > r.width)
        {
            float k = r.width / (l + ri);
            l *= k;
            ri *= k;
        }
        if (bo + to > r.height)
        {
            float k = r.height / (bo + to);
            bo *= k;
            to *= k;
        }
        float xs[4] = {mn.x, mn.x + l, mx.x - ri, mx.x};
        float ys[4] = {mn.y, mn.y + bo, mx.y - to, mx.y};
        float us[4] = {uv.u0, uv.u0 + b.x / tw, uv.u1 - b.z / tw, uv.u1};
        // ys climbs from the bottom while vs falls towards the sprite's top, which is why each
        // quad takes vs[j + 1] as its upper coordinate.
        float vs[4] = {uv.v1, uv.v1 - b.y / th, uv.v0 + b.w / th, uv.v0};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
            {
                if (i == 1 && j == 1 && !m_FillCenter)
                    continue;
                ctx.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c, tex);
            }
        return;
    }

    if (m_Type != Type::Filled || m_FillAmount >= 1.0f)
    {
        ctx.Quad(mn, mx, {uv.u0, uv.v0}, {uv.u1, uv.v1}, c, tex);
        return;
    }
    float a = m_FillAmount;
    if (a <= 0.0f)
        return;
    switch (m_FillMethod)
    {
    case FillMethod::Horizontal:
        if (m_FillOrigin == OriginRight)
            mn.x = mx.x - r.width * a;
        else
            mx.x = mn.x + r.width * a;
        // The coordinates are measured against the uncut r, so the fill uncovers the sprite and
        // does not squeeze it: 0.25 from the left shows its first quarter.
        ctx.Quad(mn, mx, UvAt(r, uv, {mn.x, mx.y}), UvAt(r, uv, {mx.x, mn.y}), c, tex);
        break;
    case FillMethod::Vertical:
        if (m_FillOrigin == OriginTop)
            mn.y = mx.y - r.height * a;
        else
            mx.y = mn.y + r.height * a;
        ctx.Quad(mn, mx, UvAt(r, uv, {mn.x, mx.y}), UvAt(r, uv, {mx.x, mn.y}), c, tex);
        break;
    case FillMethod::Radial360:
    {
        static constexpr float kStart[4] = {-Mathf::PI / 2, 0.0f, Mathf::PI / 2, Mathf::PI}; // bottom, right, top, left
        // Clamped because the origin is a plain integer and could index outside the table.
        float start = kStart[std::clamp(m_FillOrigin, 0, 3)];
        float sweep = a * 2.0f * Mathf::PI;
        float dir = m_FillClockwise ? -1.0f : 1.0f;
        // Angle from the centre to the top right corner; the other three follow by symmetry.
        float ca = std::atan2(r.height, r.width);
        float corners[4] = {ca, Mathf::PI - ca, -Mathf::PI + ca, -ca};
        // The corners the sweep passes, in the order it passes them.
        float rel[4];
        int n = 0;
        for (float corner : corners)
        {
            // How far the sweep travels from its start to this corner, from 0 up to a full turn.
            // On a square filled clockwise from the bottom, the bottom left corner is at PI / 4,
            // so an amount of 0.25, a sweep of PI / 2, passes that one alone.
            float d = Mathf::Repeat((corner - start) * dir, 2.0f * Mathf::PI);
            if (d > 0 && d < sweep)
                rel[n++] = d;
        }
        // The fan joins its points in sequence, so corners out of order would make its triangles
        // overlap.
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && rel[j] < rel[j - 1]; --j)
                std::swap(rel[j], rel[j - 1]);
        std::vector<Vertex2D>& pts = *ctx.scratch;
        pts.clear();
        auto add = [&](Vector2 p) { pts.push_back({p, UvAt(r, uv, p), c}); };
        // The centre comes first, as the point all triangles share; that also keeps the shape
        // right when the sweep exceeds half a turn.
        add({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        add(Boundary(r, start));
        for (int i = 0; i < n; ++i)
            add(Boundary(r, start + dir * rel[i]));
        add(Boundary(r, start + dir * sweep));
        ctx.Fan(pts, tex);
        break;
    }
    }
}
} // namespace sky
