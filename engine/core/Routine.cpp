/*
 * Runs coroutines as tasks: Start steps a new one to its first wait, and Resume steps those whose
 * wait has ended in the given phase. Awaiting a wait type records the wait on the task through
 * await_transform, and Ready later tests that record. Compact removes finished tasks, but holds
 * back while depth is above zero, because a running routine may start or stop others.
 */
#include "engine/core/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sky
{
namespace detail
{
enum class WaitKind
{
    None,
    Frame,
    Seconds,
    Realtime,
    EndOfFrame,
    FixedUpdate,
    Until,
    While,
    Task
};

// One started routine together with the children it awaits: top is the outermost frame, innermost
// the one to resume. The time in until is scaled or real, depending on wait.
struct RoutineTask
{
    uint64_t id = 0;
    ObjectId owner;
    bool hasOwner = false;
    std::string name;
    Routine::Handle top;
    std::coroutine_handle<> innermost;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    uint64_t waitedTask = 0;
    uint64_t suspendFrame = 0;
    uint64_t suspendStep = 0;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
    // The innermost routine changed (a child started or ended) and runs on at once. Step
    // resumes it, rather than the awaiters handing over by a tail call, which WebAssembly
    // engines need not support.
    bool handOver = false;
};
} // namespace detail

namespace
{
using detail::RoutineTask;
using detail::WaitKind;

struct Scheduler
{
    std::vector<std::unique_ptr<RoutineTask>> tasks;
    std::unordered_map<uint64_t, RoutineTask*> byId;
    uint64_t nextId = 1;
    uint64_t stepCounter = 0; // physics steps seen, so step waits skip the step they began in
    int depth = 0;            // > 0 while resuming; removal is then deferred
};

Scheduler& Sched()
{
    static Scheduler s;
    return s;
}

void SetWait(RoutineTask* t, WaitKind kind)
{
    t->wait = kind;
    t->suspendFrame = Time::frameCount();
    t->suspendStep = Sched().stepCounter;
}

// Destroying the outermost frame also destroys awaited children, since each is held by a
// ChildAwaiter inside its parent's frame. Clearing top makes a second call harmless, which Compact
// relies on after Step or StopTask has freed the frame.
void Free(RoutineTask* t)
{
    if (t->top)
        t->top.destroy();
    t->top = {};
    t->done = true;
    t->condition = nullptr;
}

void Compact()
{
    Scheduler& s = Sched();
    if (s.depth > 0)
        return;
    auto& v = s.tasks;
    for (size_t i = 0; i < v.size();)
    {
        if (v[i]->done)
        {
            Free(v[i].get());
            s.byId.erase(v[i]->id);
            // The last task fills the gap, so order is not kept, and i stays put to test the task
            // moved in.
            v[i] = std::move(v.back());
            v.pop_back();
        }
        else
            ++i;
    }
}

// Runs the routine until it next suspends. Returns after the routine waits, ends or is stopped.
void Step(RoutineTask* t)
{
    Scheduler& s = Sched();
    t->wait = WaitKind::None;
    t->running = true;
    ++s.depth;
    // When routine P awaits child C, this loop resumes P, then C, then P again once C ends, all
    // within one Step.
    do
    {
        t->handOver = false;
        t->innermost.resume();
    } while (t->handOver);
    --s.depth;
    t->running = false;
    if (t->stopRequested || t->done)
    {
        t->done = true;
        // Only the frame goes here; the task stays in the list until Compact, so callers' pointers
        // to it remain valid.
        if (s.depth == 0)
            Free(t);
    }
}

bool Ready(RoutineTask* t, Routines::Phase phase)
{
    using P = Routines::Phase;
    uint64_t frame = Time::frameCount();
    switch (t->wait)
    {
    // These two waits skip the frame check below, so they can end in the frame they began in. A
    // physics wait begun at step count 5 needs count 6.
    case WaitKind::EndOfFrame: return phase == P::EndOfFrame;
    case WaitKind::FixedUpdate: return phase == P::FixedUpdate && Sched().stepCounter > t->suspendStep;
    default: break;
    }
    if (phase != P::Frame || frame <= t->suspendFrame)
        return false;
    switch (t->wait)
    {
    case WaitKind::Frame: return true;
    case WaitKind::Seconds: return Time::time() >= t->until;
    case WaitKind::Realtime: return Time::realtimeSinceStartup() >= t->until;
    // An empty condition counts as met for both kinds; calling an empty std::function would throw.
    case WaitKind::Until: return !t->condition || t->condition();
    case WaitKind::While: return !t->condition || !t->condition();
    case WaitKind::Task: return !Routines::IsRunning(Coroutine{t->waitedTask});
    default: return false;
    }
}
} // namespace

// A child's end hands control back to its parent through Step's loop; the outermost routine's end
// finishes the task. The ended frame stays suspended until its holder destroys it.
void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept
{
    promise_type& p = h.promise();
    if (p.parent)
    {
        p.task->innermost = p.parent;
        p.task->handOver = true;
        return;
    }
    if (p.task)
        p.task->done = true;
}

void Routine::promise_type::unhandled_exception()
{
    Debug::LogError("a routine threw an exception; it has been stopped");
    if (task)
        task->stopRequested = true;
}

// Like the other overloads, this runs before the coroutine suspends, so the wait is in place when
// Step regains control. Waiting 0.5 s at time 10.25 sets until to 10.75.
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w)
{
    SetWait(task, WaitKind::Seconds);
    task->until = Time::time() + w.seconds;
    return {task};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w)
{
    SetWait(task, WaitKind::Realtime);
    task->until = Time::realtimeSinceStartup() + w.seconds;
    return {task};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame)
{
    SetWait(task, WaitKind::Frame);
    return {task};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame)
{
    SetWait(task, WaitKind::EndOfFrame);
    return {task};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate)
{
    SetWait(task, WaitKind::FixedUpdate);
    return {task};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w)
{
    SetWait(task, WaitKind::Until);
    task->condition = std::move(w.condition);
    return {task};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w)
{
    SetWait(task, WaitKind::While);
    task->condition = std::move(w.condition);
    return {task};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(Coroutine other)
{
    SetWait(task, WaitKind::Task);
    task->waitedTask = other.id;
    return {task};
}
Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) { return ChildAwaiter{std::move(child)}; }

// The child was created suspended, so its body first runs when Step's loop picks it up, in the
// same frame.
void Routine::ChildAwaiter::await_suspend(Handle parent) noexcept
{
    promise_type& cp = child.m_Handle.promise();
    cp.parent = parent;
    cp.task = parent.promise().task;
    cp.task->innermost = child.m_Handle;
    cp.task->handOver = true;
}

bool Coroutine::IsRunning() const { return Routines::IsRunning(*this); }

namespace Routines
{
Coroutine Start(ObjectId owner, std::string name, Routine routine)
{
    if (!routine.Valid())
        return {};
    Scheduler& s = Sched();
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->id = s.nextId++;
    t->owner = owner;
    t->hasOwner = static_cast<bool>(owner);
    t->name = std::move(name);
    t->top = routine.Release();
    // Must precede Step, because await_transform writes the wait through this pointer.
    t->top.promise().task = t;
    t->innermost = t->top;
    s.byId[t->id] = t;
    s.tasks.push_back(std::move(task));
    Coroutine handle{t->id};
    Step(t);
    return handle;
}

bool IsRunning(Coroutine handle)
{
    auto& m = Sched().byId;
    auto it = m.find(handle.id);
    return it != m.end() && !it->second->done && !it->second->stopRequested;
}

namespace
{
void StopTask(RoutineTask* t)
{
    if (t->done)
        return;
    if (t->running)
    {
        // Stopped from inside itself: it ends at its next suspension.
        t->stopRequested = true;
        return;
    }
    // Marking it done keeps Resume from stepping it; if some routine is being resumed, the frame
    // waits for a later Compact.
    t->done = true;
    if (Sched().depth == 0)
        Free(t);
}
} // namespace

void Stop(Coroutine handle)
{
    auto& m = Sched().byId;
    auto it = m.find(handle.id);
    if (it != m.end())
        StopTask(it->second);
    Compact();
}

// An empty owner matches ownerless routines of that name, whereas StopAllOwnedBy ignores an empty
// owner.
void StopByName(ObjectId owner, const std::string& name)
{
    for (auto& t : Sched().tasks)
        if (t->owner == owner && t->name == name)
            StopTask(t.get());
    Compact();
}

void StopAllOwnedBy(ObjectId owner)
{
    if (!owner)
        return;
    for (auto& t : Sched().tasks)
        if (t->hasOwner && t->owner == owner)
            StopTask(t.get());
    Compact();
}

size_t RunningCount()
{
    size_t n = 0;
    for (auto& t : Sched().tasks)
        if (!t->done && !t->stopRequested)
            ++n;
    return n;
}

void Resume(Phase phase)
{
    Scheduler& s = Sched();
    if (phase == Phase::FixedUpdate)
        ++s.stepCounter;
    // Routines started while resuming are appended and already ran to their first wait.
    size_t count = s.tasks.size();
    // Held above zero for the whole loop, so a Stop made by a routine cannot reorder or shrink the
    // list under the index.
    ++s.depth;
    for (size_t i = 0; i < count; ++i)
    {
        RoutineTask* t = s.tasks[i].get();
        if (t->done || t->stopRequested || t->running)
            continue;
        // A routine whose owner was freed ends here without running again.
        if (t->hasOwner && !Object::Resolve(t->owner))
        {
            t->done = true;
            continue;
        }
        if (Ready(t, phase))
            Step(t);
    }
    --s.depth;
    Compact();
}

void StopAll()
{
    Scheduler& s = Sched();
    for (auto& t : s.tasks)
        t->done = true;
    // Setting depth aside lets Compact free the tasks at once instead of deferring.
    int depth = s.depth;
    s.depth = 0;
    Compact();
    s.depth = depth;
}
} // namespace Routines
} // namespace sky
