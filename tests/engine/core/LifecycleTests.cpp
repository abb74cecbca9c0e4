/*
 * Pins down when behaviours receive their calls and when objects really go away. Recorder
 * components write each call into a shared journal as "name.call"; a test acts, runs some frames,
 * and compares what Take returns. Take also empties the journal, so calling it before the part
 * under test drops the set-up calls. Destroy and LoadScene only take effect at the end of a frame,
 * which is why handles are checked on both sides of Frames.
 */
#include "TestWorld.h"

using namespace sky;
using namespace sky::test;
using V = std::vector<std::string>;

namespace
{
class LifecycleTest : public WorldTest
{
};

// Keeps only the calls that are not per-frame, to compare orders compactly.
V Events(const V& j)
{
    // The search for "Update" also catches FixedUpdate and LateUpdate, whose number depends on the
    // frames run.
    V out;
    for (const std::string& s : j)
        if (s.find("Update") == std::string::npos)
            out.push_back(s);
    return out;
}
struct Killer : Behaviour
{
    SKY_COMPONENT(Killer)
    Ref<GameObject> victim;
    void Update() override
    {
        // The handle turns false once the victim is gone, so later frames do nothing.
        if (victim)
        {
            Destroy(victim.Get());
            // Still usable for the rest of the frame.
            EXPECT_TRUE(victim.IsValid());
            EXPECT_TRUE(victim->IsDestroying());
        }
    }
};
} // namespace

TEST_F(LifecycleTest, OrderOfCallsForEachWayOfAttaching)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*act)();
        V expected;
    } cases[] = {
        {"attach to an active object",
         [] { GameObject::Create("A")->AddComponent<Recorder>(); },
         {"A.Awake", "A.OnEnable", "A.Start"}},
        {"attach to an inactive object",
         [] {
             GameObject* a = GameObject::Create("A");
             // Awake does not wait for the object to be active, but OnEnable and Start do.
             a->SetActive(false);
             a->AddComponent<Recorder>();
         },
         {"A.Awake"}},
        {"activate a parent of an inactive child's behaviour",
         [] {
             GameObject* p = GameObject::Create("P");
             GameObject* c = GameObject::Create("C");
             c->transform()->SetParent(p->transform());
             p->SetActive(false);
             c->AddComponent<Recorder>();
             p->SetActive(true);
         },
         {"C.Awake", "C.OnEnable", "C.Start"}},
        {"a disabled behaviour does not start until enabled",
         [] {
             GameObject* a = GameObject::Create("A");
             auto* r = a->AddComponent<Recorder>();
             // Comes before the first frame, so Start, which waits for a frame, never runs, while
             // Awake and OnEnable have already happened.
             r->SetEnabled(false);
         },
         {"A.Awake", "A.OnEnable", "A.OnDisable"}},
    };
    for (const Case& c : cases)
    {
        // The world goes first: removing the last case's objects can add OnDisable and OnDestroy
        // to the journal, which the next line then drops.
        World::Clear();
        Journal().clear();
        c.act();
        // Two frames, so that a Start running in each frame would show up twice.
        Frames(2);
        EXPECT_EQ(Events(Take()), c.expected) << c.name;
    }
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateAndDeactivationCascades)
{
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(p->transform());
    auto* r = c->AddComponent<Recorder>();
    // Drops Awake and OnEnable, which ran inside AddComponent.
    Take();
    Frames(1, 1.0f / 100.0f); // shorter than a physics step: no FixedUpdate
    EXPECT_EQ(Take(), (V{"C.Start", "C.Update", "C.LateUpdate"}));
    p->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    // Adds nothing to the journal: a behaviour under an inactive parent gets no updates, although
    // its own object is still marked active.
    Frames(3);
    p->SetActive(true);
    Frames(1, 1.0f / 100.0f);
    EXPECT_EQ(Take(), (V{"C.OnDisable", "C.OnEnable", "C.Update", "C.LateUpdate"}));
    // One update before the pause and one after it. The journal above also shows that enabling
    // again does not repeat Start.
    EXPECT_EQ(r->updates, 2);
}

TEST_F(LifecycleTest, DestroyDuringAFrameTakesEffectAtItsEnd)
{
    GameObject* v = GameObject::Create("V");
    GameObject* child = GameObject::Create("VC");
    child->transform()->SetParent(v->transform());
    Ref<Recorder> rec = child->AddComponent<Recorder>();
    Ref<GameObject> vref = v, cref = child;
    auto* k = GameObject::Create("K")->AddComponent<Killer>();
    // Only the parent is named as the victim; the child and its Recorder have to go with it.
    k->victim = v;
    Frames(1);
    EXPECT_FALSE(vref.IsValid());
    EXPECT_FALSE(cref.IsValid());
    EXPECT_FALSE(rec.IsValid());
    EXPECT_EQ(rec.Get(), nullptr);
    V j = Events(Take());
    // Guards the index below, since size() - 2 would wrap around on a shorter list.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[j.size() - 2], "VC.OnDisable");
    EXPECT_EQ(j.back(), "VC.OnDestroy");
    EXPECT_EQ(GameObject::Find("V"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestructionAndHandleReuse)
{
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ra = a;
    // The delay is in seconds of frame time. At 60 frames a second, 20 frames reach 0.33 s and 40
    // reach 0.67 s, on either side of 0.5.
    Destroy(a, 0.5f);
    Frames(20); // 0.33 s
    EXPECT_TRUE(ra.IsValid());
    Frames(20);
    EXPECT_FALSE(ra.IsValid());
    // A new object in the freed slot is not reachable through the old handle.
    GameObject* b = GameObject::Create("B");
    EXPECT_FALSE(ra.IsValid());
    EXPECT_TRUE(Ref<GameObject>(b).IsValid());
}

TEST_F(LifecycleTest, LookupsByTypeTagNameAndHierarchy)
{
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* leaf = GameObject::Create("Leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    leaf->SetTag("Water");
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The search upwards begins at the object itself, so the leaf's own Transform is found before
    // its parent's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
    EXPECT_EQ(r->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(GameObject::FindWithTag("Water"), leaf);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(FindObjectOfType<Recorder>(), r);
    // Turning off the middle object hides the leaf from name and type searches although the leaf
    // itself is unchanged. Passing true to a type search includes it again.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
}

TEST_F(LifecycleTest, RemovingAComponentAtRunTime)
{
    GameObject* a = GameObject::Create("A");
    Ref<Recorder> r = a->AddComponent<Recorder>();
    Frames(1);
    // Empties the journal, so the comparison at the end sees only the calls made by the removal.
    Take();
    Destroy(r.Get());
    Frames(1);
    EXPECT_FALSE(r.IsValid());
    // Only the component is destroyed; its object stays and can still be asked.
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    V j = Events(Take());
    EXPECT_EQ(j, (V{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectsSurviveSceneLoadsOnlyWhenMarked)
{
    SceneManager::SetBuilder(nullptr);
    // The smallest build that can succeed: it reports itself complete at the first step, has no
    // error text and brings no objects. Whatever is left after the load therefore comes from the
    // old scene.
    struct EmptyBuild : SceneBuild
    {
        std::string err;
        float Step() override { return 1.0f; }
        const std::string& Error() const override { return err; }
        std::vector<GameObject*> Roots() const override { return {}; }
    };
    SceneManager::SetBuilder([](const std::string&, Scene*) { return std::make_unique<EmptyBuild>(); });
    Ref<GameObject> keep = GameObject::Create("Keep");
    Ref<GameObject> lose = GameObject::Create("Lose");
    DontDestroyOnLoad(keep.Get());
    SceneManager::LoadScene("Next");
    EXPECT_TRUE(lose.IsValid()); // takes effect at the end of the frame
    Frames(1);
    EXPECT_TRUE(keep.IsValid());
    EXPECT_FALSE(lose.IsValid());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
    // The builder is global, so without this later scene loads would still be given empty scenes.
    SceneManager::SetBuilder(nullptr);
}
