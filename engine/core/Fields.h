#pragma once
// Field reflection. A component declares its designer-set fields once, in Visit:
//
//   void Visit(FieldVisitor& v) override { Behaviour::Visit(v); SKY_FIELD(v, m_Lift); SKY_FIELD(v, m_Wheels); }
//
// The same declaration serves loading content files, writing them, copying live objects and
// the error messages that name a bad field. Supported: bool, int, int64_t, float, double,
// std::string, the math types, Color, enums with SKY_ENUM_NAMES, Ref<T> (a reference to an
// object or component), structs with a member `void Visit(FieldVisitor&)` (or a free
// `VisitFields(FieldVisitor&, T&)`), and std::vector of any of these.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

namespace sky
{
class GameObject;

// A type-erased view of a Ref<T> field.
struct RefField
{
    ObjectId* id;
    // The object or component of the referenced type on `target`, or null.
    Object* (*pick)(GameObject* target);
    // Whether `object` is of the referenced type.
    bool (*accepts)(Object* object);
    const char* typeName;
};

struct EnumInfo
{
    std::span<const char* const> names; // names[i] is the value first + i
    int first = 0;
};
template <class E> struct EnumNames; // specialise with SKY_ENUM_NAMES

class FieldVisitor
{
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, int64_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vector2& v) = 0;
    virtual void Field(const char* name, Vector3& v) = 0;
    virtual void Field(const char* name, Vector4& v) = 0;
    virtual void Field(const char* name, Quaternion& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, RefField ref) = 0;
    virtual void EnumField(const char* name, int& v, const EnumInfo& info) = 0;
    // Nested record. Returns false when the visitor has nothing for it (then no End call).
    virtual bool BeginStruct(const char* name) = 0;
    virtual void EndStruct() = 0;
    // List: readers set count to the stored length, writers read it. Elements are visited
    // with name == nullptr. Returns false when there is nothing to visit (then no End call).
    virtual bool BeginList(const char* name, size_t& count) = 0;
    virtual void EndList() = 0;
    // True for visitors that change the fields (loading, copying).
    virtual bool Writes() const = 0;
    // The bounds of the number field visited next (SKY_FIELD_RANGE). Loading refuses a value
    // outside them, so content cannot ask for millions of things; other visitors ignore it.
    virtual void NextRange(double /*min*/, double /*max*/) {}
    // A field that names a template ("aircraft/ZI80"). Loading checks the path and notes it so
    // that everything content can reach is checked before the game starts; other visitors see
    // plain text.
    virtual void TemplateField(const char* name, std::string& path) { Field(name, path); }
};

template <class T> Object* PickRef(GameObject* target);
template <class T> bool AcceptsRef(Object* object) { return dynamic_cast<T*>(object) != nullptr; }

template <class T>
concept VisitableStruct = requires(T& t, FieldVisitor& v)
{
    t.Visit(v);
};
// Plain data types of libraries that cannot know the visitor get a free function
// `void VisitFields(FieldVisitor&, T&)` in namespace sky instead.
template <class T>
concept ExternallyVisitable = requires(T& t, FieldVisitor& v)
{
    VisitFields(v, t);
};

template <class T> void Visit(FieldVisitor& v, const char* name, T& value)
{
    if constexpr (std::is_enum_v<T>)
    {
        int i = static_cast<int>(value);
        v.EnumField(name, i, EnumNames<T>::Info());
        value = static_cast<T>(i);
    }
    else if constexpr (VisitableStruct<T>)
    {
        if (v.BeginStruct(name))
        {
            value.Visit(v);
            v.EndStruct();
        }
    }
    else if constexpr (ExternallyVisitable<T>)
    {
        if (v.BeginStruct(name))
        {
            VisitFields(v, value);
            v.EndStruct();
        }
    }
    else
    {
        v.Field(name, value);
    }
}

template <class T> constexpr const char* RefTypeName()
{
    if constexpr (requires { T::kTypeName; })
        return T::kTypeName;
    else
        return "object";
}

template <class T> void Visit(FieldVisitor& v, const char* name, Ref<T>& ref)
{
    ObjectId id = ref.Id();
    v.Field(name, RefField{&id, &PickRef<T>, &AcceptsRef<T>, RefTypeName<T>()});
    ref = Ref<T>::FromId(id);
}

template <class T> void Visit(FieldVisitor& v, const char* name, std::vector<T>& list)
{
    size_t n = list.size();
    if (!v.BeginList(name, n))
        return;
    if (v.Writes())
        list.resize(n);
    for (size_t i = 0; i < n && i < list.size(); ++i)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            bool b = list[i];
            Visit(v, nullptr, b);
            list[i] = b;
        }
        else
            Visit(v, nullptr, list[i]);
    }
    v.EndList();
}

#define SKY_FIELD(visitor, field) ::sky::Visit((visitor), #field, (field))
#define SKY_FIELD_NAMED(visitor, name, field) ::sky::Visit((visitor), (name), (field))
// A number field with the range content may give it: SKY_FIELD_RANGE(v, segments, 1, 1024).
#define SKY_FIELD_RANGE(visitor, field, min, max)                                                                      \
    ((visitor).NextRange((min), (max)), ::sky::Visit((visitor), #field, (field)))
#define SKY_FIELD_NAMED_RANGE(visitor, name, field, min, max)                                                          \
    ((visitor).NextRange((min), (max)), ::sky::Visit((visitor), (name), (field)))

// SKY_ENUM_NAMES(ControlType, "Tilt", "JoyStick", "Off") for an enum whose values run 0, 1, 2...
// Use it inside namespace sky, after the enum.
#define SKY_ENUM_NAMES(Enum, ...)                                                                                      \
    template <> struct EnumNames<Enum>                                                                                 \
    {                                                                                                                  \
        static ::sky::EnumInfo Info()                                                                                  \
        {                                                                                                              \
            static const char* const names[] = {__VA_ARGS__};                                                          \
            return {names, 0};                                                                                         \
        }                                                                                                              \
    };
} // namespace sky

#include "engine/core/GameObject.h"

namespace sky
{
template <class T> Object* PickRef(GameObject* target)
{
    if (!target)
        return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return target;
    else
        return target->GetComponent<T>();
}
} // namespace sky
