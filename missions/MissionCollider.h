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
    // A stream of particles is sampled, not continuous: a hit stands for the stream for
    // m_HitMemory seconds of game time, so a frame whose steps happen to land no sample on
    // the object still counts as under the stream.
    float m_HitMemory = 0.1f;
    void LateUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // The reactions, callable with the volume's object (tests and the triggers above).
    void EnterVolume(GameObject* volume);
    void StayInVolume(GameObject* volume);
    void LeaveVolume(GameObject* volume);

protected:
    void MarkParticleHit();
    float m_LastHitTime = -1;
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
