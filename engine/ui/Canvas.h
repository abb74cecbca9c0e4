#pragma once
// Canvas: the root of a tree of interface elements, drawn over the 3-D scene.
//
// A Canvas on an object with no Canvas above it is a root canvas: its rectangle is the whole
// window, in canvas units of its own scale (see ScaleMode), and root canvases are drawn in
// order of sortingOrder, then of the scene's root order. A Canvas below another one only
// groups: switching it off (SetEnabled(false) or "enabled": false in content) hides its
// elements and takes them out of pointer events, as does switching off a root canvas.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace sky
{
class Canvas final : public Component
{
public:
    SKY_COMPONENT(Canvas)
    void Visit(FieldVisitor& v) override;

    enum class ScaleMode
    {
        ConstantPixelSize,  // one canvas unit is scaleFactor pixels
        ScaleWithScreenSize // scaled so referenceResolution fits the window (see matchWidthOrHeight)
    };

    ScaleMode scaleMode() const { return m_ScaleMode; }
    void SetScaleMode(ScaleMode m) { m_ScaleMode = m; }
    Vector2 referenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vector2 r) { m_ReferenceResolution = r; }
    // 0 follows the window's width, 1 its height, in between a blend (in log space, so a
    // window twice as wide and half as high at 0.5 keeps the scale at 1).
    float matchWidthOrHeight() const { return m_Match; }
    void SetMatchWidthOrHeight(float m) { m_Match = m; }
    float scaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float f) { m_ScaleFactor = f; }
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    bool isRootCanvas() const;
    // Pixels per canvas unit for a window of this size (root canvases).
    float ScaleFor(int windowWidth, int windowHeight) const;
    // Pixels per canvas unit now.
    float currentScale() const;
    // The canvas's size in canvas units now.
    Vector2 size() const;

private:
    ScaleMode m_ScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_ReferenceResolution{1920.0f, 1080.0f};
    float m_Match = 1.0f;
    float m_ScaleFactor = 1.0f;
    int m_SortingOrder = 0;
};
SKY_ENUM_NAMES(Canvas::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
} // namespace sky
