#pragma once
// Timed routines: C++20 coroutines owned by a behaviour.
//
//   Routine Blink() { for (;;) { light->SetActive(!light->activeSelf()); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());            // from a Behaviour; runs at once up to its first wait
//
// A routine may wait for scaled seconds, real (unscaled) seconds, the next frame, the end of
// the frame, the next physics step, a condition, another routine (co_await Child()), or a
// started routine (co_await handle). Scaled waits stand still at time scale 0. Waits that end
// in a frame resume after that frame's Update handlers; end-of-frame waits after drawing;
// physics-step waits after each step's callbacks. A routine never resumes in the frame it
// suspended in. Routines stop when their owner is deactivated or destroyed, or when stopped
// by handle or by name. The Routine object itself is transient: hand it to StartCoroutine.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace sky
{
struct WaitForSeconds
{
    float seconds;
};
struct WaitForSecondsRealtime
{
    float seconds;
};
struct NextFrame
{
};
struct WaitForEndOfFrame
{
};
struct WaitForFixedUpdate
{
};
struct WaitUntil
{
    std::function<bool()> condition;
};
struct WaitWhile
{
    std::function<bool()> condition;
};

// Handle to a started routine; stays safe to use after the routine has ended.
struct Coroutine
{
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

namespace detail
{
struct RoutineTask;
}

class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = {}; }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            Destroy();
            m_Handle = o.m_Handle;
            o.m_Handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Destroy(); }
    bool Valid() const { return static_cast<bool>(m_Handle); }
    Handle Release()
    {
        Handle h = m_Handle;
        m_Handle = {};
        return h;
    }

    struct ChildAwaiter;
    struct WaitAwaiter;

    struct promise_type
    {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(NextFrame w);
        WaitAwaiter await_transform(WaitForEndOfFrame w);
        WaitAwaiter await_transform(WaitForFixedUpdate w);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(Coroutine other);
        ChildAwaiter await_transform(Routine&& child);
    };

private:
    void Destroy()
    {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

struct Routine::WaitAwaiter
{
    detail::RoutineTask* task;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter
{
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};

// The process-wide scheduler the frame loop drives. Game code uses Behaviour's methods.
namespace Routines
{
// Starts `routine` for `owner` (may be empty); it runs until its first wait before this returns.
Coroutine Start(ObjectId owner, std::string name, Routine routine);
void Stop(Coroutine handle);
void StopByName(ObjectId owner, const std::string& name);
void StopAllOwnedBy(ObjectId owner);
size_t RunningCount();
bool IsRunning(Coroutine handle);

enum class Phase
{
    Frame,
    EndOfFrame,
    FixedUpdate
};
// Resumes every routine whose wait has ended for this phase of the current frame.
void Resume(Phase phase);
// Ends and frees every routine (tests, shutdown).
void StopAll();
} // namespace Routines
} // namespace sky
