#pragma once
// Scenes: named sets of root objects. There is one active scene and one hidden scene for
// objects that survive scene loads (DontDestroyOnLoad). Loading a scene replaces the active
// one: its objects are destroyed and the new scene's objects are built from content by the
// scene builder that engine/content installs. LoadScene takes effect at the end of the
// frame; LoadSceneAsync builds over several frames and can hold activation back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace sky
{
class GameObject;

class Scene
{
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}
    const std::string& name() const { return m_Name; }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool isLoaded() const { return m_Loaded; }

private:
    friend class SceneManager;
    friend class World;
    friend class Transform;
    friend class GameObject;
    std::string m_Name;
    bool m_Loaded = true;
    std::vector<GameObject*> m_Roots; // sibling order of the root objects
};

// Builds one scene, a piece per call, so that loading can be spread over frames.
class SceneBuild
{
public:
    virtual ~SceneBuild() = default;
    // Builds some more (dormant objects, see World::CreateDormant) and returns the progress 0..1.
    // Returns a negative value on failure (then Error() says what was wrong).
    virtual float Step() = 0;
    virtual const std::string& Error() const = 0;
    // The roots built, to be woken when the scene is activated.
    virtual std::vector<GameObject*> Roots() const = 0;
};
using SceneBuilder = std::function<std::unique_ptr<SceneBuild>(const std::string& name, Scene* into)>;

class AsyncOperation
{
public:
    // 0..0.9 while building; holds at 0.9 while activation is held back; 1 when done.
    float progress() const { return m_Progress; }
    bool isDone() const { return m_Done; }
    bool failed() const { return !m_Error.empty(); }
    const std::string& error() const { return m_Error; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float m_Progress = 0;
    bool m_Done = false;
    std::string m_Error;
};

class SceneManager
{
public:
    static Scene* GetActiveScene();
    // The scene of objects that survive loads.
    static Scene* PersistentScene();
    static void SetBuilder(SceneBuilder builder);
    static bool HasBuilder();
    // Replaces the active scene at the end of this frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static void ReloadActiveScene() { LoadScene(GetActiveScene()->name()); }
    // Builds and activates at once (start-up, tests); fails with the load's error.
    static Status LoadSceneNow(const std::string& name);
    // Called by the frame loop once per frame, after destruction.
    static void Update();
    // The roots of a scene built in the background and held back from activation (dormant),
    // else none: what is about to appear, for work that can be done before it does.
    static std::vector<GameObject*> WaitingRoots();
    // Error of the last failed load (empty if none).
    static const std::string& LastError();
    // Raised after a scene was activated, with its name.
    static void AddLoadedListener(std::function<void(const std::string&)> fn);
    // Tests: drop every scene and go back to an empty active scene named "Untitled".
    static void Reset();
};
} // namespace sky
