/*
 * The "Throttle" axis holds the engine force asked for. A slider drag is written to it, and Update
 * reads it back each frame, moves the slider to match and hands the force to the
 * HelicopterController. Moves made here use SetValueWithoutNotify, so that they do not come back
 * as drags. Start hides the aeroplane controls and remembers them in m_PutAway, from which
 * OnDestroy brings them back.
 */
#include "flight/HelicopterInputController.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "flight/BrakeButton.h"
#include "flight/ControlsController.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/HelicopterController.h"

namespace sky
{
namespace
{
constexpr const char* kEngineForceAxis = "Throttle";

float SliderFraction(const Slider& s)
{
    // A slider whose minimum equals its maximum gives 0 instead of a division by zero. On a 0 to
    // 25 slider, a value of 10 gives 0.4.
    float range = s.maxValue() - s.minValue();
    return range > 0 ? Mathf::Clamp01((s.value() - s.minValue()) / range) : 0.0f;
}
} // namespace

void HelicopterInputController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, EngineForceSlider);
    SKY_FIELD(v, m_Controls);
}

void HelicopterInputController::Awake()
{
    controller = GetComponent<HelicopterController>();
    // Engine off at the start: the slider at its bottom.
    CrossPlatformInputManager::SetAxis(kEngineForceAxis, -1);
}

void HelicopterInputController::Start()
{
    PutAwayAeroplaneControls(true);
    // The listener captures this, so its id is kept for OnDestroy to remove it before the
    // component is gone.
    if (Slider* s = EngineForceSlider.Get())
        m_SliderListener = s->onValueChanged.AddListener([this](float v) { OnEngineForceSlider(v); });
}

void HelicopterInputController::OnDestroy()
{
    PutAwayAeroplaneControls(false);
    if (Slider* s = EngineForceSlider.Get())
        s->onValueChanged.RemoveListener(m_SliderListener);
}

void HelicopterInputController::PutAwayAeroplaneControls(bool away)
{
    if (!away)
    {
        // The list holds just the objects that were active when they were put away, so a control
        // hidden for another reason stays hidden. Clearing it makes a second restore do nothing.
        for (const Ref<GameObject>& g : m_PutAway)
            if (GameObject* o = g.Get())
                o->SetActive(true);
        m_PutAway.clear();
        return;
    }
    ControlsController* cc = ControlsController::Existing();
    if (!cc)
        return;
    for (ControlClass* scheme : {&cc->m_JoyStickControls, &cc->m_TiltControls})
    {
        if (Scrollbar* throttle = scheme->m_Throttle.Get())
        {
            // Idle, so that the keyboard's throttle keys start from the bottom as the slider does.
            throttle->SetValueWithoutNotify(0);
            // The object's own flag is tested, not its visibility, so a throttle under a hidden
            // parent is put away too. One shared by both schemes is recorded once, since the flag
            // is already false the second time.
            if (throttle->gameObject()->activeSelf())
            {
                throttle->gameObject()->SetActive(false);
                m_PutAway.emplace_back(throttle->gameObject());
            }
        }
        if (GameObject* controls = scheme->m_ControlObject.Get())
            for (BrakeButton* brake : controls->GetComponentsInChildren<BrakeButton>(true))
                if (brake->gameObject()->activeSelf())
                {
                    brake->gameObject()->SetActive(false);
                    m_PutAway.emplace_back(brake->gameObject());
                }
    }
}

// The argument is ignored: the slider is read again because the fraction needs its range as well
// as its value.
void HelicopterInputController::OnEngineForceSlider(float)
{
    Slider* s = EngineForceSlider.Get();
    if (!s)
        return;
    float fraction = SliderFraction(*s);
    // Maps 0..1 to -1..1: a fraction of 0.4 is written as -0.2.
    CrossPlatformInputManager::SetAxis(kEngineForceAxis, fraction * 2 - 1);
    // The keyboard moves the HUD's throttle bar: it carries on from where the slider is.
    if (ControlsController* cc = ControlsController::Existing())
        for (ControlClass* scheme : {&cc->m_JoyStickControls, &cc->m_TiltControls})
            if (Scrollbar* throttle = scheme->m_Throttle.Get())
                throttle->SetValueWithoutNotify(fraction);
}

void HelicopterInputController::Update()
{
    HelicopterController* heli = controller.Get();
    if (!heli)
        return;
    // Undoes the mapping of OnEngineForceSlider: -0.2 gives 0.4 again, which is 10 on a 0 to 25
    // slider. The clamp keeps an axis value outside -1..1 from asking for a force beyond the
    // slider's ends.
    float fraction = Mathf::Clamp01((CrossPlatformInputManager::GetAxis(kEngineForceAxis) + 1) * 0.5f);
    if (Slider* s = EngineForceSlider.Get())
    {
        float wanted = s->minValue() + fraction * (s->maxValue() - s->minValue());
        // The tolerance ignores the rounding of the trip through the axis, so an unmoved slider is
        // not rewritten.
        if (std::fabs(s->value() - wanted) > 1e-4f)
            s->SetValueWithoutNotify(wanted);
        // The slider's own minimum and maximum set the range of the force; MaxEngineForce scales
        // it just when there is no slider.
        PlaneSpeed = s->value();
    }
    else
        PlaneSpeed = fraction * heli->MaxEngineForce;
    heli->SetEngineForce(PlaneSpeed);
}

void HelicopterInputController::FixedUpdate()
{
    HelicopterController* heli = controller.Get();
    if (!heli)
        return;
    // On the ground the stick does nothing, and a stick held at touch-down is not kept.
    if (heli->IsOnGround)
        heli->hMove = Vector2(0, 0);
    else
        heli->hMove =
            Vector2(CrossPlatformInputManager::GetAxis("Horizontal"), CrossPlatformInputManager::GetAxis("Vertical"));
}

void HelicopterInputController::LateUpdate()
{
    Canvas* own = m_Controls.Get();
    if (!own)
        return;
    // Shown exactly when the HUD shows its controls (not in cut scenes, after a crash...).
    bool shown = true;
    // Without a ControlsController the canvas stays shown. With one, either scheme being visible
    // is enough, and a scheme without a canvas is judged by its control object alone.
    if (ControlsController* cc = ControlsController::Existing())
    {
        shown = false;
        for (ControlClass* scheme : {&cc->m_JoyStickControls, &cc->m_TiltControls})
        {
            GameObject* g = scheme->m_ControlObject.Get();
            Canvas* c = scheme->m_Canvas.Get();
            if (g && g->activeInHierarchy() && (!c || c->enabled()))
                shown = true;
        }
    }
    if (own->enabled() != shown)
        own->SetEnabled(shown);
}
} // namespace sky
