/*
 * Passes timed work on to Routines and Invokes and keeps no record of it in the behaviour. Each
 * entry is filed under the behaviour's Id(), so stopping, cancelling and querying need just that
 * Id, narrowed by a name where one is given.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoke.h"
#include "engine/core/Log.h"

namespace sky
{
Coroutine Behaviour::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

Coroutine Behaviour::StartCoroutine(const std::string& name, Routine routine)
{
    // Tests the object and not enabled(), so a disabled behaviour on an active object can still
    // start routines.
    if (!gameObject()->activeInHierarchy() || IsDestroying())
    {
        Debug::LogWarning("Coroutine " + name + " couldn't be started because the game object '" +
                          gameObject()->GetName() + "' is inactive");
        return {};
    }
    return Routines::Start(Id(), name, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine handle) { Routines::Stop(handle); }
void Behaviour::StopCoroutine(const std::string& name) { Routines::StopByName(Id(), name); }
void Behaviour::StopAllCoroutines() { Routines::StopAllOwnedBy(Id()); }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn)
{
    // A rate of 0 marks a one-shot call, which is why InvokeRepeating has to refuse 0 itself.
    Invokes::Add(Id(), name, delay, 0.0f, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn)
{
    if (!SKY_ASSERT(rate > 0.0f, "InvokeRepeating of " + name + ": the repeat rate must be above 0"))
        return;
    Invokes::Add(Id(), name, delay, rate, std::move(fn));
}

// The name travels as a pointer so that null can stand for every name.
void Behaviour::CancelInvoke(const std::string& name) { Invokes::Cancel(Id(), &name); }
void Behaviour::CancelInvoke() { Invokes::Cancel(Id(), nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return Invokes::IsInvoking(Id(), &name); }
bool Behaviour::IsInvoking() const { return Invokes::IsInvoking(Id(), nullptr); }
} // namespace sky
