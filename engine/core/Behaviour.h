#pragma once
// Behaviour: the base of game behaviours. Adds timed routines and delayed calls to Component.
// Routines and delayed calls belong to the behaviour: they stop when its object is
// deactivated (routines) or when it is destroyed (both). Disabling the behaviour alone
// stops neither.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sky
{
class Behaviour : public Component
{
public:
    // Runs the routine at once up to its first wait. Refused (with a warning) on an inactive object.
    Coroutine StartCoroutine(Routine routine);
    // A named routine can later be stopped by its name.
    Coroutine StartCoroutine(const std::string& name, Routine routine);
    void StopCoroutine(Coroutine handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    // Calls fn after `delay` scaled seconds; the name identifies it for CancelInvoke/IsInvoking.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    // Calls fn after `delay`, then every `rate` scaled seconds until cancelled.
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;
};

// Invoke a member function by its own name: SKY_INVOKE(ShowPanel, 1.5f);
#define SKY_INVOKE(Method, delay) Invoke(#Method, (delay), [this] { Method(); })
#define SKY_INVOKE_REPEATING(Method, delay, rate) InvokeRepeating(#Method, (delay), (rate), [this] { Method(); })
} // namespace sky
