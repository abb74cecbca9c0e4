#pragma once
// Private to engine/content: field visitors that read component fields from JSON and write
// them to JSON, with the error reporting content loading needs.

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky::content
{
using json = nlohmann::json;

// How references in the fields being read are resolved.
struct RefContext
{
    GameObject* self = nullptr;                      // the component's object ("." paths)
    const std::vector<GameObject*>* roots = nullptr; // root objects of the file ("A/B" paths)
    // Copying: ids of the original tree mapped to the copies; other ids are kept as they are.
    const std::unordered_map<uint64_t, ObjectId>* copyMap = nullptr;
    // When set, every template path a field names (its default included) is added here with
    // the place that names it.
    std::vector<std::pair<std::string, std::string>>* templates = nullptr;
};

inline uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

std::string Describe(const json& j); // "a string", "a number", ...

// Empty when `path` is a relative path that stays inside the content folder ("aircraft/ZI80"),
// else what is wrong with it: no absolute paths, no "." or ".." parts, no control bytes.
std::string CheckContentPath(const std::string& path);

class JsonReader final : public FieldVisitor
{
public:
    // `fields` is the JSON object holding the fields; `place` names it in messages.
    JsonReader(const json& fields, std::string place, RefContext ctx, std::vector<std::string> ignoredKeys = {});

    // The first error, or empty. Reading stops at the first error.
    const std::string& Error() const { return m_Error; }
    // Call after Visit: reports keys of the top object that no field declared.
    void CheckUnknownKeys();

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, int64_t& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, double& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vector2& v) override;
    void Field(const char* name, Vector3& v) override;
    void Field(const char* name, Vector4& v) override;
    void Field(const char* name, Quaternion& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, RefField ref) override;
    void EnumField(const char* name, int& v, const EnumInfo& info) override;
    bool BeginStruct(const char* name) override;
    void EndStruct() override;
    bool BeginList(const char* name, size_t& count) override;
    void EndList() override;
    bool Writes() const override { return true; }
    void NextRange(double min, double max) override;
    void TemplateField(const char* name, std::string& path) override;

private:
    struct Frame
    {
        const json* node;
        std::string place;
        bool isList = false;
        size_t next = 0; // next list element
        std::vector<std::string> used;
    };
    // The value for `name` in the current frame (or the next list element), or null.
    const json* Take(const char* name, std::string& place);
    void Fail(const std::string& place, const std::string& what);
    bool Floats(const json& j, const std::string& place, float* out, size_t n, const char* expected);
    // The range declared for the field being read (cleared by every Take), checked against v.
    bool InRange(const std::string& place, double v);
    void CheckFrame(const Frame& f);

    std::vector<Frame> m_Stack;
    bool m_HasRange = false, m_TakenHasRange = false;
    double m_RangeMin = 0, m_RangeMax = 0;
    RefContext m_Ctx;
    std::string m_Error;
    std::vector<std::string> m_Ignored;
};

class JsonWriter final : public FieldVisitor
{
public:
    JsonWriter();
    json& Result() { return m_Stack.front(); }

    void Field(const char* name, bool& v) override { Put(name, v); }
    void Field(const char* name, int& v) override { Put(name, v); }
    void Field(const char* name, int64_t& v) override { Put(name, v); }
    void Field(const char* name, float& v) override { Put(name, static_cast<double>(v)); }
    void Field(const char* name, double& v) override { Put(name, v); }
    void Field(const char* name, std::string& v) override { Put(name, v); }
    void Field(const char* name, Vector2& v) override { Put(name, json::array({v.x, v.y})); }
    void Field(const char* name, Vector3& v) override { Put(name, json::array({v.x, v.y, v.z})); }
    void Field(const char* name, Vector4& v) override { Put(name, json::array({v.x, v.y, v.z, v.w})); }
    void Field(const char* name, Quaternion& v) override { Put(name, json::array({v.x, v.y, v.z, v.w})); }
    void Field(const char* name, Color& v) override { Put(name, json::array({v.r, v.g, v.b, v.a})); }
    void Field(const char* name, RefField ref) override;
    void EnumField(const char* name, int& v, const EnumInfo& info) override;
    bool BeginStruct(const char* name) override;
    void EndStruct() override;
    bool BeginList(const char* name, size_t& count) override;
    void EndList() override;
    bool Writes() const override { return false; }

private:
    void Put(const char* name, json value);
    std::vector<json> m_Stack;
    std::vector<std::string> m_Names;
};
} // namespace sky::content
