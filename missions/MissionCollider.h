#pragma once
// The aircraft's sensor for mission markers (and, on a dropped object, for its target). On a
// trigger contact it reads the other volume's tag and reports the reached marker through
// AeroplaneController::CollidedWithObjective, which the running mission counts.
//
//   "Mission" ring (entering; an angle ring only while the bank is in range), "Coin"
//   (entering; the coin hides), "Airport" runway (staying, below speed 100 and altitude 5:
//   reports the volume's parent), "AirportParking" (staying, below speed 30 and altitude 10,
//   only a volume without a parent: reports the volume itself), "MissionCubeArea" (green
//   zone flag), "TargetPosition" (on a dropped object: its target reached). "Rescue",
//   "Capture", "DropZone" and "AirportLoading" (entering) first play a short scripted
//   sequence (the aircraft held, the flight interface hidden, the mission's or objective's
//   animation shown) and report at its end; the drop run ends with the drop (the drops work).
//
// Lifecycle: a behaviour on the aircraft's trigger volume (or a dropped object); lives with
// its object. Subscribed to the restart event while active: on restart it destroys its
// object unless that object belongs to an aircraft.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class AeroplaneController;
class AeroplaneAudio;
class Collider;
class Mission;

class MissionCollider : public Behaviour
{
public:
    SKY_COMPONENT(MissionCollider)

    Ref<AeroplaneController> aeroplaneController;
    Ref<AeroplaneAudio> aeroplaneAudio;
    Ref<Collider> collider;
    Ref<Mission> currentMission;
    Ref<Transform> PlanePosition;
    Ref<GameObject> currentAnim;
    Ref<GameObject> currentDropAnim;
    float animtime = 0;
    bool m_ParticleCollision = false;
    // The running shrink routine (fires).
    Coroutine routine;
    float mag = 1;
    float ogMag = 0;
    Vector3 offset;

    // Thresholds of the landing reports (designer values; these are the game's rules).
    float m_RunwayMaxSpeed = 100;
    float m_RunwayMaxAltitude = 5;
    float m_ParkingMaxSpeed = 30;
    float m_ParkingMaxAltitude = 10;

    float Mag() const { return mag; }

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // A hit made inside a physics step lasts until the next step (frames without a step keep
    // it); one made outside the steps lasts to the end of its frame.
    void FixedUpdate() override
    {
        if (m_HitDuringStep)
            m_ParticleCollision = m_HitDuringStep = false;
    }
    void LateUpdate() override
    {
        if (!m_HitDuringStep)
            m_ParticleCollision = false;
    }
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // The reactions, callable with the volume's object (tests and the triggers above).
    void EnterVolume(GameObject* volume);
    void StayInVolume(GameObject* volume);
    void LeaveVolume(GameObject* volume);

protected:
    void MarkParticleHit();
    bool m_HitDuringStep = false;
    // Shrinks (or grows) `target` towards `targetScale` over `duration` while particles keep
    // hitting this object, or for good once it is below 40 percent of its size at start; runs
    // `action` when the time is up. A frame without a hit above that size ends it early.
    Routine ScaleUpAndDown(Ref<Transform> target, Vector3 targetScale, float duration, std::function<void()> action);
    void FetchReferences();
    bool OnAircraft() const;
    // Reports `reached` through the aircraft (which raises OnObjectiveCompleted).
    void Report(GameObject* reached);

private:
    void OnRestart();
    // The scripted sequences of the rescue, capture, drop-zone and cargo-loading volumes.
    Routine RescueSequence(Ref<GameObject> volume);
    Routine CaptureSequence(Ref<GameObject> volume);
    Routine DropRun();
    Routine LoadingSequence(Ref<GameObject> volume);
};
} // namespace sky
