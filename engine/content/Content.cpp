/*
 * Turns JSON files under the content root into game objects, and also checks, lists and hashes
 * those files. ReadJson parses the text, templates go into a process-wide cache, and Builder works
 * in two passes: Build creates dormant objects and notes the JSON of their components, then
 * ApplyFields reads the fields once the objects exist. A scene runs these passes in slices through
 * Step, while Instantiate runs them in one call, places the result and wakes it last. Copying a
 * live object has the same two passes, with fields carried through JSON and a map from old ids to
 * new ones. Install must run before scenes are built by name, since it registers the scene builder
 * and sets the layer names that objects refer to.
 */
#include "engine/content/Content.h"

#include "engine/core/ContentRoot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/content/detail/JsonFields.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Terrain.h"
#include "engine/core/Texts.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sky
{
using content::json;
namespace fs = std::filesystem;

// One parsed template, shared by the cache, the Prefabs made from it and the Builders using it. It
// must stay unchanged after loading: a Builder holds raw pointers into root until its fields are
// applied.
struct Prefab::Data
{
    std::string file; // relative path with .json, for messages
    json root;        // the object
    // The object's own "name", or the last part of the path when it has none.
    std::string name;
};

namespace
{

// Limits no real content comes near (the largest file is a few hundred kilobytes, the gameplay
// scene a few thousand objects), so that a broken or hostile file fails at load with a message
// instead of running out of memory or stack.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
// The root counts as 0 and the test is "greater than", so depth 64 still builds and 65 fails.
constexpr int kMaxTreeDepth = 64;     // objects inside objects, templates included
constexpr int kMaxTemplateDepth = 32; // templates inside templates
// Tested before an object is created, so a file may build exactly 50000 and fails on the next.
constexpr size_t kMaxObjects = 50000; // objects one file may build, its templates included

std::string LineColumn(const std::string& text, size_t byte)
{
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++line;
            col = 1;
        }
        else
            ++col;
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Text that came from a file, safe to put in a one-line message on a terminal.
std::string Printable(const std::string& s)
{
    // Looks at the first 200 bytes and marks a cut with "...". A newline becomes the four
    // characters \x0a, while bytes from 0x80 up pass unchanged so that UTF-8 text stays readable.
    // The loop variable is unsigned because a signed char would make those bytes negative and have
    // them escaped.
    std::string out;
    for (unsigned char c : s.substr(0, 200))
        if (c < 0x20 || c == 0x7f)
        {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        }
        else
            out += static_cast<char>(c);
    return s.size() > 200 ? out + "..." : out;
}

// Reads and parses content/<relative>. Sets error to "<file>: ..." on failure, and notFound
// when there is no such file (rather than a bad one).
bool ReadJson(const std::string& relative, json& out, std::string& error, bool* notFound = nullptr)
{
    // Checked before the path is joined to the root, so a refused path never reaches the file
    // system. The path is made printable here because it may hold anything at this point.
    if (std::string why = content::CheckContentPath(relative); !why.empty())
    {
        error = Printable(relative) + ": " + why;
        return false;
    }
    fs::path p = fs::path(ContentRoot::Get()) / relative;
    std::error_code ec;
    // A device or a pipe is no content file, whatever its name (reading /dev/zero never ends).
    if (!fs::is_regular_file(p, ec))
    {
        error = relative + ": cannot open the file (looked in " + p.string() + ")";
        if (notFound)
            *notFound = true;
        return false;
    }
    // The size is tested before reading, so an oversized file costs no memory. A size that cannot
    // be read is refused by the same branch. The shift turns the limit back into megabytes:
    // 16777216 >> 20 is 16.
    if (std::uintmax_t size = fs::file_size(p, ec); ec || size > kMaxFileBytes)
    {
        error = relative + ": the file is larger than a content file can be (" + std::to_string(kMaxFileBytes >> 20) +
                " MB)";
        return false;
    }
    // Binary mode keeps the bytes as they are on disk, so the parser's byte offsets match the text
    // that LineColumn counts through.
    std::ifstream in(p, std::ios::binary);
    if (!in)
    {
        error = relative + ": cannot open the file (looked in " + p.string() + ")";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    try
    {
        out = json::parse(text);
    }
    catch (const json::exception& e)
    {
        error = relative + ":" + Content::JsonErrorPlace(text, e);
        return false;
    }
    return true;
}

// Parsed templates by content root and path. Being a local static, the map is created at first
// use, whichever caller comes first. Failed loads are not stored, so a later request reads the
// file again.
std::map<std::string, std::shared_ptr<Prefab::Data>>& TemplateCache()
{
    static std::map<std::string, std::shared_ptr<Prefab::Data>> cache;
    return cache;
}

// Returns the cached template, or reads, checks and stores it; null means that error is set.
// notFound separates a file that does not exist from one that is bad, which lets callers blame the
// right file.
std::shared_ptr<Prefab::Data> LoadPrefabData(const std::string& relativePath, std::string& error,
                                             bool* notFound = nullptr)
{
    auto& cache = TemplateCache();
    std::string key = ContentRoot::Get() + "|" + relativePath; // tests switch content folders
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    std::string file = relativePath + ".json";
    json j;
    if (!ReadJson(file, j, error, notFound))
        return nullptr;
    if (!j.is_object() || !j.contains("object") || !j["object"].is_object())
    {
        error = file + ": a template file must be {\"object\": {...}}";
        return nullptr;
    }
    for (auto e = j.begin(); e != j.end(); ++e)
        if (e.key() != "object")
        {
            error = file + ": unknown key '" + e.key() + "' (a template file holds one \"object\")";
            return nullptr;
        }
    // Checked here because value() below throws when "name" exists but is not text.
    if (j["object"].contains("name") && !j["object"]["name"].is_string())
    {
        error = file + ": object.name: expected text, got " + content::Describe(j["object"]["name"]);
        return nullptr;
    }
    auto d = std::make_shared<Prefab::Data>();
    d->file = file;
    // Moved out after the last check on j, which spares a deep copy of the tree.
    d->root = std::move(j["object"]);
    // Without a "name", "enemies/Bat" gives "Bat".
    d->name = d->root.value("name", fs::path(relativePath).filename().string());
    cache[key] = d;
    return d;
}

// Builds dormant objects from JSON, then sets every component's fields once all objects exist.
class Builder
{
public:
    // Both names start out the same: m_File changes while a template is being built, m_TopFile
    // does not. m_File is declared first, so it is copied before the move empties the argument.
    Builder(std::string file, Scene* scene) : m_File(file), m_TopFile(std::move(file)), m_Scene(scene) {}

    // Every template path the built components name is added to `into` (for the check of
    // everything content can reach).
    using TemplateList = std::vector<std::pair<std::string, std::string>>; // path, "<file>: <place>"
    void CollectTemplates(TemplateList* into) { m_Templates = into; }

    // Holds the first failure; empty means that nothing has failed so far.
    const std::string& Error() const { return m_Error; }
    bool Failed() const { return !m_Error.empty(); }
    // Filled by the callers after Build returns, not by Build itself.
    std::vector<GameObject*> roots; // top-level objects of the file

    // Creates the object j describes, with its components and children, and returns it still
    // dormant. On failure it returns null and leaves the objects made so far in m_All, for the
    // caller to release with FreeAll. rootSet is the list of top-level objects that the components
    // written in this file get as their context. It may still be incomplete during the build,
    // because it is read later by ApplyFields.
    GameObject* Build(const json& j, Transform* parent, const std::string& place,
                      std::shared_ptr<std::vector<GameObject*>> rootSet, int depth, int treeDepth = 0)
    {
        if (Failed())
            return nullptr;
        if (!j.is_object())
            return Fail(place, "expected an object {...}, got " + content::Describe(j));
        // depth grows by one at a template inclusion and treeDepth by one at a step into
        // "children", so the two limits are independent. A template that includes itself directly
        // gets through depths 0 to 32 and fails at 33, before the recursion can exhaust the stack.
        if (depth > kMaxTemplateDepth)
            return Fail(place, "templates nest too deep (does a template include itself?)");
        if (treeDepth > kMaxTreeDepth)
            return Fail(place, "objects nest deeper than " + std::to_string(kMaxTreeDepth) + " levels");
        // m_All counts across the whole build, which catches wide fan-out that the depth limits
        // let through: ten templates that each include the next one ten times nest only ten deep
        // but multiply at each level.
        if (m_All.size() >= kMaxObjects)
        {
            // Named after the file being loaded: its templates together build too much.
            if (m_Error.empty())
                m_Error = m_TopFile + ": builds more than " + std::to_string(kMaxObjects) +
                          " objects with its templates (does a template include another many times over?)";
            return nullptr;
        }
        static const char* kKeys[] = {"name",  "tag",        "layer",    "active",   "position",  "rotation",
                                      "scale", "components", "children", "template", "overrides", "comment"};
        // A misspelt key is an error here, not something to skip, so a typing mistake shows up at
        // load.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
                return Fail(place, "unknown key '" + it.key() + "'");

        GameObject* go = nullptr;
        // The template's root object takes the place of this object: it is built first, and then
        // the keys written beside "template" are applied on top of it.
        if (j.contains("template"))
        {
            if (!j["template"].is_string())
                return Fail(place + ".template", "expected a template path, got " + content::Describe(j["template"]));
            std::string path = j["template"].get<std::string>();
            std::string err;
            bool notFound = false;
            auto data = LoadPrefabData(path, err, &notFound);
            // A missing template is the including file's fault; a broken one is its own.
            if (!data && notFound)
                return Fail(place + ".template", err);
            if (!data)
                return FailElsewhere(err + " (used by " + m_File + ": " + place + ")");
            // Pending entries point into this template's JSON. Keeping a reference holds it alive
            // until ApplyFields, even if ForgetParsedTemplates empties the cache between two steps
            // of a scene build.
            m_Keep.push_back(data);
            // The template gets a root list of its own, so its components get its root object as
            // context and not the objects of the including file.
            auto innerRoots = std::make_shared<std::vector<GameObject*>>();
            std::string savedFile = m_File;
            // While the template is built, errors and pending components must name its file. The
            // old name is put back before the result is tested, so that whatever follows names the
            // including file again.
            m_File = data->file;
            // The place restarts at "object" because it is now a position in the template's file.
            // treeDepth is passed on unchanged, since the template's root sits at this object's
            // level and not below it.
            go = Build(data->root, parent, "object", innerRoots, depth + 1, treeDepth);
            m_File = savedFile;
            if (!go)
                return nullptr;
            // Added after the components were noted, which works because they share the list
            // through a shared_ptr.
            innerRoots->push_back(go);
        }
        else
        {
            std::string name = "GameObject";
            if (j.contains("name"))
            {
                if (!j["name"].is_string())
                    return Fail(place + ".name", "expected text, got " + content::Describe(j["name"]));
                name = j["name"].get<std::string>();
            }
            go = World::CreateDormant(name, m_Scene);
            // Recorded straight after creation, so that FreeAll can reach the object if a later
            // step fails.
            m_All.push_back(go);
            // False keeps the local values as they are: positions in the file are relative to the
            // parent.
            if (parent)
                go->transform()->SetParent(parent, false);
        }
        // Names the object in messages, for example objects[2] "Bat".children[0] "Wing". It is
        // taken before ApplyObjectKeys, so an object that renames its template still shows the
        // template's name here.
        std::string here = place + " \"" + go->GetName() + "\"";
        if (!ApplyObjectKeys(j, go, here))
            return nullptr;

        if (j.contains("components"))
        {
            const json& comps = j["components"];
            if (!comps.is_array())
                return Fail(here + ".components", "expected a list, got " + content::Describe(comps));
            // With a template, an entry whose type the object already has changes that component;
            // without one, each entry adds a component.
            for (size_t i = 0; i < comps.size(); ++i)
                if (!AddComponent(comps[i], go, here + ".components[" + std::to_string(i) + "]", rootSet,
                                  j.contains("template")))
                    return nullptr;
        }
        if (j.contains("children"))
        {
            const json& kids = j["children"];
            if (!kids.is_array())
                return Fail(here + ".children", "expected a list, got " + content::Describe(kids));
            for (size_t i = 0; i < kids.size(); ++i)
                if (!Build(kids[i], go->transform(), here + ".children[" + std::to_string(i) + "]", rootSet, depth,
                           treeDepth + 1))
                    return nullptr;
        }
        // Last, so that a path can reach the children added just above as well as those from the
        // template.
        if (j.contains("overrides"))
        {
            const json& ov = j["overrides"];
            if (!ov.is_array())
                return Fail(here + ".overrides", "expected a list, got " + content::Describe(ov));
            for (size_t i = 0; i < ov.size(); ++i)
                if (!Override(ov[i], go, here + ".overrides[" + std::to_string(i) + "]", rootSet))
                    return nullptr;
        }
        return go;
    }

    // Second pass: every component's fields, now that references can be resolved.
    bool ApplyFields()
    {
        // Entries run in the order they were noted. A template is built before the keys beside it
        // are looked at, so its own fields are read first and those of the including file
        // afterwards, onto the same component.
        for (Pending& p : m_Pending)
        {
            // Reports an earlier build failure instead of filling in a half-built set of objects.
            if (Failed())
                return false;
            content::RefContext ctx;
            ctx.self = p.self;
            ctx.roots = p.roots.get();
            ctx.templates = m_Templates;
            // Visit may append template paths to the list with just their place. Remembering the
            // old size lets the loop below put the file name on the new entries alone: with 5
            // before and 7 after, entries 5 and 6 are changed.
            const size_t named = m_Templates ? m_Templates->size() : 0;
            // The listed keys are not component fields: "type" and "enabled" are used by
            // AddComponent, "path" by Override, and "comment" is for people.
            content::JsonReader reader(*p.fields, p.place, ctx, {"type", "enabled", "path", "comment"});
            p.component->Visit(reader);
            reader.CheckUnknownKeys();
            for (size_t i = named; m_Templates && i < m_Templates->size(); ++i)
                (*m_Templates)[i].second = p.file + ": " + (*m_Templates)[i].second;
            if (!reader.Error().empty())
            {
                // The file the fields are written in: a template's own, or the including one's
                // for an override.
                m_Error = p.file + ": " + reader.Error();
                return false;
            }
        }
        // The entries hold raw pointers into JSON and to components, so they are dropped as soon
        // as they have been used.
        m_Pending.clear();
        return true;
    }

    // Every object built so far, templates' objects included.
    const std::vector<GameObject*>& All() const { return m_All; }

    // Frees every object built so far (after a failure).
    void FreeAll()
    {
        // Ids first: freeing a root frees its children, whose pointers are then stale.
        std::vector<ObjectId> ids;
        for (GameObject* g : m_All)
            ids.push_back(g->Id());
        // Objects with a parent are passed over, since they go with their root. An id whose object
        // is already gone resolves to null and is skipped too. m_Pending is not cleared here and
        // may point at freed components, so ApplyFields must not follow this call.
        for (ObjectId id : ids)
            if (auto* g = static_cast<GameObject*>(Object::Resolve(id)); g && !g->Parent())
                World::DestroyImmediate(g);
        m_All.clear();
        roots.clear();
    }

    void SetFileForMessages(const std::string& file) { m_File = file; }

private:
    // A component that exists but whose fields have not been read. It records what ApplyFields
    // needs from the moment of the build, such as the file name, which has changed again by then.
    struct Pending
    {
        Component* component;
        // Not owned: points into the scene's JSON or a template's root, which must neither move
        // nor change before ApplyFields is done.
        const json* fields;
        // The object that holds the component. For an override this is the object its path led to.
        GameObject* self;
        std::string place;
        std::shared_ptr<std::vector<GameObject*>> roots;
        std::string file;
    };

    // An error in another file, already naming it.
    GameObject* FailElsewhere(const std::string& message)
    {
        // The first error stays, because later ones tend to follow from it.
        if (m_Error.empty())
            m_Error = message;
        return nullptr;
    }

    // Returns null so that Build can report and leave in one statement; the bool methods write
    // "Fail(...), false" for the same purpose. A message reads like "scenes/Town.json: objects[2]:
    // unknown key 'colour'".
    GameObject* Fail(const std::string& place, const std::string& what)
    {
        if (m_Error.empty())
            m_Error = m_File + ": " + place + ": " + what;
        return nullptr;
    }

    // Applies the keys that belong to the object itself. Keys that are absent change nothing, so
    // an object made from a template keeps the template's values for them.
    bool ApplyObjectKeys(const json& j, GameObject* go, const std::string& here)
    {
        // Without a template, Build has already used the name to create the object.
        if (j.contains("template") && j.contains("name"))
        {
            if (!j["name"].is_string())
                return Fail(here + ".name", "expected text"), false;
            go->SetName(j["name"].get<std::string>());
        }
        if (j.contains("tag"))
        {
            if (!j["tag"].is_string())
                return Fail(here + ".tag", "expected text, got " + content::Describe(j["tag"])), false;
            go->SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer"))
        {
            const json& l = j["layer"];
            // Stays -1 unless a valid value replaces it, so a fraction, a boolean or a number such
            // as 40 ends in the same error as an unknown name. The range is tested as 64 bits
            // before narrowing, so a huge number cannot wrap into 0..31.
            int layer = -1;
            if (l.is_string())
                layer = Layers::NameToLayer(l.get<std::string>());
            else if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31)
                layer = static_cast<int>(l.get<int64_t>());
            if (layer < 0 || layer > 31)
                return Fail(here + ".layer",
                            "'" + Printable(l.dump()) + "' is not a layer name (see settings.json) or 0..31"),
                       false;
            go->SetLayer(layer);
        }
        if (j.contains("active"))
        {
            if (!j["active"].is_boolean())
                return Fail(here + ".active", "expected true or false"), false;
            go->SetActive(j["active"].get<bool>());
        }
        // Transform values go through the transform's own field declaration.
        json t = json::object();
        // Copies just the keys that are present, so the reader sees transform fields and none of
        // the object's other keys.
        for (const char* k : {"position", "rotation", "scale"})
            if (j.contains(k))
                t[k] = j[k];
        if (!t.empty())
        {
            content::JsonReader reader(t, here, {});
            go->transform()->Visit(reader);
            // The reader's message is "<place>: <what>" and Fail wants the two apart. Fail joins
            // them with ": " again, so the text comes out whole even if an object's name contains
            // ": " and the cut falls inside the place.
            if (!reader.Error().empty())
                return Fail(reader.Error().substr(0, reader.Error().find(": ")),
                            reader.Error().substr(reader.Error().find(": ") + 2)),
                       false;
        }
        return true;
    }

    // Finds or creates the component that c names and notes its fields for ApplyFields. Field
    // values are not read here, since they may refer to objects that are not built yet.
    bool AddComponent(const json& c, GameObject* go, const std::string& place,
                      std::shared_ptr<std::vector<GameObject*>> rootSet, bool mayOverride)
    {
        if (!c.is_object())
            return Fail(place, "expected a component {\"type\": ...}, got " + content::Describe(c)), false;
        if (!c.contains("type") || !c["type"].is_string())
            return Fail(place, "a component needs \"type\": the name of its behaviour"), false;
        std::string type = c["type"].get<std::string>();
        // The transform comes with the object, and ApplyObjectKeys sets its values.
        if (type == "Transform")
            return Fail(place, "set the transform with the object's position, rotation and scale"), false;
        Component* comp = nullptr;
        // Takes the first component of the type. Where overriding is allowed, two entries of one
        // type therefore both reach the same component, and the later one is read last.
        if (mayOverride)
            for (Component* existing : go->Components())
                if (type == existing->TypeName())
                {
                    comp = existing;
                    break;
                }
        if (!comp)
        {
            std::unique_ptr<Component> made = ComponentTypes::Create(type);
            if (!made)
                return Fail(place, "unknown behaviour type '" + type + "'"), false;
            // The object takes ownership; comp is a plain pointer that lasts as long as the object
            // keeps the component.
            comp = go->AddComponent(std::move(made));
        }
        if (c.contains("enabled"))
        {
            if (!c["enabled"].is_boolean())
                return Fail(place + ".enabled", "expected true or false"), false;
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        // Stores the address of c, not a copy, so c must belong to JSON that outlives the build.
        // m_File is copied as it stands now, which is the file this entry is written in.
        m_Pending.push_back({comp, &c, go, place + " (" + type + ")", rootSet, m_File});
        return true;
    }

    // Changes or adds a component on an object below go. The override is written in the including
    // file, so it carries that file's rootSet and name even when its target came from a template.
    bool Override(const json& o, GameObject* go, const std::string& place,
                  std::shared_ptr<std::vector<GameObject*>> rootSet)
    {
        if (!o.is_object() || !o.contains("path") || !o["path"].is_string())
            return Fail(place, "an override needs \"path\" (of an object inside the template) and \"type\""), false;
        std::string path = o["path"].get<std::string>();
        // An empty path or "." means go itself; other paths are looked up from go's transform.
        Transform* t = path.empty() || path == "." ? go->transform() : go->transform()->Find(path);
        if (!t)
            return Fail(place + ".path", "no object '" + path + "' inside \"" + go->GetName() + "\""), false;
        return AddComponent(o, t->gameObject(), place, rootSet, true);
    }

    // The file whose JSON is being built now; Build swaps it around a template.
    std::string m_File;
    // The file the build started from, used when the total number of objects is too high.
    std::string m_TopFile;
    Scene* m_Scene;
    std::string m_Error;
    std::vector<Pending> m_Pending;
    // In order of creation, parents before their children.
    std::vector<GameObject*> m_All;
    // Keeps the templates used alive for as long as the Builder, because m_Pending points into
    // them.
    std::vector<std::shared_ptr<Prefab::Data>> m_Keep;
    // Null when nobody asked for the template paths.
    TemplateList* m_Templates = nullptr;
};

// Loads one scene in slices. The stages run in a fixed order: parse, build the objects, apply the
// fields, prepare the terrains. The flags and m_Next record how far the build has come, so Step
// can go on where the last call stopped.
class ContentSceneBuild final : public SceneBuild
{
public:
    // Each member is made from the one before it, so m_Name, m_File and m_Builder must stay
    // declared in this order.
    ContentSceneBuild(std::string name, Scene* into)
        : m_Name(std::move(name)), m_File("scenes/" + m_Name + ".json"), m_Builder(m_File, into)
    {
    }
    ~ContentSceneBuild() override
    {
        // A build dropped halfway releases its objects. Once finished they must stay, since they
        // are in use through Roots. After an error the list is already empty and this does
        // nothing.
        if (!m_Done)
            m_Builder.FreeAll();
    }

    // Returns the progress, 1 when the scene is complete and a negative value on failure. A
    // failure is final: m_Error stays set, so further calls return -1 again.
    float Step() override
    {
        if (!m_Error.empty())
            return -1.0f;
        if (!m_Parsed)
        {
            m_Parsed = true;
            if (!ReadJson(m_File, m_Json, m_Error))
                return -1.0f;
            if (!m_Json.is_object() || !m_Json.contains("objects") || !m_Json["objects"].is_array())
                return Error(m_File + ": a scene file must be {\"objects\": [...]}");
            for (auto it = m_Json.begin(); it != m_Json.end(); ++it)
                if (it.key() != "objects" && it.key() != "comment")
                    return Error(m_File + ": unknown key '" + it.key() + "'");
            // Shared by the components written in the scene file itself. It fills up as root
            // objects are built and is complete before ApplyFields reads it.
            m_RootSet = std::make_shared<std::vector<GameObject*>>();
            return 0.1f;
        }
        // m_Json has to stay untouched from here until the fields are applied, because pending
        // components point into it.
        const json& objs = m_Json["objects"];
        if (m_Next < objs.size())
        {
            // As many root objects per call as a few milliseconds allow (one at least): a frame
            // of the loading screen stays short, and a fast machine does not spend a frame on
            // every few objects.
            auto start = std::chrono::steady_clock::now();
            do
            {
                // No parent and depth 0: entries of "objects" are the scene's root objects.
                GameObject* go =
                    m_Builder.Build(objs[m_Next], nullptr, "objects[" + std::to_string(m_Next) + "]", m_RootSet, 0);
                if (!go)
                    return Error(m_Builder.Error());
                m_Builder.roots.push_back(go);
                m_RootSet->push_back(go);
                ++m_Next;
            } while (m_Next < objs.size() && std::chrono::steady_clock::now() - start < kStepBudget);
            // Building covers the range from 0.1 to 0.9: 50 of 200 objects give 0.1 + 0.8 * 0.25 =
            // 0.3. After the last object the call goes straight on to the fields, as does a scene
            // with no objects.
            if (m_Next < objs.size())
                return 0.1f + 0.8f * static_cast<float>(m_Next) / static_cast<float>(objs.size());
        }
        if (!m_Applied)
        {
            m_Applied = true;
            if (!m_Builder.ApplyFields())
                return Error(m_Builder.Error());
            // Ends this call, so that the terrain work gets one of its own.
            if (m_Prepare)
                return 0.95f;
        }
        // The heavy part of the first frame that needs no renderer, done while the scene loads:
        // each terrain's height field (its mesh and collider are made from it).
        if (m_Prepare)
            for (GameObject* go : m_Builder.All())
                if (Terrain* t = go->GetComponent<Terrain>())
                    t->GetHeightField();
        m_Done = true;
        return 1.0f;
    }
    // A scene built only to be checked prepares nothing.
    void SkipPreparing() { m_Prepare = false; }
    const std::string& Error() const override { return m_Error; }
    // Returns a copy. After a failure it is empty, because FreeAll clears the list.
    std::vector<GameObject*> Roots() const override { return m_Builder.roots; }
    void CollectTemplates(Builder::TemplateList* into) { m_Builder.CollectTemplates(into); }

private:
    // Records the failure, frees what was built and returns the -1 that Step hands on.
    float Error(const std::string& e)
    {
        m_Error = e;
        m_Builder.FreeAll();
        return -1.0f;
    }
    std::string m_Name, m_File;
    Builder m_Builder;
    json m_Json;
    bool m_Parsed = false, m_Applied = false, m_Done = false, m_Prepare = true;
    size_t m_Next = 0;
    // Looked at after each root object, so a single large object can run past it.
    static constexpr std::chrono::milliseconds kStepBudget{10};
    std::string m_Error;
    std::shared_ptr<std::vector<GameObject*>> m_RootSet;
};

// Runs both passes for a template in one call and returns the root still dormant, or null after
// logging. The caller must place it and then call World::Awaken.
GameObject* BuildPrefab(const Prefab& prefab, Scene* scene, Transform* parent)
{
    const Prefab::Data& d = prefab.GetData();
    Builder b(d.file, scene);
    auto rootSet = std::make_shared<std::vector<GameObject*>>();
    GameObject* go = b.Build(d.root, nullptr, "object", rootSet, 0);
    if (go)
    {
        // Has to come before ApplyFields, which hands this list to the components as their
        // context.
        rootSet->push_back(go);
        b.roots.push_back(go);
        if (parent)
            go->transform()->SetParent(parent, false);
    }
    if (!go || !b.ApplyFields())
    {
        Debug::LogError("cannot instantiate: " + b.Error());
        b.FreeAll();
        return nullptr;
    }
    return go;
}

// A new object goes into its parent's scene, or into the active one when it has no parent.
Scene* SceneFor(Transform* parent) { return parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene(); }
} // namespace

namespace Content
{
// The template cache needs no clearing here, because the root is part of its keys.
void SetRoot(const std::string& directory) { ContentRoot::Set(directory); }
const std::string& Root() { return ContentRoot::Get(); }

namespace
{
// content/ui/texts.json: {"texts": {"Key": "text", ...}, "zh": {"Key": "文字", ...}}: the
// player-facing texts in English ("texts") and in Chinese ("zh"), one table per language.
std::string LoadTexts()
{
    const char* file = "ui/texts.json";
    if (!fs::exists(fs::path(ContentRoot::Get()) / file))
        return {};
    json j;
    std::string err;
    if (!ReadJson(file, j, err))
        return err;
    if (!j.is_object() || !j.contains("texts") || !j["texts"].is_object())
        return std::string(file) + ": expected {\"texts\": {\"Key\": \"text\", ...}}";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "texts" && it.key() != "zh" && it.key() != "comment")
            return std::string(file) + ": unknown key '" + Printable(it.key()) + "' (expected texts or zh)";
    // Copies one language into table and stops at the first value that is not text.
    auto read = [&](const char* name, Texts::Table& table) -> std::string {
        if (!j[name].is_object())
            return std::string(file) + ": " + name + ": expected an object of texts";
        for (auto it = j[name].begin(); it != j[name].end(); ++it)
        {
            if (!it.value().is_string())
                return std::string(file) + ": " + name + "." + Printable(it.key()) + ": expected a text, got " +
                       content::Describe(it.value());
            table[it.key()] = it.value().get<std::string>();
        }
        return {};
    };
    // Both tables are read and checked before either is installed, so a bad file leaves the texts
    // in use as they were.
    Texts::Table english, chinese;
    if (std::string e = read("texts", english); !e.empty())
        return e;
    if (j.contains("zh"))
    {
        if (std::string e = read("zh", chinese); !e.empty())
            return e;
        // Every Chinese text translates an English one: a key only the Chinese table has is
        // a misspelt key.
        for (const auto& [k, v] : chinese)
            if (!english.count(k))
                return std::string(file) + ": zh." + Printable(k) + ": no such key in texts";
    }
    // Remembers the language in use and selects it again once the tables are replaced; if that is
    // refused, English is selected.
    std::string language = Texts::Language();
    Texts::SetLanguageTable("en", std::move(english));
    if (!chinese.empty())
        Texts::SetLanguageTable("zh", std::move(chinese));
    if (!Texts::SetLanguage(language))
        Texts::SetLanguage("en");
    return {};
}
} // namespace

// Connects the engine to the content folder: the scene builder first, then the texts and the layer
// names. An error in the texts or settings is returned with the builder already registered.
Status Install()
{
    SceneManager::SetBuilder(
        [](const std::string& name, Scene* into) { return std::make_unique<ContentSceneBuild>(name, into); });
    if (std::string err = LoadTexts(); !err.empty())
        return Fail(err);
    if (!fs::exists(fs::path(ContentRoot::Get()) / "settings.json"))
        return {};
    json s;
    std::string err;
    if (!ReadJson("settings.json", s, err))
        return Fail(err);
    if (!s.is_object())
        return Fail("settings.json: expected an object {...}");
    if (s.contains("layers"))
    {
        const json& l = s["layers"];
        if (!l.is_object())
            return Fail("settings.json: layers: expected an object {\"8\": \"Name\", ...}");
        for (auto it = l.begin(); it != l.end(); ++it)
        {
            int index = -1;
            // stoi throws on a key that is no number or does not fit an int. index then stays -1
            // and the range check below reports the key.
            try
            {
                index = std::stoi(it.key());
            }
            catch (...)
            {
            }
            if (index < 0 || index > 31 || !it.value().is_string())
                return Fail("settings.json: layers." + Printable(it.key()) +
                            ": expected a layer number 0..31 naming a text");
            Layers::SetName(index, it.value().get<std::string>());
        }
    }
    return {};
}

namespace
{
// Builds the whole scene in a scratch scene and throws it away; returns the error or empty text.
// Template paths named by its components are added to `named` unless that is null.
std::string ValidateScene(const std::string& name, Builder::TemplateList* named)
{
    Scene scratch(name);
    ContentSceneBuild build(name, &scratch);
    build.CollectTemplates(named);
    build.SkipPreparing();
    float p = 0;
    while (p >= 0.0f && p < 1.0f)
        p = build.Step();
    std::string err = p < 0 ? build.Error() : std::string();
    // Frees the objects of a successful build, which the build itself no longer releases. After a
    // failure there are no roots left and the loop does nothing.
    for (GameObject* r : build.Roots())
        World::DestroyImmediate(r);
    World::UnloadScene(&scratch);
    return err;
}

// Builds a template in a scratch scene, lets `look` see the finished root, and frees it. The
// objects are never awakened.
std::string ValidateTemplate(const std::string& path, Builder::TemplateList* named, const std::string& namedBy,
                             const std::function<void(const GameObject&)>& look = {})
{
    std::string err;
    bool notFound = false;
    auto data = LoadPrefabData(path, err, &notFound);
    // When the file does not exist, the place that names it is at fault and comes first. When the
    // file is broken, its own error comes first and the place is added as "used by".
    if (!data)
        return namedBy.empty() ? err : notFound ? namedBy + ": " + err : err + " (used by " + namedBy + ")";
    Scene scratch("validate");
    Builder b(data->file, &scratch);
    b.CollectTemplates(named);
    auto rootSet = std::make_shared<std::vector<GameObject*>>();
    GameObject* go = b.Build(data->root, nullptr, "object", rootSet, 0);
    if (go)
        rootSet->push_back(go), b.roots.push_back(go);
    bool ok = go && b.ApplyFields();
    err = ok ? std::string() : b.Error();
    // Called before FreeAll, so the object is whole here; `look` must not keep the reference.
    if (ok && look)
        look(*go);
    b.FreeAll();
    World::UnloadScene(&scratch);
    return err;
}

// Accepts a path with or without the extension: "enemies/Bat.json" becomes "enemies/Bat". A bare
// ".json" is left alone, as nothing would remain of it.
std::string StripJson(std::string rel)
{
    if (rel.size() > 5 && rel.substr(rel.size() - 5) == ".json")
        rel = rel.substr(0, rel.size() - 5);
    return rel;
}
} // namespace

Status Validate(const std::string& relativePath)
{
    // rfind with position 0 tests for a prefix. "scenes/Town.json" is checked as the scene "Town";
    // other paths are checked as templates.
    std::string err = relativePath.rfind("scenes/", 0) == 0
                          ? ValidateScene(fs::path(relativePath).stem().string(), nullptr)
                          : ValidateTemplate(StripJson(relativePath), nullptr, {});
    if (!err.empty())
        return Fail(err);
    return {};
}

// Works on templates, not scenes. The root passed to `look` is valid during that call alone.
Status Inspect(const std::string& relativePath, const std::function<void(const GameObject& root)>& look)
{
    if (std::string err = ValidateTemplate(StripJson(relativePath), nullptr, {}, look); !err.empty())
        return Fail(err);
    return {};
}

// Checks the given scenes and templates, then whatever templates their components name, and so on
// until no new path turns up. `named` serves as the work list and stops at the first error.
Status ValidateReachable(const std::vector<std::string>& scenes, const std::vector<std::string>& templates)
{
    Builder::TemplateList named;
    // An empty second part marks a path that came from the caller, so errors about it mention no
    // user.
    for (const std::string& t : templates)
        named.emplace_back(StripJson(t), std::string());
    for (const std::string& scene : scenes)
        if (std::string err = ValidateScene(scene, &named); !err.empty())
            return Fail(err);
    std::set<std::string> done;
    // Each template is built once however many places name it; building one adds what it names.
    for (size_t i = 0; i < named.size(); ++i)
    {
        // A copy, not a reference: ValidateTemplate appends to `named`, which may move its
        // elements.
        auto [path, namedBy] = named[i];
        // Also what ends the loop when templates name each other in a circle.
        if (!done.insert(path).second)
            continue;
        if (std::string err = ValidateTemplate(path, &named, namedBy); !err.empty())
            return Fail(err);
    }
    return {};
}

// The next load reads the files again. Prefabs already loaded share ownership of their data and
// keep the old version.
void ForgetParsedTemplates() { TemplateCache().clear(); }

// Builds "<line>:<column>: <phrase>: <detail>" from a parser exception, counting the position in
// text.
std::string JsonErrorPlace(const std::string& text, const std::exception& error, const char* phrase)
{
    std::string what = error.what();
    if (const auto* parse = dynamic_cast<const json::parse_error*>(&error))
    {
        // nlohmann's message: "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        size_t colon = what.find(": ", what.find("parse error"));
        // Cuts off the parser's own position, which would repeat ours. The exception id is spelt
        // "parse_error" with an underscore, so the search for "parse error" passes over it and
        // finds the ": " after the column.
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        // The parser counts bytes from 1 and LineColumn from 0, so byte 5 becomes offset 4; a byte
        // of 0 gives the start of the text.
        return LineColumn(text, parse->byte > 0 ? parse->byte - 1 : 0) + ": " + phrase + ": " + Printable(detail);
    }
    // A number beyond the range of a double ("1e400"): the parser names the text, not the place.
    size_t quote = what.find('\'');
    size_t end = quote == std::string::npos ? std::string::npos : what.find('\'', quote + 1);
    std::string token = end == std::string::npos ? std::string() : what.substr(quote + 1, end - quote - 1);
    // Finds the first occurrence of the quoted token in the text. With no token or no match the
    // place falls back to 1:1.
    size_t at = token.empty() ? std::string::npos : text.find(token);
    return (at == std::string::npos ? std::string("1:1") : LineColumn(text, at)) + ": " + phrase + ": " +
           (token.empty() ? Printable(what) : "number out of range: " + Printable(token));
}

std::string Digest()
{
    // FNV-1a over the sorted relative names and each file's bytes: the content is about a
    // megabyte and a half, read in a few milliseconds.
    uint64_t h = 1469598103934665603ull;
    // Adds n bytes to the running hash. The multiplication wraps at 64 bits, as the algorithm
    // intends, and the cast keeps bytes from 0x80 up from being sign-extended.
    auto mix = [&h](const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    };
    fs::path root(ContentRoot::Get());
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        // Leaves out "tools" directly under the root; a deeper folder of that name is included.
        if (it->is_directory() && it.depth() == 0 && it->path().filename() == "tools")
        {
            it.disable_recursion_pending();
            continue;
        }
        // generic_string writes forward slashes on each platform, so the names hash the same
        // everywhere.
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory order is unspecified, and without sorting the same content could give different
    // digests.
    std::sort(files.begin(), files.end());
    std::string bytes;
    for (const std::string& f : files)
    {
        // The extra byte is the name's terminating zero. It separates name from content, so that
        // "ab" holding "c" and "a" holding "bc" feed in different bytes.
        mix(f.c_str(), f.size() + 1);
        // Opened at the end so that tellg gives the size. A file that cannot be opened or fully
        // read is mixed in as if it were empty.
        std::ifstream in(root / f, std::ios::binary | std::ios::ate);
        std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        bytes.resize(static_cast<size_t>(std::max<std::streamoff>(0, size)));
        in.seekg(0);
        if (!bytes.empty() && !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            bytes.clear();
        mix(bytes.data(), bytes.size());
        mix("\n", 1);
    }
    // 16 hexadecimal digits, padded with zeros, and the terminator.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::vector<std::string> SceneNames() { return TemplateNames("scenes"); }

// Lists the .json files directly in the folder, without extension and sorted. A folder that cannot
// be opened gives an empty list, because the iterator reports through ec instead of throwing.
std::vector<std::string> TemplateNames(const std::string& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(ContentRoot::Get()) / folder, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json")
            out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace Content

// data must not be null. m_Path has to be initialised before m_Data, since the move empties data;
// what counts for that is the order in which the class declares them.
Prefab::Prefab(std::shared_ptr<Data> data) : m_Path(data->file), m_Data(std::move(data)) {}

const std::string& Prefab::Name() const { return m_Data->name; }

Result<std::shared_ptr<Prefab>> Prefab::Load(const std::string& relativePath)
{
    std::string err;
    auto data = LoadPrefabData(relativePath, err);
    if (!data)
        return Fail(err);
    // Each call makes a new Prefab, but those for one path share the cached data.
    return std::make_shared<Prefab>(data);
}

// Loads the template at the first request and keeps it. Returns null for an empty path or a failed
// load; a path that failed is not tried again until m_Path changes.
std::shared_ptr<Prefab> PrefabRef::Get() const
{
    if (!m_Cache && !m_Path.empty() && m_FailedPath != m_Path)
    {
        Result<std::shared_ptr<Prefab>> loaded = Prefab::Load(m_Path);
        if (loaded)
            m_Cache = std::move(loaded).Value();
        else
        {
            // Said once: the callers ask every time they would build one.
            m_FailedPath = m_Path;
            Debug::LogError(loaded.Error());
        }
    }
    return m_Cache;
}

namespace Resources
{
// A path with no file gives null without a message, so callers may probe for one. A file that
// exists but cannot be used is logged.
std::shared_ptr<Prefab> Load(const std::string& path)
{
    if (!fs::exists(fs::path(ContentRoot::Get()) / "resources" / (path + ".json")))
        return nullptr;
    Result<std::shared_ptr<Prefab>> p = Prefab::Load("resources/" + path);
    if (!p)
    {
        Debug::LogError(p.Error());
        return nullptr;
    }
    return std::move(p).Value();
}
} // namespace Resources

// No parent, so the object goes into the active scene at the place its template gives.
GameObject* Instantiate(const Prefab& prefab) { return Instantiate(prefab, nullptr, false); }

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent)
{
    GameObject* go = BuildPrefab(prefab, SceneFor(parent), parent);
    if (!go)
        return nullptr;
    // Set once the parent is in place, so position and rotation are world values that replace the
    // template's own.
    go->transform()->SetPositionAndRotation(position, rotation);
    // Last, so that the object wakes with its final place, parent and fields.
    World::Awaken({go});
    return go;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays)
{
    // Built without a parent, though in the parent's scene, so that the caller's
    // worldPositionStays decides how it is attached below.
    GameObject* go = BuildPrefab(prefab, SceneFor(parent), nullptr);
    if (!go)
        return nullptr;
    if (parent)
        go->transform()->SetParent(parent, worldPositionStays);
    World::Awaken({go});
    return go;
}

namespace
{
// Lists g and everything below it, parents before children. Copy depends on that order.
void Collect(const GameObject* g, std::vector<const GameObject*>& out)
{
    out.push_back(g);
    for (Transform* c : g->transform()->children())
        Collect(c->gameObject(), out);
}

// Clones a live object with its children and returns the root, dormant and without a parent. The
// first pass creates the objects and components and pairs old ids with new; the second copies the
// fields, when the map is complete.
GameObject* Copy(const GameObject* original, Scene* scene)
{
    std::vector<const GameObject*> src;
    Collect(original, src);
    // From the ids of original objects, transforms and components to those of their copies. The
    // reader gets it so that references inside the copied tree can lead to the copies.
    std::unordered_map<uint64_t, ObjectId> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::unordered_map<const GameObject*, GameObject*> clones;
    GameObject* root = nullptr;
    for (const GameObject* g : src)
    {
        GameObject* c = World::CreateDormant(g->GetName(), scene);
        clones[g] = c;
        c->SetTag(g->tag());
        c->SetLayer(g->layer());
        c->SetHideFlags(g->hideFlags());
        // The parent's clone already exists, because Collect lists parents first. The root stays
        // unattached and the callers place it.
        if (g != original)
            c->transform()->SetParent(clones[g->Parent()]->transform(), false);
        else
            root = c;
        c->SetActive(g->activeSelf());
        c->transform()->SetLocalPosition(g->transform()->localPosition());
        c->transform()->SetLocalRotation(g->transform()->localRotation());
        c->transform()->SetLocalScale(g->transform()->localScale());
        map[content::Key(g->Id())] = c->Id();
        map[content::Key(g->transform()->Id())] = c->transform()->Id();
        for (Component* comp : g->Components())
        {
            // The new object already has its transform, and its values were copied above.
            if (comp == g->transform())
                continue;
            std::unique_ptr<Component> made = ComponentTypes::Create(comp->TypeName());
            if (!made)
            {
                Debug::LogError(std::string("cannot copy a ") + comp->TypeName() + " of '" + g->GetName() +
                                "': the type is not registered");
                // The rest of the object is still copied; this component gets no entry in the map
                // or in pairs.
                continue;
            }
            Component* nc = c->AddComponent(std::move(made));
            nc->SetEnabled(comp->enabled());
            map[content::Key(comp->Id())] = nc->Id();
            pairs.emplace_back(comp, nc);
        }
    }
    for (auto& [from, to] : pairs)
    {
        content::JsonWriter w;
        from->Visit(w); // a writer only reads the fields
        content::RefContext ctx;
        ctx.copyMap = &map;
        ctx.self = to->gameObject();
        // Reads back the JSON just written from the original. An error is logged and the copying
        // goes on.
        content::JsonReader r(w.Result(), std::string("copy of ") + from->TypeName(), ctx);
        to->Visit(r);
        if (!r.Error().empty())
            Debug::LogError(r.Error());
        // Called after the fields are in place, with the original as the source and the copy as
        // the argument.
        from->OnCopied(*to);
    }
    return root;
}
} // namespace

// Puts the copy beside the original: same parent, same world position and rotation.
GameObject* Instantiate(const GameObject* original)
{
    if (!original)
        return nullptr;
    GameObject* parent = original->Parent();
    return Instantiate(original, original->transform()->position(), original->transform()->rotation(),
                       parent ? parent->transform() : nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    if (!original)
        return nullptr;
    GameObject* go = Copy(original, SceneFor(parent));
    if (parent)
        go->transform()->SetParent(parent, false);
    // World values, set after attaching so that the parent does not shift them.
    go->transform()->SetPositionAndRotation(position, rotation);
    World::Awaken({go});
    return go;
}

// worldPositionStays matters only with a parent. Without one the copy keeps the original's local
// values, which then count from the world's origin.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays)
{
    if (!original)
        return nullptr;
    GameObject* go = Copy(original, SceneFor(parent));
    if (parent)
    {
        if (worldPositionStays)
        {
            // The copy has the original's local values but no parent, so its world place must be
            // set before attaching. For an original at local (1,0,0) under an unrotated, unscaled
            // parent at (10,0,0), this moves the copy from (1,0,0) to (11,0,0), which SetParent
            // then preserves.
            go->transform()->SetPositionAndRotation(original->transform()->position(),
                                                    original->transform()->rotation());
            go->transform()->SetParent(parent, true);
        }
        else
            go->transform()->SetParent(parent, false);
    }
    World::Awaken({go});
    return go;
}
} // namespace sky
