/*
 * Takes frame time off m_Left and deactivates the object at zero.
 */
#include "hud/TimedHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sky
{
void TimedHide::Update()
{
    m_Left -= Time::deltaTime();
    if (m_Left <= 0)
        gameObject()->SetActive(false);
}
} // namespace sky
