/*
 * Copies the declared fields of one component into another of the same class, with no knowledge of
 * the class itself. Recorder visits the source and appends each value to a flat list; Player
 * visits the target and hands the values back by position. Field names are ignored, so the copy is
 * right only if both visits pass the same fields in the same order.
 */
#include "missions/DesignerValues.h"

#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sky
{
namespace
{
using Value = std::variant<bool, int, int64_t, float, double, std::string, Vector2, Vector3, Vector4, Quaternion, Color,
                           ObjectId, size_t>;

// Reads every declared field in declaration order.
class Recorder final : public FieldVisitor
{
public:
    std::vector<Value> values;
    void Field(const char*, bool& v) override { values.emplace_back(v); }
    void Field(const char*, int& v) override { values.emplace_back(v); }
    void Field(const char*, int64_t& v) override { values.emplace_back(v); }
    void Field(const char*, float& v) override { values.emplace_back(v); }
    void Field(const char*, double& v) override { values.emplace_back(v); }
    void Field(const char*, std::string& v) override { values.emplace_back(v); }
    void Field(const char*, Vector2& v) override { values.emplace_back(v); }
    void Field(const char*, Vector3& v) override { values.emplace_back(v); }
    void Field(const char*, Vector4& v) override { values.emplace_back(v); }
    void Field(const char*, Quaternion& v) override { values.emplace_back(v); }
    void Field(const char*, Color& v) override { values.emplace_back(v); }
    // Only the id is copied, so the target refers to the same object as the source.
    void Field(const char*, RefField ref) override { values.emplace_back(*ref.id); }
    void EnumField(const char*, int& v, const EnumInfo&) override { values.emplace_back(v); }
    bool BeginStruct(const char*) override { return true; }
    void EndStruct() override {}
    bool BeginList(const char*, size_t& count) override
    {
        // The count takes a place of its own ahead of the elements, and Player takes it back at
        // the same point; structs leave no entry.
        values.emplace_back(count);
        return true;
    }
    void EndList() override {}
    bool Writes() const override { return false; }
};

// Writes the recorded values back in the same order (the same class visits the same fields).
class Player final : public FieldVisitor
{
public:
    explicit Player(const std::vector<Value>& v) : m_Values(v) {}
    void Field(const char*, bool& v) override { Take(v); }
    void Field(const char*, int& v) override { Take(v); }
    void Field(const char*, int64_t& v) override { Take(v); }
    void Field(const char*, float& v) override { Take(v); }
    void Field(const char*, double& v) override { Take(v); }
    void Field(const char*, std::string& v) override { Take(v); }
    void Field(const char*, Vector2& v) override { Take(v); }
    void Field(const char*, Vector3& v) override { Take(v); }
    void Field(const char*, Vector4& v) override { Take(v); }
    void Field(const char*, Quaternion& v) override { Take(v); }
    void Field(const char*, Color& v) override { Take(v); }
    void Field(const char*, RefField ref) override { Take(*ref.id); }
    void EnumField(const char*, int& v, const EnumInfo&) override { Take(v); }
    bool BeginStruct(const char*) override { return true; }
    void EndStruct() override {}
    bool BeginList(const char*, size_t& count) override
    {
        Take(count);
        return true;
    }
    void EndList() override {}
    bool Writes() const override { return true; }

private:
    template <class T> void Take(T& into)
    {
        // A value is taken only if the stored type is exactly T. Past the end, or on another type,
        // the field keeps what it had; m_Next moves on all the same, so after a mismatch at
        // position 1 the next field still reads position 2.
        if (m_Next < m_Values.size())
            if (const T* v = std::get_if<T>(&m_Values[m_Next]))
                into = *v;
        ++m_Next;
    }
    // A reference, so the list must outlive the Player; in CopyDesignerValues the Recorder is
    // declared first and therefore destroyed last.
    const std::vector<Value>& m_Values;
    size_t m_Next = 0;
};
} // namespace

bool CopyDesignerValues(Component& from, Component& to)
{
    // On these references typeid gives the run-time class, so a derived class and its base count
    // as different, and the target is left untouched.
    if (typeid(from) != typeid(to))
        return false;
    Recorder r;
    from.Visit(r);
    Player p(r.values);
    to.Visit(p);
    return true;
}
} // namespace sky
