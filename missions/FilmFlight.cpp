/*
 * Adds velocity times frame time each frame, so speed does not depend on frame rate; the climb
 * follows world up, not the prop's tilt.
 */
#include "missions/FilmFlight.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sky
{
void FilmFlight::Awake() { m_Start = transform()->position(); }

void FilmFlight::OnEnable() { transform()->SetPosition(m_Start); }

void FilmFlight::Update()
{
    float dt = Time::deltaTime();
    transform()->SetPosition(transform()->position() + transform()->forward() * (speed * dt) +
                             Vector3::Up() * (climb * dt));
}
} // namespace sky
