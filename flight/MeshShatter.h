#pragma once
// Breaks a model up into flying pieces: every mesh of the model becomes a loose fragment with
// its own rigid body, thrown outwards, that disappears after a few seconds. The model itself is
// left as it is (the caller hides it).
// The fragments are new scene objects owned by the world; nothing is kept here.

namespace sky
{
class GameObject;

namespace MeshShatter
{
// Returns the number of fragments made.
int Shatter(GameObject* model);
// Seconds a fragment lives.
inline constexpr float kFragmentLifetime = 6.0f;
} // namespace MeshShatter
} // namespace sky
