/*
 * Plays the rescue as a chain of timed scenes. Sequence is the clock: it waits, swaps the scene
 * objects and sets the two values, m_LadderTime and m_Climbing, that tell Update what to move.
 * Update does the frame-by-frame motion of the ladder and the person. PutBack resets that shared
 * state at both switch-on and switch-off, so a replay starts from the beginning.
 */
#include "missions/RescueAnimControl.h"
#include "progress/Screens.h"

#include "engine/core/Time.h"

namespace sky
{
void RescueAnimControl::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Heli_Rescue_Object);
    SKY_FIELD(v, Heli_Rescue_Time);
    SKY_FIELD(v, Ruvo_InDanger);
    SKY_FIELD(v, Ruvo_InRescue);
    SKY_FIELD(v, RuvoIR_initialPos);
    SKY_FIELD(v, RuvoIR_topPos);
    SKY_FIELD(v, GreenPoleHighLighter);
    SKY_FIELD(v, Ladder);
    SKY_FIELD(v, Ladder_Time);
    SKY_FIELD(v, Heli_FlyAway_Object);
    SKY_FIELD(v, Heli_FlyAway_Time);
    SKY_FIELD(v, Heli_Land_Object);
    SKY_FIELD(v, Heli_Land_Time);
    SKY_FIELD(v, Heli_Celebrate_Object);
    SKY_FIELD(v, Heli_Celebrate_Time);
}

void RescueAnimControl::OnEnable()
{
    SetActiveIf(GreenPoleHighLighter, false);
    SetActiveIf(Ruvo_InDanger, false);
    // Has to come before the routine starts: it sets m_LadderTime to -1, which could otherwise
    // undo the 0 with which Sequence sets the ladder moving.
    PutBack();
    if (GameObject* l = Ladder.Get())
    {
        // The full scale is read once only, because the line below flattens the ladder to height 0
        // and a later switch-on would take that 0 as its full height.
        if (!m_HaveLadderScale)
        {
            m_LadderScale = l->transform()->localScale();
            m_HaveLadderScale = true;
        }
        l->transform()->SetLocalScale(Vector3(m_LadderScale.x, 0, m_LadderScale.z));
    }
    StartCoroutine(Sequence());
}

void RescueAnimControl::PutBack()
{
    if (GameObject* person = Ruvo_InRescue.Get())
        if (Transform* at = RuvoIR_initialPos.Get())
            person->transform()->SetPositionAndRotation(at->position(), at->rotation());
    m_Climbing = false;
    m_ClimbTime = 0;
    // A negative time means the ladder is not moving; Update leaves it alone until Sequence sets
    // 0.
    m_LadderTime = -1;
}

void RescueAnimControl::Update()
{
    float dt = Time::deltaTime();
    if (m_LadderTime >= 0)
        if (GameObject* l = Ladder.Get())
        {
            m_LadderTime += dt;
            // With Ladder_Time 2, half a second gives k = 0.25, a quarter of the height. The clamp
            // holds the ladder at full length afterwards.
            float k = Ladder_Time > 0 ? Mathf::Clamp01(m_LadderTime / Ladder_Time) : 1.0f;
            l->transform()->SetLocalScale(Vector3(m_LadderScale.x, m_LadderScale.y * k, m_LadderScale.z));
        }
    if (!m_Climbing)
        return;
    m_ClimbTime += dt;
    GameObject* person = Ruvo_InRescue.Get();
    Transform* from = RuvoIR_initialPos.Get();
    Transform* to = RuvoIR_topPos.Get();
    // The climb gets what the ladder leaves of the rescue time: 6 - 2 = 4 s by default, so after 1
    // s the person is a quarter of the way up. This matches the second wait in Sequence.
    float span = Heli_Rescue_Time - Ladder_Time;
    if (person && from && to)
        person->transform()->SetPosition(
            Vector3::Lerp(from->position(), to->position(), span > 0 ? m_ClimbTime / span : 1.0f));
}

Routine RescueAnimControl::Sequence()
{
    m_LadderTime = 0;
    co_await WaitForSeconds{Ladder_Time};
    m_Climbing = true;
    co_await WaitForSeconds{Heli_Rescue_Time - Ladder_Time};
    ScreenFade::TriggerFadeInOutIfAny();
    // The fade gets a quarter of a second before the scenes are swapped; the later swaps do the
    // same.
    co_await WaitForSeconds{0.25f};
    SetActiveIf(Heli_Rescue_Object, false);
    SetActiveIf(Heli_FlyAway_Object, true);
    co_await WaitForSeconds{Heli_FlyAway_Time};
    ScreenFade::TriggerFadeInOutIfAny();
    co_await WaitForSeconds{0.25f};
    SetActiveIf(Heli_FlyAway_Object, false);
    SetActiveIf(Heli_Land_Object, true);
    co_await WaitForSeconds{Heli_Land_Time};
    ScreenFade::TriggerFadeInOutIfAny();
    co_await WaitForSeconds{0.25f};
    SetActiveIf(Heli_Land_Object, false);
    SetActiveIf(Heli_Celebrate_Object, true);
    // With the default 4 s the panel appears 1 s into the celebration.
    co_await WaitForSeconds{Heli_Celebrate_Time - 3};
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->SetPanelActive(GamePlayHud::Panel::MissionSuccessful, true);
}

void RescueAnimControl::OnDisable()
{
    SetActiveIf(Heli_Celebrate_Object, false);
    SetActiveIf(Heli_Rescue_Object, true);
    SetActiveIf(Ruvo_InDanger, true);
    SetActiveIf(GreenPoleHighLighter, true);
    PutBack();
}
} // namespace sky
