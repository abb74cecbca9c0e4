/*
 * Checks that JSON files turn into live objects, and that a wrong file gives one clear error and
 * leaves no objects. A test writes its files into a temporary content folder, runs a load, a copy
 * or a check, and then looks at the resulting world, mostly through Mover, whose fields range from
 * plain numbers to references and nested lists. The content root and the scene builder are global:
 * the fixture sets them up before a test and resets them after it, so files have to be written
 * between set-up and the load that reads them.
 */
#include <filesystem>
#include <fstream>

#include "TestWorld.h"
#include "engine/content/Content.h"

using namespace sky;
using namespace sky::test;
namespace fs = std::filesystem;

namespace sky
{
enum class Mood
{
    Calm,
    Angry
};
// The texts stand in the order of the enumerators, so "Angry" in a file reads as Mood::Angry. The
// same list appears in the error for a wrong value: "'Sad' is not one of Calm, Angry".
SKY_ENUM_NAMES(Mood, "Calm", "Angry")

struct Waypoint
{
    // Waypoint is no Behaviour; its own Visit is what lets a list of them be read field by field.
    // Errors inside it carry the index and the field, as in "route[0].at".
    Vector3 at;
    float wait = 0;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, at);
        SKY_FIELD(v, wait);
    }
};

// Holds one field of each kind the tests need. The member names double as the JSON keys, so
// renaming a member breaks the JSON texts and the expected messages below.
class Mover : public Behaviour
{
public:
    SKY_COMPONENT(Mover)
    float speed = 1;
    Color tint = Color::White();
    Mood mood = Mood::Calm;
    Ref<GameObject> target;
    Ref<Mover> buddy;
    std::vector<Waypoint> route;
    std::vector<std::string> names;
    int count = 0;
    PrefabRef spawn;
    // Records what Awake saw: 4.5 gives 45, and -1 means that Awake has not run. Visit leaves it
    // out, so neither a file nor a copy can fill it in and only Awake changes it.
    int awakeSawSpeedTimes10 = -1;
    void Awake() override { awakeSawSpeedTimes10 = static_cast<int>(speed * 10); }
    // One listing serves loading, copying and checking. A key in a file that is not listed here is
    // refused, which is how "sped" becomes an unknown field.
    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, speed);
        SKY_FIELD(v, tint);
        SKY_FIELD(v, mood);
        SKY_FIELD(v, target);
        SKY_FIELD(v, buddy);
        SKY_FIELD(v, route);
        SKY_FIELD(v, names);
        // Both limits belong to the check: the outofrange case writes 1000000 and expects the
        // message to quote "0 to 100".
        SKY_FIELD_RANGE(v, count, 0, 100);
        // Names a template by its path instead of holding an object. ValidateReachable follows
        // this field into the file it names.
        SKY_FIELD(v, spawn);
    }
};
} // namespace sky

namespace
{
class ContentTest : public WorldTest
{
protected:
    fs::path dir;
    void SetUp() override
    {
        WorldTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders. An earlier run may have had the same id, so leftovers are removed before the
        // folders are made.
        dir = fs::temp_directory_path() / ("skyward-content-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // Write opens files but creates no folders, so each subfolder a test writes into has to
        // exist by now.
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "resources" / "StaticPlanes");
        // The JSON refers to the behaviour by the text "Mover", so the type has to be known before
        // a scene is loaded.
        ComponentTypes::Register<Mover>();
        Content::SetRoot(dir.string());
        ASSERT_TRUE(Content::Install().IsOk());
    }
    // The builder and the root outlive the fixture, so they are reset here for whichever test runs
    // next. The folder is deleted last, after the root has moved away from it and the world is
    // torn down.
    void TearDown() override
    {
        SceneManager::SetBuilder(nullptr);
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        WorldTest::TearDown();
        fs::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line can load it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::vector<std::string> errors;
    // Loads at once, without waiting for a frame. An empty string means that the load succeeded.
    std::string LoadError(const std::string& scene) { return SceneManager::LoadSceneNow(scene).Error(); }
};
} // namespace

TEST_F(ContentTest, SceneWithReferencesTemplatesAndOverrides)
{
    // "./Tip" starts from the object that holds the component, so it still finds the right child
    // after the scene renames the root from Wing to Left.
    Write("wing.json", R"({"object": {"name": "Wing", "components": [{"type": "Mover", "speed": 2, "target": "./Tip"}],
                          "children": [{"name": "Tip", "tag": "Tip"}]}})");
    // Plane's buddy names Left, which comes later in the list, so references can only be resolved
    // once the objects exist. The path names an object, while the field wants the Mover on it.
    Write("scenes/demo.json", R"({"objects": [
        {"name": "Plane", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Mover", "speed": 4.5, "tint": "#FF000080", "mood": "Angry",
                         "target": "Plane/Body", "buddy": "Left",
                         "route": [{"at": [1, 0, 0], "wait": 2}, {"at": [0, 0, 5]}], "names": ["a", "b"]}],
         "children": [{"name": "Body", "layer": "Water"}]},
        {"template": "wing", "name": "Left", "position": [-5, 0, 0],
         "overrides": [{"path": ".", "type": "Mover", "speed": 7}]}
    ]})");
    ASSERT_EQ(LoadError("demo"), "");
    GameObject* plane = GameObject::Find("Plane");
    ASSERT_NE(plane, nullptr);
    auto* m = plane->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 4.5f);
    EXPECT_EQ(m->awakeSawSpeedTimes10, 45); // fields are set before Awake
    // The digits are red, green, blue and alpha in that order: FF 00 00 80 is full red at about
    // half opacity.
    EXPECT_EQ(m->tint.ToRGBA32(), 0xFF000080u);
    EXPECT_EQ(m->mood, Mood::Angry);
    EXPECT_EQ(m->target.Get(), GameObject::Find("Plane/Body"));
    EXPECT_EQ(GameObject::Find("Plane/Body")->layer(), Layers::kWater);
    // Stops the test on a wrong size, because the next lines index into the list.
    ASSERT_EQ(m->route.size(), 2u);
    EXPECT_FLOAT_EQ(m->route[0].wait, 2.0f);
    EXPECT_EQ(m->route[1].at, Vector3(0, 0, 5));
    EXPECT_EQ(m->names, (std::vector<std::string>{"a", "b"}));
    // A turn of 90 degrees about y swings forward onto +x. The comparison allows for rounding in
    // the rotation.
    EXPECT_NEAR(plane->transform()->forward().x, 1.0f, 1e-4f);
    GameObject* left = GameObject::Find("Left");
    ASSERT_NE(left, nullptr);
    auto* lm = left->GetComponent<Mover>();
    EXPECT_EQ(m->buddy.Get(), lm);
    EXPECT_FLOAT_EQ(lm->speed, 7.0f);                          // override over the template's 2
    EXPECT_EQ(lm->target.Get(), GameObject::Find("Left/Tip")); // template-relative path
    EXPECT_EQ(left->transform()->position(), Vector3(-5, 0, 0));
}

// Runs a table of broken scenes through the same checks: the message has the expected part and
// names the scene file, exactly one error line is logged, and the world holds as many objects as
// before.
TEST_F(ContentTest, BadFilesFailWithOneClearMessageAndLeaveNothing)
{
    struct Case
    {
        // Serves as the scene's file name as well as the label in failure output, so it has to be
        // unique and must not contain a slash.
        const char* name;
        // Null stands for the deeply nested scene, which is put together in code further down.
        const char* text;
        const char* expected; // a part of the message
    } cases[] = {
        {"malformed", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "scenes/malformed.json:2:"},
        {"notype", R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})",
         "objects[0] \"A\".components[0]: a component needs \"type\""},
        {"unknowntype", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "unknown behaviour type 'Nope'"},
        {"badref", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "target": "B/C"}]}]})",
         "(Mover).target: no object at path 'B/C'"},
        {"badrefwithchildren",
         R"({"objects": [{"name": "A", "children": [{"name": "K", "children": [{"name": "G"}]}],
                          "components": [{"type": "Mover", "target": "./Nope"}]}]})",
         "(Mover).target: no object at path './Nope'"},
        {"wrongtype", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": "fast"}]}]})",
         "(Mover).speed: expected a number, got a string"},
        {"unknownfield", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "sped": 1}]}]})",
         "unknown field 'sped'"},
        {"badenum", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "mood": "Sad"}]}]})",
         "'Sad' is not one of Calm, Angry"},
        {"badnested", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "route": [{"at": [1, 2]}]}]}]})",
         "route[0].at: expected a list of 3 numbers"},
        {"missingtemplate", R"({"objects": [{"template": "nowhere"}]})", "nowhere.json: cannot open"},
        {"hugenumber", "{\"objects\": [\n{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
         "scenes/hugenumber.json:2:28: malformed JSON: number out of range: 1e400"},
        {"floatoverflow", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": 1e39}]}]})",
         "(Mover).speed: number out of range"},
        {"outofrange", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "count": 1000000}]}]})",
         "(Mover).count: 1000000 is out of range (0 to 100)"},
        {"templatenotatext", R"({"objects": [{"template": "namednumber"}]})",
         "namednumber.json: object.name: expected text, got a number"},
        {"absolutetemplate", R"({"objects": [{"template": "/etc/passwd"}]})", "not a path inside the content folder"},
        {"climbingtemplate", R"({"objects": [{"template": "../../etc/passwd"}]})",
         "not a path inside the content folder"},
        {"nultemplate", "{\"objects\": [{\"template\": \"wing\\u0000/../../etc/passwd\"}]}",
         "cannot hold control characters"},
        {"devicetemplate", R"({"objects": [{"template": "zero"}]})", "zero.json: cannot open the file"},
        {"climbingfield", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "spawn": "../secret"}]}]})",
         "(Mover).spawn: '../secret' is not a path inside the content folder"},
        {"deep", nullptr, "objects nest deeper than 64 levels"},
        {"fanout", R"({"objects": [{"template": "fan6"}]})", "builds more than 50000 objects"},
    };
    // The templates that the cases refer to are written before the loop, so those cases fail for
    // the reason they are about and not because a file is missing.
    Write("namednumber.json", R"({"object": {"name": 5}})");
    // A device behind a content name reads forever: it is no content file.
    fs::create_symlink("/dev/zero", dir / "zero.json");
    // Ten of the one before, seven deep: ten million objects unless something stops it.
    Write("fan0.json", R"({"object": {"name": "Leaf"}})");
    // Each file includes the one before it ten times and adds one object of its own: fan1 makes 11
    // objects, fan2 makes 111 and fan6 would make 1111111, far over the limit of 50000.
    for (int i = 1; i <= 6; ++i)
    {
        std::string kids;
        for (int k = 0; k < 10; ++k)
            kids += std::string(k ? ", " : "") + "{\"template\": \"fan" + std::to_string(i - 1) + "\"}";
        Write("fan" + std::to_string(i) + ".json", "{\"object\": {\"name\": \"F\", \"children\": [" + kids + "]}}");
    }
    std::string deep = "{\"name\": \"A\"}";
    // Each pass wraps the text in one more parent, so the innermost object ends up 10001 levels
    // deep against a limit of 64.
    for (int i = 0; i < 10000; ++i)
        deep = "{\"name\": \"A\", \"children\": [" + deep + "]}";
    int lines = 0;
    // Counts error lines only; lines of other levels add 0. The sink holds a reference to a local
    // variable, so it has to be removed before the test returns.
    int sink = Log::AddSink([&](LogLevel l, std::string_view) { lines += l == LogLevel::Error; });
    for (const Case& c : cases)
    {
        Write(std::string("scenes/") + c.name + ".json",
              c.text ? std::string(c.text) : "{\"objects\": [" + deep + "]}");
        // Taken anew for each case, so the comparison shows what this one load left behind.
        size_t before = World::AllObjects().size();
        lines = 0;
        std::string err = LoadError(c.name);
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.name << ": " << err;
        // Holds for errors inside a template too: the message still says which scene led there.
        EXPECT_NE(err.find(std::string("scenes/") + c.name + ".json"), std::string::npos) << err;
        EXPECT_EQ(lines, 1) << c.name;
        EXPECT_EQ(World::AllObjects().size(), before) << c.name;
        // Many of the cases name their object A, so finding it would mean that a half-built scene
        // had stayed.
        EXPECT_EQ(GameObject::Find("A"), nullptr) << c.name;
    }
    Log::RemoveSink(sink);
}

// A copy is made from the live object, including a behaviour that no file ever described.
// References to objects inside the copied tree move to their copies, and those to objects outside
// stay as they are.
TEST_F(ContentTest, CopiesKeepRuntimeBehavioursAndRemapInnerReferences)
{
    GameObject* outside = GameObject::Create("Outside");
    GameObject* a = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(a->transform());
    // Awake runs here, while speed is still 1, so the original records 10.
    auto* m = a->AddComponent<Mover>(); // added at run time
    m->speed = 9;
    m->target = child;
    m->buddy = outside->AddComponent<Mover>();
    m->route = {{{1, 2, 3}, 4}};
    // Makes the child differ from a fresh object, to show that its own active flag is copied.
    child->SetActive(false);
    GameObject* copy = Instantiate(a, Vector3(10, 0, 0), Quaternion::Identity());
    ASSERT_NE(copy, nullptr);
    auto* cm = copy->GetComponent<Mover>();
    ASSERT_NE(cm, nullptr);
    EXPECT_NE(cm, m);
    EXPECT_FLOAT_EQ(cm->speed, 9.0f);
    // The original holds 10, so 90 can only come from the copy's own Awake, run after speed 9 had
    // been copied in.
    EXPECT_EQ(cm->awakeSawSpeedTimes10, 90);
    EXPECT_EQ(cm->route.size(), 1u);
    ASSERT_TRUE(cm->target.IsValid());
    EXPECT_NE(cm->target.Get(), child); // the copy's own child
    EXPECT_EQ(cm->target->transform()->parent(), copy->transform());
    EXPECT_FALSE(cm->target->activeSelf());
    EXPECT_EQ(cm->buddy.Get(), m->buddy.Get()); // outside the tree: unchanged
    EXPECT_EQ(copy->transform()->position(), Vector3(10, 0, 0));
    // The handle is taken while the copy is alive, since the raw pointer cannot be asked
    // afterwards whether the object still exists.
    Ref<GameObject> ref = copy;
    Destroy(copy);
    // Destroy takes effect at the end of a frame, so one has to pass before the handle goes dead.
    Frames(1);
    EXPECT_FALSE(ref.IsValid());
    EXPECT_TRUE(Ref<Mover>(m).IsValid());
}

TEST_F(ContentTest, ResourcesAndAsyncLoadWithActivationHeldBack)
{
    Write("resources/StaticPlanes/ZI80.json", R"({"object": {"name": "ZI80", "components": [{"type": "Mover"}]}})");
    // A resource that does not exist gives null. Paths start at the resources folder and leave out
    // ".json".
    EXPECT_EQ(Resources::Load("StaticPlanes/Nope"), nullptr);
    auto prefab = Resources::Load("StaticPlanes/ZI80");
    ASSERT_NE(prefab, nullptr);
    GameObject* p1 = Instantiate(*prefab);
    GameObject* p2 = Instantiate(*prefab);
    ASSERT_TRUE(p1 && p2);
    // One loaded prefab can be built from repeatedly, and each call gives a separate object.
    EXPECT_NE(p1, p2);

    std::string objs;
    for (int i = 0; i < 30; ++i)
        objs += std::string(i ? "," : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
    Write("scenes/big.json", "{\"objects\": [" + objs + "]}");
    auto op = SceneManager::LoadSceneAsync("big");
    // Lets the scene build in the background while the current one stays in place until the flag
    // is set again.
    op->allowSceneActivation = false;
    // Starts below any real progress, so the first comparison passes even at 0.
    float last = -1;
    for (int i = 0; i < 20; ++i)
    {
        Frames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    // While activation is held back, progress stops at 0.9 and the operation does not count as
    // done, however many frames pass.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("O3"), nullptr); // built but not yet there
    EXPECT_NE(GameObject::Find("ZI80"), nullptr);
    op->allowSceneActivation = true;
    // The swap needs one frame after the flag is set: the new objects appear and the old scene's
    // objects go together.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("O3"), nullptr);
    EXPECT_EQ(GameObject::Find("ZI80"), nullptr); // the old scene went
    SceneManager::ReloadActiveScene();
    Frames(1);
    // O29 is the last of the 30 objects, so finding it shows that the reload built the list to its
    // end.
    EXPECT_NE(GameObject::Find("O29"), nullptr);
}

// An error in a template's own fields names the template's file; one in the including file's
// overrides names that file.
TEST_F(ContentTest, AnErrorNamesTheFileItIsIn)
{
    Write("rig.json", R"({"object": {"name": "Rig", "components": [{"type": "Mover", "sped": 1}]}})");
    Write("scenes/withrig.json", R"({"objects": [{"template": "rig"}]})");
    std::string err = LoadError("withrig");
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with the template's file.
    EXPECT_EQ(err.rfind("rig.json: object \"Rig\".components[0] (Mover): unknown field 'sped'", 0), 0u) << err;

    Write("goodrig.json", R"({"object": {"name": "Rig", "components": [{"type": "Mover"}]}})");
    Write("scenes/overridden.json",
          R"({"objects": [{"template": "goodrig", "overrides": [{"path": ".", "type": "Mover", "sped": 2}]}]})");
    err = LoadError("overridden");
    // The scene gives the entry no name of its own, so the message uses "Rig" from the template.
    EXPECT_EQ(err.rfind("scenes/overridden.json: objects[0] \"Rig\".overrides[0] (Mover): unknown field 'sped'", 0), 0u)
        << err;
}

// Everything a scene can build later is checked with it: a template named only by a field
// (a marker, a rig) fails the check with the place that names it, or with its own error.
TEST_F(ContentTest, TheReachableCheckFollowsTemplateFields)
{
    // The fault sits two steps away: the scene names marker, marker names inner, and only inner
    // has the wrong speed.
    Write("marker.json", R"({"object": {"name": "Marker", "components": [{"type": "Mover", "spawn": "inner"}]}})");
    Write("inner.json", R"({"object": {"name": "Inner", "components": [{"type": "Mover", "speed": "fast"}]}})");
    Write("scenes/start.json", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "spawn": "marker"}]}]})");
    size_t before = World::AllObjects().size();
    // Validate builds just the scene. The spawn field is only a name at that point, so the broken
    // template behind it is not noticed.
    EXPECT_TRUE(Content::Validate("scenes/start.json")) << "the scene alone builds";
    EXPECT_EQ(Content::ValidateReachable({"start"}, {}).Error(),
              "inner.json: object \"Inner\".components[0] (Mover).speed: expected a number, got a string");
    EXPECT_EQ(World::AllObjects().size(), before) << "nothing stays built";

    // A template that cannot be opened has no place of its own to report, so the message begins
    // with the field that names it.
    Write("scenes/typo.json", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "spawn": "markr"}]}]})");
    std::string err = Content::ValidateReachable({"typo"}, {}).Error();
    EXPECT_EQ(err.rfind("scenes/typo.json: objects[0] \"A\".components[0] (Mover).spawn: markr.json: cannot open", 0),
              0u)
        << err;

    Write("good.json", R"({"object": {"name": "Good", "components": [{"type": "Mover"}]}})");
    Write("scenes/fine.json", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "spawn": "good"}]}]})");
    EXPECT_TRUE(Content::ValidateReachable({"fine"}, {}));
    // The scene fine passes by itself, as the line above shows, so this error can only come from
    // following marker on to inner.
    EXPECT_EQ(Content::ValidateReachable({"fine"}, {"marker"}).Error().rfind("inner.json: ", 0), 0u)
        << "templates the caller names are followed too";
}
