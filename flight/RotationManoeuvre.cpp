#include "flight/RotationManoeuvre.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sky
{
void RotationManoeuvre::Start()
{
    if (!m_Started)
        originalRotation = transform()->localRotation();
    m_Started = true;
}

void RotationManoeuvre::Begin()
{
    // A start before Start (the same frame the aircraft appeared) still has its rest.
    Start();
    Halt();
    m_Running = true;
    StartCoroutine("PerformStep", PerformStep());
    StartCoroutine("FinishStep", FinishStep());
}

void RotationManoeuvre::Halt()
{
    StopCoroutine("PerformStep");
    StopCoroutine("FinishStep");
    AtRest();
}

void RotationManoeuvre::AtRest()
{
    Flag() = false;
    m_Running = false;
    m_Returning = false;
    if (m_Started)
        transform()->SetLocalRotation(originalRotation);
}

Routine RotationManoeuvre::PerformStep()
{
    co_await Delay();
    Flag() = true;
    OnFlagSet();
}

Routine RotationManoeuvre::FinishStep()
{
    co_await WaitForSecondsRealtime{HoldTime()};
    Flag() = false;
    m_Returning = true;
    rotationTime = 0;
    // The perform step may still be waiting (a hold shorter than the delay): it must not set
    // the flag again during the return.
    StopCoroutine("PerformStep");
    while (rotationTime < rotationDuration)
    {
        co_await NextFrame{};
        rotationTime += Time::unscaledDeltaTime();
        Transform* t = transform();
        t->SetLocalRotation(Quaternion::Lerp(t->localRotation(), originalRotation,
                                             rotationDuration > 0 ? rotationTime / rotationDuration : 1.0f));
    }
    // The halt of the scheme, without stopping this routine from inside itself.
    AtRest();
}

void RotationManoeuvre::Update()
{
    if (Flag())
        Drive(Time::unscaledDeltaTime());
}
} // namespace sky
