#pragma once
// Sprites: a picture for images, a region of a texture with optional nine-slice borders.
//
// Sprites are shared (std::shared_ptr) and immutable once made. Sprites::Get finds one by name:
// first those registered with Register, then the built-in ones the game draws in code
// ("white", "circle", "ring", "rounded", "roundedOutline", "pill", "joystick",
// "joystickHandle", "arrow", "chevron", "gradient", "glow", "check", "diamond", "frame"), then a
// PNG file "<content>/sprites/<name>.png". A built-in or file sprite is made once, on first use,
// and kept for the whole process.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"

namespace sky
{
struct Sprite
{
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;      // the region in the texture, in pixels from its top-left corner
    Vector4 border; // nine-slice borders in pixels: left, bottom, right, top
    Vector2 size() const { return {rect.width, rect.height}; }
};

namespace Sprites
{
// The sprite of that name, or null (and one error in the log per missing name).
std::shared_ptr<const Sprite> Get(std::string_view name);
bool Exists(std::string_view name);
// Makes a sprite of a whole texture (border in pixels: left, bottom, right, top).
std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {}, Vector4 border = {});
// Adds or replaces a named sprite (game code drawing its own pictures).
void Register(std::shared_ptr<const Sprite> sprite);
std::vector<std::string> BuiltInNames();
} // namespace Sprites
} // namespace sky
