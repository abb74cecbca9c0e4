/*
 * Draws a black quad over the whole screen at strength Alpha, which LateUpdate moves by FadeSpeed
 * in the direction FadeDir; a trigger turns that direction towards dark for FadeTime, then back.
 */
#include "hud/Fade.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

namespace sky
{
void Fade::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, FadeSpeed);
    SKY_FIELD(v, FadeTime);
    SKY_FIELD(v, DrawDepth);
    SKY_FIELD(v, Alpha);
    SKY_FIELD(v, FadeDir);
}

void Fade::Awake()
{
    if (Instance && Instance.Get() != this)
    {
        World::Destroy(this);
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void Fade::OnDestroy()
{
    // A duplicate removed in Awake must not clear the reference to the surviving one.
    if (Instance.Get() == this)
        Instance.Reset();
}

void Fade::LateUpdate()
{
    Alpha = Mathf::Clamp01(Alpha + FadeSpeed * static_cast<float>(FadeDir) * Time::unscaledDeltaTime());
    if (Alpha <= 0)
        return;
    DrawList2D list;
    list.AddQuad(Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                 Color(0, 0, 0, Alpha));
    Graphics::SubmitOverlay(std::move(list));
}

void Fade::TriggerFadeInOut()
{
    StopAllCoroutines();
    // A run stopped halfway may leave the direction at +1; starting from -1 makes the first flip
    // in DarkAndBack go dark.
    FadeDir = -1;
    StartCoroutine(DarkAndBack());
}

Routine Fade::DarkAndBack()
{
    ChangeFade();
    co_await WaitForSecondsRealtime{FadeTime};
    ChangeFade();
}
} // namespace sky
