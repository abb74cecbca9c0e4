/*
 * Drives the flight dashboard: readings, throttle easing, brake indicator and warnings. While
 * enabled it listens for new aircraft, and GetPlane makes the latest one the source of the
 * readings that Update refreshes each frame. The throttle easing is split between
 * ThrottleHandlePointerUp, which raises a flag, and Update, which moves the slider while the flag
 * is up. The altitude warning shares m_WarningWanted and `once` between TriggerAltitudeWarning and
 * the delayed ResetOnce.
 */
#include "hud/DashboardController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Update calls this every frame, so equal text is skipped and the widget is touched only when the
// reading changes.
void SetTextIfChanged(Text* t, const std::string& s)
{
    if (t && t->text() != s)
        t->SetText(s);
}

// A reading with its unit, the unit smaller and quieter than the number.
std::string Reading(int value, const char* unitKey)
{
    return std::to_string(value) + "<size=15><color=#a9b9cf> " + Texts::Get(unitKey) + "</color></size>";
}
} // namespace

std::string DashboardController::SpeedReading(float speed)
{
    // Speeds up to 3 read as 0, so a nearly still aircraft does not show a jittering number: 2.9
    // shows 0 and 3.4 shows 3.
    return Reading(speed > 3 ? static_cast<int>(std::lround(speed)) : 0, "Hud.UnitSpeed");
}
std::string DashboardController::PitchReading(float degreesUp)
{
    return Reading(static_cast<int>(std::lround(degreesUp)), "Hud.UnitDegrees");
}
std::string DashboardController::MetresReading(float metres)
{
    // Heights below zero show as 0, never as a negative number.
    return Reading(static_cast<int>(std::lround(std::max(0.0f, metres))), "Hud.UnitMetres");
}

void DashboardController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_ThrottleSlider);
    SKY_FIELD(v, m_LowAltitudeWarning);
    SKY_FIELD(v, m_WarnCheckDelay);
    SKY_FIELD(v, m_EngineLostWarning);
    SKY_FIELD(v, defaultScrollValue);
    SKY_FIELD(v, controlsController);
    SKY_FIELD(v, m_PlaneNameText);
    SKY_FIELD(v, m_HSpeedText);
    SKY_FIELD(v, m_VSpeedText);
    SKY_FIELD(v, m_AltitudeText);
    SKY_FIELD(v, m_GroundText);
    SKY_FIELD(v, m_BrakeOnObjects);
    SKY_FIELD(v, m_BrakeOffObjects);
    SKY_FIELD(v, m_CockpitPanel);
    SKY_FIELD(v, m_ActionButton);
    SKY_FIELD(v, m_ActionButtonObject);
    SKY_FIELD(v, m_ActionButtonDropWater);
    SKY_FIELD(v, m_ActionButtonMissile);
    SKY_FIELD(v, m_ActionButtonAirDrop);
    SKY_FIELD(v, m_ActionBtn_Hand);
    SKY_FIELD(v, m_ActionButtonDefaultPos);
    SKY_FIELD(v, m_ActionButtonDefaultRot);
    SKY_FIELD(v, m_ActionButtonMissilePos);
    SKY_FIELD(v, m_ActionButtonMissileRot);
}

void DashboardController::OnEnable()
{
    // Paired with the removal in OnDisable, so the event does not call a disabled dashboard.
    AeroplaneController::PlaneInstantiated.Add(this, &DashboardController::GetPlane);
}
void DashboardController::OnDisable()
{
    AeroplaneController::PlaneInstantiated.Remove(this, &DashboardController::GetPlane);
}

void DashboardController::Start()
{
    // A controller set in the content is kept; the lookup only fills a gap, and it has to come
    // before ChangeThrottle, which reads it.
    if (!controlsController)
        controlsController = ControlsController::Existing();
    deactivateDashBoard = false;
    once = false;
    ChangeThrottle();
}

// Takes the slider from the controls controller; without one, the slider already set stays in use.
void DashboardController::ChangeThrottle()
{
    if (ControlsController* cc = controlsController.Get())
        m_ThrottleSlider = cc->GetThrottle();
}

void DashboardController::ChangeThrottle(Scrollbar* bar) { m_ThrottleSlider = bar; }

// Takes over a newly created aircraft. The brake indicator is put back to off, so the state shown
// for the previous aircraft does not linger, and without a screen manager the camera already known
// is kept.
void DashboardController::GetPlane(AeroplaneController* ac)
{
    m_AeroplaneController = ac;
    m_currentPlane = ac->gameObject();
    OffBrake();
    if (ScreenManager* screens = ScreenManager::Existing())
        m_MainCamera = screens->MainPlaneCam();
    SetTextIfChanged(m_PlaneNameText.Get(), ac->m_PlaneName);
}

void DashboardController::Update()
{
    if (deactivateDashBoard)
        return;
    AeroplaneController* ac = m_AeroplaneController.Get();
    if (ac)
    {
        speed = ac->speed;
        SetTextIfChanged(m_HSpeedText.Get(), SpeedReading(speed));
        float a = ac->transform()->localEulerAngles().x;
        // Euler angles near level flight can come as 0 to 360, so 350 has to become -10. A raised
        // nose has a negative x angle, which the minus sign below turns into a reading of 10
        // degrees up.
        if (a >= 300)
            a -= 360;
        currentXAngle = a;
        SetTextIfChanged(m_VSpeedText.Get(), PitchReading(-a));
        // ALT is the height above the sea, GROUND the height above what is below: over the
        // water they agree, over land they tell the player different things.
        SetTextIfChanged(m_AltitudeText.Get(), MetresReading(ac->transform()->position().y));
    }
    // Closes a share of the remaining gap each frame, 4% at 0.02 s, so the slider slows down as it
    // nears idle. The clamp keeps a long frame from overshooting. This runs even when there is no
    // aircraft.
    if (m_resetThrottle)
        if (Scrollbar* s = m_ThrottleSlider.Get())
            s->SetValue(s->value() + (defaultScrollValue - s->value()) * Mathf::Clamp01(2 * Time::deltaTime()));
}

void DashboardController::ThrottleHandlePointerUp()
{
    // In the air a throttle let go below idle eases back to idle. On the ground closed means
    // closed: easing it open would drive a parked aircraft off.
    AeroplaneController* ac = m_AeroplaneController.Get();
    if (ac && ac->WheelsGrounded)
        return;
    // A throttle at or above idle stays where the player left it.
    if (Scrollbar* s = m_ThrottleSlider.Get())
        if (s->value() < defaultScrollValue)
            m_resetThrottle = true;
}

// Swaps the two sets of indicator objects; OffBrake is the exact reverse, so an object belongs in
// one list only.
void DashboardController::OnBrake()
{
    for (const Ref<GameObject>& g : m_BrakeOnObjects)
        if (GameObject* o = g.Get())
            o->SetActive(true);
    for (const Ref<GameObject>& g : m_BrakeOffObjects)
        if (GameObject* o = g.Get())
            o->SetActive(false);
}

void DashboardController::OffBrake()
{
    for (const Ref<GameObject>& g : m_BrakeOnObjects)
        if (GameObject* o = g.Get())
            o->SetActive(false);
    for (const Ref<GameObject>& g : m_BrakeOffObjects)
        if (GameObject* o = g.Get())
            o->SetActive(true);
}

// Takes the caller's wish, applies the exceptions and shows or hides the warning. With a delay of
// 2 s, a warning raised at 0 s and no longer wanted at 0.5 s stays until 2 s; one no longer wanted
// at 5 s goes at once.
void DashboardController::TriggerAltitudeWarning(bool state)
{
    // Missions flown low on purpose switch the warning off, and so does an airport's ground.
    m_WarningWanted = state && !StaticVariables::inAirPortPremises;
    // The mission is looked up only when the warning is still wanted.
    if (m_WarningWanted)
    {
        MissionsManager* mm = MissionsManager::Existing();
        Mission* mission = mm ? mm->GetCurrentMission() : nullptr;
        m_WarningWanted = !(mission && mission->NoAltitudeWarn);
    }
    GameObject* w = m_LowAltitudeWarning.Get();
    if (!w)
        return;
    // The warning comes on at once (the ground may be a second away) and then stays up for at
    // least m_WarnCheckDelay, so it does not flicker; ResetOnce takes it down if still unwanted.
    if (m_WarningWanted)
    {
        // The timer starts only when the warning appears, so repeated calls while it shows do not
        // start more of them.
        if (!w->activeSelf())
        {
            w->SetActive(true);
            once = true;
            SKY_INVOKE(ResetOnce, m_WarnCheckDelay);
        }
        return;
    }
    // While `once` is set the minimum time is still running, and hiding is left to ResetOnce.
    if (!once && w->activeSelf())
        w->SetActive(false);
}

// Ends the minimum time. If the warning is still wanted it stays up, and from then on
// TriggerAltitudeWarning may hide it directly.
void DashboardController::ResetOnce()
{
    once = false;
    if (!m_WarningWanted)
        if (GameObject* w = m_LowAltitudeWarning.Get(); w && w->activeSelf())
            w->SetActive(false);
}

// Reads the object itself rather than m_WarningWanted, so it also answers true while an unwanted
// warning waits out its minimum time.
bool DashboardController::AltitudeWarningShown() const
{
    GameObject* w = m_LowAltitudeWarning.Get();
    return w && w->activeSelf();
}

void DashboardController::SetEngineLostWarning(bool state)
{
    if (GameObject* w = m_EngineLostWarning.Get())
        w->SetActive(state);
}

void DashboardController::SetGroundText(float metres)
{
    int shown = static_cast<int>(std::lround(std::max(0.0f, metres)));
    // Compares whole metres before any text is built: a change from 12.1 to 12.4 stays at 12 and
    // costs nothing more.
    if (shown == m_ShownGround)
        return;
    m_ShownGround = shown;
    SetTextIfChanged(m_GroundText.Get(), MetresReading(metres));
}
} // namespace sky
