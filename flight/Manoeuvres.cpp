// The three scripted rotations' own motion (the scheme they share is RotationManoeuvre).
#include <algorithm>

#include "engine/core/Transform.h"
#include "flight/BarrelRoll.h"
#include "flight/KnifeEdgeFlight.h"
#include "flight/PugachevsCobra.h"

namespace sky
{
namespace
{
// Visits the shared return time under the plain name rotationDuration, for each manoeuvre's own
// Visit.
void VisitReturn(FieldVisitor& v, RotationManoeuvre& m) { SKY_FIELD_NAMED(v, "rotationDuration", m.rotationDuration); }
} // namespace

void BarrelRoll::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, initialDelay);
    SKY_FIELD(v, clockwiseRotation);
    SKY_FIELD(v, rollDuration);
    SKY_FIELD(v, rollFrequency);
    VisitReturn(v, *this);
}

// Waits in real seconds, where the knife edge and the cobra wait in game time.
Routine BarrelRoll::Delay() { co_await WaitForSecondsRealtime{initialDelay}; }

void BarrelRoll::Drive(float dt)
{
    // Worked out each frame, so changed fields act at once. A rollDuration of 2 gives 180 degrees
    // per second, and a rollFrequency of 3 makes that 540; a duration of 0 gives no roll.
    rollSpeed = rollDuration > 0 ? 360.0f / rollDuration : 0.0f;
    totalRollSpeed = rollSpeed * rollFrequency;
    rotationDirection = clockwiseRotation ? 1.0f : -1.0f;
    transform()->Rotate(Vector3::Forward(), rotationDirection * totalRollSpeed * dt, Space::Self);
}

void KnifeEdgeFlight::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, rollDuration);
    SKY_FIELD(v, rollFrequency);
    SKY_FIELD(v, rollAngle);
    SKY_FIELD(v, initialDelay);
    SKY_FIELD(v, stayKnifeEdgeDuration);
    SKY_FIELD(v, clockwiseRotation);
    VisitReturn(v, *this);
}

void KnifeEdgeFlight::StartKnifeEdgeFlight()
{
    // Must be set before Begin, since Drive reads it. Drive takes it as a share of the remaining
    // way per second: 90 degrees over 2 seconds gives 45, so a 0.01 second frame covers 0.45 of
    // what is left.
    rollSpeed = rollDuration > 0 ? rollAngle / rollDuration : 0.0f;
    Begin();
}

Routine KnifeEdgeFlight::Delay() { co_await WaitForSeconds{initialDelay}; }

void KnifeEdgeFlight::Drive(float dt)
{
    rotationDirection = clockwiseRotation ? 1.0f : -1.0f;
    rotation = Quaternion::AngleAxis(rotationDirection * rollAngle, Vector3::Forward());
    // Built from the rest rotation and not the current one, so the angle does not add up from
    // frame to frame.
    targetRotation = originalRotation * rotation;
    Transform* t = transform();
    t->SetLocalRotation(Quaternion::Lerp(t->localRotation(), targetRotation, std::clamp(rollSpeed * dt, 0.0f, 1.0f)));
}

void PugachevsCobra::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, cobraDuration);
    SKY_FIELD(v, cobraAngle);
    SKY_FIELD(v, initialDelay);
    SKY_FIELD(v, cobraSpeed);
    SKY_FIELD(v, upwardDirection);
    VisitReturn(v, *this);
}

void PugachevsCobra::StartPugachevsCobra() { Begin(); }

Routine PugachevsCobra::Delay() { co_await WaitForSeconds{initialDelay}; }

void PugachevsCobra::OnFlagSet()
{
    // Nose up is a negative turn about the right axis.
    float angle = upwardDirection ? -cobraAngle : cobraAngle;
    // The target is fixed once per run, so a change to cobraAngle during the hold waits for the
    // next start.
    rotationAngle = angle;
    cobraRotation = Quaternion::AngleAxis(angle, Vector3::Right());
    targetRotation = originalRotation * cobraRotation;
}

void PugachevsCobra::Drive(float dt)
{
    Transform* t = transform();
    // Each frame covers a share of what is left, so the motion slows near the target; the clamp
    // keeps a long frame from overshooting. A cobraSpeed of 0 leaves the nose where it is.
    t->SetLocalRotation(Quaternion::Lerp(t->localRotation(), targetRotation, std::clamp(cobraSpeed * dt, 0.0f, 1.0f)));
}
} // namespace sky
