/*
 * Animates a hand image over a control or a spot on the screen. Play picks a state by name,
 * restarts the clock and shows or hides the image; Update then turns elapsed real time into a
 * phase from 0 to 1, and that into a position and scale.
 */
#include "tutorials/TutorialHint.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sky
{
void HintState::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Name);
    SKY_FIELD(v, Target);
    SKY_FIELD(v, Anchor);
    SKY_FIELD(v, Offset);
    SKY_FIELD(v, Move);
    SKY_FIELD(v, Period);
}

void TutorialHint::Visit(FieldVisitor& v) { SKY_FIELD(v, m_States); }

void TutorialHint::Play(const std::string& state)
{
    m_Current = state;
    m_Time = 0;
    bool shown = false;
    for (const HintState& s : m_States)
        shown = shown || s.Name == state;
    if (Image* img = GetComponent<Image>())
        img->SetEnabled(shown);
    // Places the hand at once, so it isn't drawn at the previous state's spot until the next
    // update.
    Update();
}

void TutorialHint::Update()
{
    const HintState* s = nullptr;
    for (const HintState& h : m_States)
        if (h.Name == m_Current)
            s = &h;
    auto* self = GetComponent<RectTransform>();
    if (!s || !self)
        return;
    m_Time += Time::unscaledDeltaTime();
    // A zero or negative period becomes one second, which keeps the division below valid.
    float period = s->Period > 0 ? s->Period : 1;
    float phase = std::fmod(m_Time, period) / period;
    // The start point in screen pixels, and one canvas unit in pixels (from the hand's own size).
    Vector2 at;
    if (RectTransform* t = s->Target.Get())
    {
        auto c = t->GetScreenCorners();
        at = {c[0].x + (c[2].x - c[0].x) * s->Anchor.x, c[0].y + (c[2].y - c[0].y) * s->Anchor.y};
    }
    else
        at = {Screen::width() * s->Anchor.x, Screen::height() * s->Anchor.y};
    auto own = self->GetScreenCorners();
    // Offset is in canvas units but positions are in pixels: a hand 100 units wide that covers 150
    // pixels gives 1.5.
    float unit = self->sizeDelta().x > 0 ? (own[2].x - own[0].x) / self->sizeDelta().x : 1.0f;
    float k = 0, scale = 1;
    switch (s->Move)
    {
    case HintState::Motion::Tap: scale = phase < 0.5f ? 1.0f - 0.25f * std::sin(phase * 2 * 3.14159265f) : 1.0f; break;
    case HintState::Motion::Slide: k = 0.5f - 0.5f * std::cos(phase * 2 * 3.14159265f); break;
    // Reaches the end at phase 0.8 and rests there for the last fifth of the period.
    case HintState::Motion::Sweep: k = std::min(1.0f, phase * 1.25f); break;
    }
    self->SetPosition(at + s->Offset * (k * unit));
    transform()->SetLocalScale({scale, scale, 1});
}
} // namespace sky
