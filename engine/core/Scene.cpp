/*
 * Carries a scene load as one pending request through build, swap and wake-up. LoadScene and
 * LoadSceneAsync record the request; Update creates the new Scene, has the installed builder fill
 * it, and puts it in place of the active one. LoadSceneNow takes the same path within one call.
 * The state sits in one function-local object, and a new request discards the one before it, so at
 * most one load is under way. A failed build leaves the active scene as it was.
 */
#include "engine/core/Scene.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sky
{
std::vector<GameObject*> Scene::GetRootGameObjects() const { return m_Roots; }

namespace
{
// One requested load. The scene and build stay null until the first Update that finds a builder.
struct Pending
{
    std::string name;
    std::shared_ptr<AsyncOperation> op; // null for a plain LoadScene
    std::unique_ptr<Scene> scene;
    // Declared after scene so that it is destroyed first: the builder was handed a raw pointer to
    // that scene.
    std::unique_ptr<SceneBuild> build;
    bool built = false;
};

struct State
{
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    SceneBuilder builder;
    std::optional<Pending> pending;
    std::string lastError;
    std::vector<std::function<void(const std::string&)>> listeners;
};
State& S()
{
    static State s;
    return s;
}

void DropPending()
{
    State& s = S();
    if (!s.pending)
        return;
    // Unload while the Scene still exists; the reset below frees it. It is null if no Update has
    // started the build yet.
    if (s.pending->scene)
        World::UnloadScene(s.pending->scene.get());
    s.pending.reset();
}

} // namespace

Scene* SceneManager::GetActiveScene() { return S().active.get(); }
Scene* SceneManager::PersistentScene() { return S().persistent.get(); }
void SceneManager::SetBuilder(SceneBuilder builder) { S().builder = std::move(builder); }
bool SceneManager::HasBuilder() { return static_cast<bool>(S().builder); }
const std::string& SceneManager::LastError() { return S().lastError; }
void SceneManager::AddLoadedListener(std::function<void(const std::string&)> fn)
{
    S().listeners.push_back(std::move(fn));
}

void SceneManager::LoadScene(const std::string& name)
{
    DropPending();
    S().pending = Pending{name, nullptr, nullptr, nullptr};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    DropPending();
    auto op = std::make_shared<AsyncOperation>();
    S().pending = Pending{name, op, nullptr, nullptr};
    return op;
}

Status SceneManager::LoadSceneNow(const std::string& name)
{
    // Cleared first so that an error found after Update belongs to this load. Update itself does
    // not clear it on success.
    S().lastError.clear();
    LoadScene(name);
    Update();
    if (!S().lastError.empty())
        return Fail(S().lastError);
    return {};
}

void SceneManager::Update()
{
    State& s = S();
    if (!s.pending)
        return;
    Pending& p = *s.pending;
    if (!p.build)
    {
        if (!s.builder)
        {
            // The message is a copy, because DropPending destroys the Pending that p refers to.
            std::string err = "cannot load scene '" + p.name + "': no scene builder is installed";
            if (p.op)
                p.op->m_Error = err, p.op->m_Done = true;
            s.lastError = err;
            Debug::LogError(err);
            DropPending();
            return;
        }
        p.scene = std::make_unique<Scene>(p.name);
        p.build = s.builder(p.name, p.scene.get());
    }
    if (!p.built)
    {
        // A plain load builds in one go; an asynchronous one a piece per frame.
        for (;;)
        {
            // A builder that returned null counts as a failed step and gets the generic message
            // below.
            float progress = p.build ? p.build->Step() : -1.0f;
            if (progress < 0.0f)
            {
                std::string err = p.build ? p.build->Error() : "cannot load scene '" + p.name + "'";
                if (p.op)
                    p.op->m_Error = err, p.op->m_Done = true;
                s.lastError = err;
                Debug::LogError(err);
                DropPending();
                return;
            }
            // Building fills the first 0.9 of the progress: a step of 0.5 shows as 0.45, a
            // finished build as 0.9.
            if (p.op)
                p.op->m_Progress = 0.9f * std::min(progress, 1.0f);
            if (progress >= 1.0f)
            {
                // Remembered across frames, so a held-back scene is not stepped again.
                p.built = true;
                break;
            }
            if (p.op)
                return;
        }
    }
    if (p.op && !p.op->allowSceneActivation)
    {
        p.op->m_Progress = 0.9f;
        return;
    }
    // Swap scenes: the old one's objects go first, then the new ones wake.
    std::unique_ptr<Scene> old = std::move(s.active);
    // The new scene is already the active one while the old one's objects are unloaded.
    s.active = std::move(p.scene);
    World::UnloadScene(old.get());
    std::vector<GameObject*> roots = p.build->Roots();
    std::shared_ptr<AsyncOperation> op = p.op;
    std::string name = p.name;
    // Cleared before Awaken, so a load requested by waking objects is kept for the next Update.
    // What is still needed was copied out above.
    s.pending.reset();
    World::Awaken(roots);
    if (op)
        op->m_Progress = 1.0f, op->m_Done = true;
    // Iterate over a copy: a listener may add another, which could reallocate the original vector.
    auto listeners = s.listeners;
    for (auto& fn : listeners)
        fn(name);
}

std::vector<GameObject*> SceneManager::WaitingRoots()
{
    const State& s = S();
    if (!s.pending || !s.pending->built || !s.pending->op || s.pending->op->allowSceneActivation || !s.pending->build)
        return {};
    return s.pending->build->Roots();
}

void SceneManager::Reset()
{
    State& s = S();
    DropPending();
    // The persistent Scene object is kept and only unloaded, while the active one is replaced, so
    // earlier pointers to the active scene end here. Builder and listeners stay.
    World::UnloadScene(s.active.get());
    World::UnloadScene(s.persistent.get());
    s.active = std::make_unique<Scene>("Untitled");
    s.lastError.clear();
}
} // namespace sky
