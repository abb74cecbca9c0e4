#pragma once
// Content files: scenes and object templates in JSON under the content folder.
//
//   content/scenes/<name>.json      a scene: {"objects": [ ... ]}
//   content/<path>.json             a template (one object tree): {"object": { ... }}
//   content/resources/<path>.json   templates loaded by Resources::Load("StaticPlanes/ZI80")
//   content/settings.json           layer names and other engine settings
//
// An object is {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "components": [{"type": "Rigidbody", "enabled": true, <fields>}], "children": [...]}
// or an instance of a template: {"template": "aircraft/ZI80", <the same keys, overriding the
// template's root>, "overrides": [{"path": "Body", "type": "WheelCollider", <fields>}]}.
// Field values follow each component's Visit declaration; a reference is a path from the
// file's root objects ("Plane/Body/Model"), relative to the component's object ("./Body",
// "../Sibling", "."), or null.
//
// Loading builds every object of a file before any of it wakes, then wakes the whole tree.
// A bad file fails as a whole with one message naming the file, the place in it and what
// was expected; nothing of it is left in the world.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/math/Quaternion.h"

namespace sky
{
class Transform;
class Prefab;

namespace Content
{
// The content folder (the build's content/ by default).
void SetRoot(const std::string& directory);
const std::string& Root();
// Reads settings.json (layer names) and installs the scene builder for SceneManager.
Status Install();
// Checks that a file parses and builds, then frees what it built.
Status Validate(const std::string& relativePath);
// Builds the template content/<relativePath>.json with every field set but nothing awake (no
// behaviour has run, nothing is in the world), hands its root to `look`, then frees it: a
// way to read a template's values (a catalogue entry) without the side effects of a live
// copy. Do not keep the root or anything under it.
Status Inspect(const std::string& relativePath, const std::function<void(const GameObject& root)>& look);
// Checks the scenes (names under content/scenes) and the templates (paths such as
// "aircraft/ZI80"), then every template any of them names in a field, and so on: everything
// the game can build later. Nothing stays built. Fails with the first error.
Status ValidateReachable(const std::vector<std::string>& scenes, const std::vector<std::string>& templates);
// A digest of every content file's name and bytes (the content folder's tools/ left out), as
// 16 hex digits: the same digest, the same content. A start that checked this content before
// need not check it again.
std::string Digest();
// Template files are parsed once and kept; after this they are read again on their next use
// (for tools that rewrite content while the game runs). Loaded Prefabs keep what they hold.
void ForgetParsedTemplates();
// Every scene name under content/scenes.
std::vector<std::string> SceneNames();
// The names (without ".json") of the files in a content folder ("aircraft"), sorted.
std::vector<std::string> TemplateNames(const std::string& folder);
// "LINE:COLUMN: <what>: <detail>" for an exception the JSON parser threw on `text` (a
// syntax error, or a number beyond the range of a double), for any file format built on JSON.
std::string JsonErrorPlace(const std::string& text, const std::exception& error, const char* what = "malformed JSON");
} // namespace Content

// A parsed template. Load once (Resources::Load, Prefab::Load), instantiate many times.
class Prefab
{
public:
    // Loads content/<relativePath>.json (parsed once, then shared). Fails when the file is
    // missing or malformed.
    static Result<std::shared_ptr<Prefab>> Load(const std::string& relativePath);
    const std::string& Path() const { return m_Path; }
    const std::string& Name() const;
    struct Data;
    explicit Prefab(std::shared_ptr<Data> data);
    const Data& GetData() const { return *m_Data; }

private:
    std::string m_Path;
    std::shared_ptr<Data> m_Data;
};

// A field naming a template by path ("aircraft/ZI80"), loaded on first use.
class PrefabRef
{
public:
    PrefabRef() = default;
    explicit PrefabRef(std::string path) : m_Path(std::move(path)) {}
    const std::string& Path() const { return m_Path; }
    bool Empty() const { return m_Path.empty(); }
    // The template, or null (with the error logged once) when it cannot be loaded.
    std::shared_ptr<Prefab> Get() const;
    friend void Visit(FieldVisitor& v, const char* name, PrefabRef& p);

private:
    std::string m_Path;
    mutable std::shared_ptr<Prefab> m_Cache;
    mutable std::string m_FailedPath;
};
// Declared here as well as in the class so that SKY_FIELD's qualified call finds it.
inline void Visit(FieldVisitor& v, const char* name, PrefabRef& p) { v.TemplateField(name, p.m_Path); }

namespace Resources
{
// content/resources/<path>.json, or null when there is none.
std::shared_ptr<Prefab> Load(const std::string& path);
} // namespace Resources

// New objects from a template or as copies of a live object (its components, including
// those added at run time, with their declared field values; references inside the copied
// tree point at the copies). The copy wakes before the call returns. Returns null (and logs
// why) when the template cannot be built.
GameObject* Instantiate(const Prefab& prefab);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
} // namespace sky
