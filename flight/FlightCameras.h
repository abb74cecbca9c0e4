#pragma once
// The cameras as the aircraft and the gameplay root drive them. The cameras folder sits above
// the aircraft, so its follow camera (AutoCam) and field-of-view animator
// (CameraFOVInterpolation) and the loop's glide back (LerpToMainCam) derive from these bases, and the flight code holds
// and calls them as such: the same objects, the same calls at the same moment, without including cameras/.
//
// Lifecycle: behaviours of the gameplay camera rig; GameController finds them on the rig at
// each aircraft announcement and holds them as handles (null once the rig is destroyed).

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIEvent.h"

namespace sky
{
class AeroplaneController;
class Transform;

class AircraftCamera : public Behaviour
{
public:
    virtual void SetTarget(Transform* newTransform) = 0;
    // The aircraft whose speed and spins the camera follows.
    virtual void SetPlayerVehicle(AeroplaneController* aircraft) = 0;
    // The crash placement: the view the camera takes when the aircraft crashes.
    virtual void SetTransformsForCrashCam() = 0;
    // The wind streaks shown while the game runs faster than normal.
    virtual void SetWindEffect(bool on) = 0;
};

class FieldOfViewAnimator : public Behaviour
{
public:
    // From one angle to another over a time in game seconds; a new call replaces a running one.
    virtual void InterpolateCameraFOV(float initFOV, float finalFOV, float timeToInterpolate) = 0;
    // The camera's own field of view (as the rig was built), and the one it has now.
    virtual float RestFieldOfView() = 0;
    virtual float CurrentFieldOfView() = 0;
    // Ends a running animation where it is (a view that sets its own angle takes over).
    virtual void Stop() = 0;
};

// A camera that follows a target (the cameras' SmoothFollow); the loop the loop films the
// model with one.
class TargetFollower : public Behaviour
{
public:
    Ref<Transform> target;
};

// A camera that glides into the main camera's placement and says when it is there (the
// cameras' LerpToMainCam); the loop the loop hands control back on its arrival.
class CameraGlide : public Behaviour
{
public:
    UIEvent<> OnReachTarget;
};
} // namespace sky
