/*
 * Covers the screen with black that thins out each frame and switches its object off once clear,
 * ready for the next activation.
 */
#include "hud/FadeFlash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

namespace sky
{
void FadeFlash::LateUpdate()
{
    if (m_Alpha <= 0)
    {
        gameObject()->SetActive(false);
        return;
    }
    DrawList2D list;
    list.AddQuad(Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                 Color(0, 0, 0, m_Alpha));
    Graphics::SubmitOverlay(std::move(list));
    // The 0.05 s floor keeps a zero duration from dividing by zero.
    m_Alpha -= Time::unscaledDeltaTime() / std::max(m_Duration, 0.05f);
}
} // namespace sky
