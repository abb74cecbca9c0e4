#pragma once
// Image: a coloured rectangle, optionally showing a sprite, drawn in its RectTransform.
// Panels are images. Types: Simple (stretched, or fitted with preserveAspect), Sliced (nine
// slices keep the sprite's borders unstretched), Filled (only fillAmount of it is drawn,
// wiping horizontally, vertically or round the centre). The sprite is named in content
// ("sprite": "rounded"); SetSprite also takes sprites made at run time.

#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace sky
{
class Image : public Graphic
{
public:
    SKY_COMPONENT(Image)
    void Visit(FieldVisitor& v) override;
    void Populate(UiDrawContext& ctx) override;

    enum class Type
    {
        Simple,
        Sliced,
        Filled
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial360
    };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum Origin
    {
        OriginLeft = 0,
        OriginRight = 1,
        OriginBottom = 0,
        OriginTop = 1,
        Origin360Bottom = 0,
        Origin360Right = 1,
        Origin360Top = 2,
        Origin360Left = 3
    };

    // The sprite's name ("" for a plain rectangle).
    const std::string& spriteName() const { return m_SpriteName; }
    void SetSprite(std::string_view name);
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // Shows a whole texture (a picture made at run time).
    void SetTexture(std::shared_ptr<Texture> texture);
    // The sprite drawn, or null (plain colour, or a name that does not resolve).
    const std::shared_ptr<const Sprite>& sprite() const;

    Type type() const { return m_Type; }
    void SetType(Type t) { m_Type = t; }
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m) { m_FillMethod = m; }
    int fillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    float fillAmount() const { return m_FillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool cw) { m_FillClockwise = cw; }
    bool fillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool on) { m_FillCenter = on; }
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool on) { m_PreserveAspect = on; }

    // Makes the element the sprite's pixel size (anchors drawn together at anchorMin).
    void SetNativeSize();

private:
    std::string m_SpriteName;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Radial360;
    int m_FillOrigin = 0;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    bool m_FillCenter = true;
    bool m_PreserveAspect = false;
    mutable std::shared_ptr<const Sprite> m_Sprite;
    mutable bool m_Resolved = false;
};
SKY_ENUM_NAMES(Image::Type, "Simple", "Sliced", "Filled")
SKY_ENUM_NAMES(Image::FillMethod, "Horizontal", "Vertical", "Radial360")
} // namespace sky
