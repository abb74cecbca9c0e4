/*
 * Keeps the objective marker's image and distance label up to date on the flight screen. The
 * SetWayPoint overloads choose the target and the player transform, and LateUpdate then projects
 * the target, lets PlaceOnScreen fit it within the screen's bounds and raises the near and far
 * events. The isDisabled flag links the parts: while it is set, new targets are still stored but
 * the marker is neither shown nor tracked.
 */
#include "missions/MissionWaypoint.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/AiAeroplaneController.h"
#include "flight/FlightCameras.h"
#include "flight/GameController.h"
#include "missions/Mission.h"
#include "missions/Quest.h"
#include "progress/Screens.h"

namespace sky
{
void MissionWaypoint::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, WaypointObject);
    SKY_FIELD(v, m_Image);
    SKY_FIELD(v, m_Meter);
    SKY_FIELD(v, Y_Offset);
    SKY_FIELD(v, m_Offset);
    SKY_FIELD(v, SideEdgeBand);
}

void MissionWaypoint::OnEnable()
{
    isDisabled = false;
    // Both events are static and outlive this object. Whatever subscribed before this point is
    // dropped, so listeners have to register after the waypoint is enabled.
    PlaneNearby.Clear();
    PlaneGoneFar.Clear();
    // The cast picks one of the three SetWayPoint overloads; OnDisable has to name the same one
    // for the removal to match.
    Mission::ObjectiveUpdatedCallback.Add(
        this, static_cast<void (MissionWaypoint::*)(Objective*, int, bool)>(&MissionWaypoint::SetWayPoint));
    if (GamePlayHud* hud = GamePlayHud::Existing())
    {
        if (Image* img = hud->WaypointImage())
            m_Image = img;
        if (Text* meter = hud->WaypointMeterText())
            m_Meter = meter;
    }
}

void MissionWaypoint::OnDisable()
{
    Mission::ObjectiveUpdatedCallback.Remove(
        this, static_cast<void (MissionWaypoint::*)(Objective*, int, bool)>(&MissionWaypoint::SetWayPoint));
}

namespace
{
float RunningInteractionRange()
{
    Quest* q = Quest::Existing();
    Mission* m = q ? q->m_Mission.Get() : nullptr;
    // With no running mission the range is 0: no distance is below it, so PlaneNearby stays
    // silent, while any distance above 0 raises PlaneGoneFar.
    return m ? m->InteractionRange : 0;
}
} // namespace

void MissionWaypoint::Show()
{
    if (GameObject* g = WaypointObject.Get(); g && !isDisabled)
        g->SetActive(true);
}

void MissionWaypoint::SetWayPoint(Objective* objective, int, bool longRange)
{
    GameController* gc = GameController::Instance.Get();
    m_Player = gc && gc->aeroplaneAutoCam ? gc->aeroplaneAutoCam->transform() : nullptr;
    GameObject* marker = objective ? objective->InstantiatedCheckPointObject.Get() : nullptr;
    // A route's marker carries the aircraft that flies it: that aircraft is what is followed.
    if (marker)
        if (AiAeroplaneController* ai = marker->GetComponentInChildren<AiAeroplaneController>(true))
            marker = ai->gameObject();
    // The objective's location stands in when no marker object exists. With neither, the target
    // becomes null and LateUpdate does nothing.
    if (!marker && objective)
        marker = objective->ObjectiveLocation.Get();
    m_Target = marker ? marker->transform() : nullptr;
    m_LongRange = longRange;
    minDistanceFromInteractionPoint = RunningInteractionRange();
    Show();
}

void MissionWaypoint::SetWayPoint(Transform* target, int, bool longRange)
{
    GameController* gc = GameController::Instance.Get();
    m_Player = gc && gc->aeroplaneController ? gc->aeroplaneController->transform() : nullptr;
    m_Target = target;
    m_LongRange = longRange;
    minDistanceFromInteractionPoint = RunningInteractionRange();
    Show();
}

void MissionWaypoint::SetWayPoint(Transform* player, Transform* target)
{
    // Unlike the other overloads, this one keeps the previous range and long-range flag and does
    // not show the marker.
    if (GameObject* g = WaypointObject.Get())
        if (auto* rt = g->GetComponent<RectTransform>())
            rt->SetPosition({0, 0});
    m_Player = player;
    m_Target = target;
}

void MissionWaypoint::SetWayPointIndicator(bool state)
{
    isDisabled = !state;
    if (GameObject* g = WaypointObject.Get())
        g->SetActive(state);
}

std::string MissionWaypoint::MeterText(float metres)
{
    return std::to_string(static_cast<long long>(std::trunc(metres))) + "m";
}

Vector2 MissionWaypoint::PlaceOnScreen(Vector3 screen, bool behind, int screenWidth) const
{
    float x = screen.x, y = screen.y;
    // Behind the player the projection is mirrored: the marker goes to the far edge of the
    // side it is really on.
    if (behind)
        x = x < static_cast<float>(screenWidth / 2) ? maxX : minX;
    // std::clamp needs its low bound not to exceed the high one. An image wider than the screen
    // would make maxX smaller than minX, hence the inner max; the vertical bounds are treated the
    // same way.
    x = std::clamp(x, minX, std::max(minX, maxX));
    float lo = minY, hi = std::max(minY, maxY);
    // On a side edge, within the side band (where the band lies inside the bounds).
    if ((x <= minX || x >= maxX) && sideMaxY > sideMinY)
    {
        float bandLo = std::max(lo, sideMinY), bandHi = std::min(hi, sideMaxY);
        // A band that misses the bounds entirely is ignored, leaving the full edge. With height
        // 1080 and a band of 0.25 to 0.75, y = 900 on a side edge becomes 810.
        if (bandLo <= bandHi)
            lo = bandLo, hi = bandHi;
    }
    return {x, std::clamp(y, lo, hi)};
}

void MissionWaypoint::LateUpdate()
{
    Transform* target = m_Target.Get();
    Transform* player = m_Player.Get();
    // On this early return distanceFromCheckpoint keeps its last value and neither event is
    // raised.
    if (isDisabled || !target || !player || !player->gameObject()->activeInHierarchy())
        return;
    Image* img = m_Image.Get();
    auto* rt = img ? img->GetComponent<RectTransform>() : nullptr;
    GameController* gc = GameController::Instance.Get();
    Camera* cam = gc ? gc->aeroplaneMainCamera.Get() : nullptr;
    const int w = Screen::width(), h = Screen::height();
    if (rt && cam)
    {
        auto c = rt->GetScreenCorners();
        // Corners 0 and 2 are taken as opposite ones, so half their difference is the half size.
        // An image 100 pixels wide with a label 140 wide gives minX 70 and, on a 1920 screen, maxX
        // 1850.
        float halfW = std::abs(c[2].x - c[0].x) / 2, halfH = std::abs(c[2].y - c[0].y) / 2;
        // The distance under the marker stays on screen too.
        if (Text* meter = m_Meter.Get())
            if (auto* mt = meter->GetComponent<RectTransform>())
            {
                auto m = mt->GetScreenCorners();
                halfW = std::max(halfW, std::abs(m[2].x - m[0].x) / 2);
            }
        minX = halfW;
        maxX = static_cast<float>(w) - minX;
        minY = halfH + Y_Offset;
        maxY = static_cast<float>(h) - minY;
        sideMinY = SideEdgeBand.x * static_cast<float>(h);
        sideMaxY = SideEdgeBand.y * static_cast<float>(h);
        Vector3 at = target->position() + m_Offset;
        Vector3 screen = cam->WorldToScreenPoint(at);
        // Behind is judged from the player's forward direction, not from the camera's.
        bool behind = Vector3::Dot(at - player->position(), player->forward()) < 0;
        pos = PlaceOnScreen(screen, behind, w);
        rt->SetPosition(pos);
    }
    // Measured outside the block above, so the distance and the events keep working without an
    // image or a camera. It goes to the target itself, leaving out m_Offset.
    distanceFromCheckpoint = Vector3::Distance(player->position(), target->position());
    if (Text* meter = m_Meter.Get())
    {
        std::string s = MeterText(distanceFromCheckpoint);
        // The label is touched only when its whole-metre text changes, not every frame.
        if (meter->text() != s)
            meter->SetText(s);
    }
    // Both comparisons are strict, so at exactly the range neither event is raised.
    if (distanceFromCheckpoint < minDistanceFromInteractionPoint)
        PlaneNearby.Invoke();
    if (distanceFromCheckpoint > minDistanceFromInteractionPoint)
        PlaneGoneFar.Invoke();
}
} // namespace sky
