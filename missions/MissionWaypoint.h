#pragma once
// The on-screen objective indicator: an image over the current objective's marker that slides
// along the screen edge when the marker is off screen or behind, with the distance in metres
// under it. Every frame it measures the distance from the follow camera rig to the marker
// (distanceFromCheckpoint, which the follow and escort rules read) and raises PlaneNearby
// while that is less than the running mission's InteractionRange, PlaneGoneFar while it is
// more.
//
// Lifecycle: a BehaviourSingleton of the flight HUD. On activation it takes its image and
// distance label from the HUD and follows Mission::ObjectiveUpdatedCallback; each objective
// report points it at the new marker. The target and the player are handles: a destroyed
// marker or rig stops the tracking until the next report.

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Image;
class Text;
struct Objective;

class MissionWaypoint : public BehaviourSingleton<MissionWaypoint>
{
public:
    SKY_COMPONENT(MissionWaypoint)
    Ref<GameObject> WaypointObject;
    Ref<Image> m_Image;
    Ref<Transform> m_Target;
    Ref<Transform> m_Player;
    Ref<Text> m_Meter;
    float Y_Offset = 0;
    Vector3 m_Offset;
    bool m_LongRange = false;
    float minDistanceFromInteractionPoint = 0;
    bool isDisabled = false;
    bool PointerState = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Where along the side edges the image may ride, as fractions of the screen's height from
    // the bottom ((0, 1): the whole edge). The flight screen's corners hold the instruments and
    // the controls, so a marker pushed to a side keeps to the clear middle of that side. The
    // pixel band is recomputed each frame (an empty band leaves the sides whole).
    Vector2 SideEdgeBand{0, 1};
    float sideMinY = 0, sideMaxY = 0;
    Vector2 pos;
    // Metres from the camera rig to the current objective, as last measured.
    float distanceFromCheckpoint = 0;

    // Raised every frame while the aircraft is nearer than the running mission's
    // InteractionRange to the current objective, or farther.
    static inline Event<> PlaneNearby;
    static inline Event<> PlaneGoneFar;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The objective report: from the follow camera rig to the objective's marker.
    void SetWayPoint(Objective* objective, int currentMissionNumber, bool longRange);
    // The same from the player's aircraft to a target of the mission's own.
    void SetWayPoint(Transform* target, int currentMissionNumber, bool longRange);
    void SetWayPoint(Transform* player, Transform* target);
    void SetWayPointIndicator(bool state);

    // Where the image goes for a marker projected at `screen` (pixels; z < 0 or `behind`
    // for a marker behind the player), within the bounds: on it, or along the screen's edge.
    Vector2 PlaceOnScreen(Vector3 screen, bool behind, int screenWidth) const;
    // The distance label's text: whole metres, truncated, then "m".
    static std::string MeterText(float metres);

private:
    void Show();
};
} // namespace sky
