#pragma once
// Rectangular clipping: everything below an object with a RectMask2D is drawn, and catches
// the pointer, only inside that object's rectangle (its screen bounding box when rotated).
// Mask does the same and can hide its own graphic (showMaskGraphic false) so that an image
// serves only as the clipping shape. Masks nest: the clip is the overlap of all of them.

#include "engine/core/Component.h"

namespace sky
{
class RectMask2D : public Component
{
public:
    SKY_COMPONENT(RectMask2D)
};

class Mask : public Component
{
public:
    SKY_COMPONENT(Mask)
    void Visit(FieldVisitor& v) override;
    bool showMaskGraphic() const { return m_ShowMaskGraphic; }
    void SetShowMaskGraphic(bool on) { m_ShowMaskGraphic = on; }

private:
    bool m_ShowMaskGraphic = true;
};
} // namespace sky
