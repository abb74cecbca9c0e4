/*
 * Saves the fields common to all graphics and turns an element's shapes into entries of the draw
 * list. Quad and Fan take points in the element's own space and map them with ToWindow, while
 * WindowQuad takes a rectangle already in window pixels. All three multiply the colour by the
 * context's own.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiInternal.h"

namespace sky
{
void Graphic::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "color", m_Color);
    SKY_FIELD_NAMED(v, "raycastTarget", m_RaycastTarget);
}

RectTransform* Graphic::rectTransform() const
{
    return UiRoles::Find<RectTransform>(gameObject(), UiRoles::kRectTransform);
}

void UiDrawContext::Quad(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, Color c,
                         const std::shared_ptr<Texture>& texture, bool alphaOnly)
{
    if (max.x <= min.x || max.y <= min.y)
        return;
    c = c * multiply;
    if (c.a <= 0.0f)
        return;
    if (toScreen.AxisAligned())
    {
        // y runs up in the element and down in the window, so the top left corner comes from max.y
        // and the height stays positive.
        Vector2 tl = ToWindow({min.x, max.y});
        Vector2 br = ToWindow({max.x, min.y});
        list->AddQuad({tl.x, tl.y, br.x - tl.x, br.y - tl.y}, c, texture, uv0, uv1, clip, alphaOnly);
        return;
    }
    // A turned element cannot be a window rectangle, so its four corners go out as a fan, built in
    // the shared scratch buffer.
    std::vector<Vertex2D>& pts = *scratch;
    pts.clear();
    pts.push_back({ToWindow({min.x, max.y}), uv0, c});
    pts.push_back({ToWindow({max.x, max.y}), {uv1.x, uv0.y}, c});
    pts.push_back({ToWindow({max.x, min.y}), uv1, c});
    pts.push_back({ToWindow({min.x, min.y}), {uv0.x, uv1.y}, c});
    list->AddFan(pts, texture, clip, alphaOnly);
}

void UiDrawContext::WindowQuad(const Rect& r, Vector2 uv0, Vector2 uv1, Color c,
                               const std::shared_ptr<Texture>& texture, bool alphaOnly)
{
    c = c * multiply;
    if (c.a <= 0.0f || r.width <= 0 || r.height <= 0)
        return;
    // Glyphs entirely outside the clip are dropped here rather than by the GPU.
    if (clip.width > 0 && Rect::Intersect(r, clip).width * Rect::Intersect(r, clip).height <= 0)
        return;
    list->AddQuad(r, c, texture, uv0, uv1, clip, alphaOnly);
}

void UiDrawContext::Fan(std::vector<Vertex2D>& points, const std::shared_ptr<Texture>& texture)
{
    if (points.size() < 3)
        return;
    // Changes the caller's points in place, so the same buffer must not be passed twice without
    // being refilled.
    for (Vertex2D& p : points)
    {
        p.position = ToWindow(p.position);
        p.color = p.color * multiply;
    }
    list->AddFan(points, texture, clip, false);
}
} // namespace sky
