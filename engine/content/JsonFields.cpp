/*
 * Reads component fields from JSON and writes them back as JSON, by way of two field visitors. The
 * reader keeps a stack of frames, one for each object or list being read. Field calls fetch their
 * value through Take, check it, and leave the target as it was when the JSON has no such value.
 * The first error is kept and makes every later Take return null, so the rest of a visit runs on
 * without effect. A range must be announced just before its field, and an End call may follow only
 * a Begin that returned true. The writer builds values on a stack of its own and attaches each to
 * its parent when it ends.
 */
#include "engine/content/detail/JsonFields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Transform.h"

namespace sky::content
{
std::string Describe(const json& j)
{
    switch (j.type())
    {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "something else";
    }
}

// Tests the whole text first, then each part between slashes; the first problem found is the one
// returned.
std::string CheckContentPath(const std::string& path)
{
    if (path.empty())
        return "expected a path inside the content folder, got an empty text";
    // A backslash separates folders on Windows and a colon can follow a drive letter, so both are
    // refused on every platform.
    if (path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return "'" + path + "' is not a path inside the content folder (use a relative path such as \"rigs/Name\")";
    // The bytes are read as unsigned because a signed char would make UTF-8 bytes above 0x7f
    // negative, and so below 0x20.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f)
            return "a path inside the content folder cannot hold control characters";
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size of the text, and finds an empty part.
    while (start <= path.size())
    {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return "'" + path + "' is not a path inside the content folder (no empty, \".\" or \"..\" parts)";
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return {};
}

namespace
{
// Ten significant digits keep short decimals readable in messages: 0.1 prints as "0.1", not as its
// long binary expansion.
std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}
} // namespace

// Only a pointer to `fields` is kept, so the JSON must outlive the reader. This first frame stays
// at the bottom of the stack for CheckUnknownKeys.
JsonReader::JsonReader(const json& fields, std::string place, RefContext ctx, std::vector<std::string> ignoredKeys)
    : m_Ctx(ctx), m_Ignored(std::move(ignoredKeys))
{
    m_Stack.push_back(Frame{&fields, std::move(place)});
}

// Later errors are dropped, so the message names the place where reading first went wrong.
void JsonReader::Fail(const std::string& place, const std::string& what)
{
    if (m_Error.empty())
        m_Error = place + ": " + what;
}

void JsonReader::NextRange(double min, double max)
{
    m_HasRange = true;
    m_RangeMin = min;
    m_RangeMax = max;
}

// Both bounds are allowed values. Without a range declared for the field just taken, every value
// passes.
bool JsonReader::InRange(const std::string& place, double v)
{
    if (!m_TakenHasRange || (v >= m_RangeMin && v <= m_RangeMax))
        return true;
    Fail(place, Number(v) + " is out of range (" + Number(m_RangeMin) + " to " + Number(m_RangeMax) + ")");
    return false;
}

// In an object the value is found by name; in a list the name is ignored and each call moves on
// one element. `place` is set only when a value is found, for example "Body.mass" or
// "Body.wheels[2]".
const json* JsonReader::Take(const char* name, std::string& place)
{
    // The range is consumed before any early return. Otherwise a range declared for a field the
    // JSON leaves out would be applied to the next field.
    m_TakenHasRange = std::exchange(m_HasRange, false);
    if (!m_Error.empty() || m_Stack.empty())
        return nullptr;
    Frame& f = m_Stack.back();
    if (f.isList)
    {
        if (f.next >= f.node->size())
            return nullptr;
        place = f.place + "[" + std::to_string(f.next) + "]";
        return &(*f.node)[f.next++];
    }
    if (!name || !f.node->is_object())
        return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end())
        return nullptr;
    // Marks the key as declared, which is what CheckFrame later compares the object's keys with.
    f.used.emplace_back(name);
    place = f.place + "." + name;
    return &*it;
}

// Reports the first key that no Take asked for, such as a misspelt field. The ignored names belong
// to the reader, not to a frame, so they are accepted in nested objects too.
void JsonReader::CheckFrame(const Frame& f)
{
    if (!m_Error.empty() || f.isList || !f.node->is_object())
        return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it)
    {
        const std::string& k = it.key();
        if (std::find(f.used.begin(), f.used.end(), k) != f.used.end() ||
            std::find(m_Ignored.begin(), m_Ignored.end(), k) != m_Ignored.end())
            continue;
        Fail(f.place, "unknown field '" + k + "'");
        return;
    }
}

// Must wait until the visit is over: a field not yet visited would look unknown.
void JsonReader::CheckUnknownKeys()
{
    if (!m_Stack.empty())
        CheckFrame(m_Stack.front());
}

void JsonReader::Field(const char* name, bool& v)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    if (!j->is_boolean())
        return Fail(place, "expected true or false, got " + Describe(*j));
    v = j->get<bool>();
}

namespace
{
// Accepts whole numbers however they are written: 3, 3.0 and 3e0 all give 3, while 3.5 is refused.
bool IntegralNumber(const json& j, int64_t& out)
{
    // Unsigned comes first because the library's is_number_integer is also true for unsigned
    // values, and those above INT64_MAX would then wrap to negative numbers.
    if (j.is_number_unsigned())
    {
        if (j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            return false;
        out = static_cast<int64_t>(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer())
    {
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_number_float())
    {
        double d = j.get<double>();
        // The limit lies just under 2^53 (about 9.007e15), up to which a double holds every whole
        // number exactly.
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
        {
            out = static_cast<int64_t>(d);
            return true;
        }
    }
    return false;
}
} // namespace

void JsonReader::Field(const char* name, int& v)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    int64_t i;
    if (!IntegralNumber(*j, i))
        return Fail(place, "expected a whole number, got " + Describe(*j));
    // Checked while still 64 bits wide: 3000000000 fails here instead of wrapping when narrowed to
    // int.
    if (i < INT32_MIN || i > INT32_MAX)
        return Fail(place, "number out of range");
    if (!InRange(place, static_cast<double>(i)))
        return;
    v = static_cast<int>(i);
}

void JsonReader::Field(const char* name, int64_t& v)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    int64_t i;
    if (!IntegralNumber(*j, i))
        return Fail(place, "expected a whole number, got " + Describe(*j));
    if (!InRange(place, static_cast<double>(i)))
        return;
    v = i;
}

void JsonReader::Field(const char* name, float& v)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    if (!j->is_number())
        return Fail(place, "expected a number, got " + Describe(*j));
    const double d = j->get<double>();
    // Compared as a double, before narrowing: 1e39 is a valid double but beyond float, and
    // converting it would be undefined. The negated form also refuses NaN.
    if (!(std::fabs(d) <= FLT_MAX))
        return Fail(place, "number out of range");
    if (!InRange(place, d))
        return;
    v = static_cast<float>(d);
}

void JsonReader::Field(const char* name, double& v)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    if (!j->is_number())
        return Fail(place, "expected a number, got " + Describe(*j));
    if (!InRange(place, j->get<double>()))
        return;
    v = j->get<double>();
}

void JsonReader::Field(const char* name, std::string& v)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    if (!j->is_string())
        return Fail(place, "expected text, got " + Describe(*j));
    v = j->get<std::string>();
}

// Needs exactly n numbers, each within float range. After a failure `out` may be partly filled, so
// callers use it only when this returns true.
bool JsonReader::Floats(const json& j, const std::string& place, float* out, size_t n, const char* expected)
{
    if (!j.is_array() || j.size() != n)
    {
        // The length is added for lists only, giving for example "expected a list of 3 numbers [x,
        // y, z], got a list of 2".
        Fail(place, std::string("expected ") + expected + ", got " + Describe(j) +
                        (j.is_array() ? " of " + std::to_string(j.size()) : std::string()));
        return false;
    }
    for (size_t i = 0; i < n; ++i)
    {
        if (!j[i].is_number())
        {
            Fail(place,
                 std::string("expected ") + expected + ", element " + std::to_string(i) + " is " + Describe(j[i]));
            return false;
        }
        const double d = j[i].get<double>();
        if (!(std::fabs(d) <= FLT_MAX))
        {
            Fail(place, std::string("expected ") + expected + ", element " + std::to_string(i) + " is out of range");
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

void JsonReader::Field(const char* name, Vector2& v)
{
    std::string place;
    if (const json* j = Take(name, place))
    {
        float f[2];
        if (Floats(*j, place, f, 2, "a list of 2 numbers [x, y]"))
            v = {f[0], f[1]};
    }
}

void JsonReader::Field(const char* name, Vector3& v)
{
    std::string place;
    if (const json* j = Take(name, place))
    {
        float f[3];
        if (Floats(*j, place, f, 3, "a list of 3 numbers [x, y, z]"))
            v = {f[0], f[1], f[2]};
    }
}

void JsonReader::Field(const char* name, Vector4& v)
{
    std::string place;
    if (const json* j = Take(name, place))
    {
        float f[4];
        if (Floats(*j, place, f, 4, "a list of 4 numbers"))
            v = {f[0], f[1], f[2], f[3]};
    }
}

// The length picks the form: four numbers are quaternion components, as JsonWriter puts them out,
// and anything else must be three Euler angles.
void JsonReader::Field(const char* name, Quaternion& v)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    float f[4];
    if (j->is_array() && j->size() == 4)
    {
        // Components typed by hand or rounded in text are seldom of unit length, so they are
        // normalized.
        if (Floats(*j, place, f, 4, "a rotation"))
            v = Quaternion(f[0], f[1], f[2], f[3]).Normalized();
    }
    else if (Floats(*j, place, f, 3, "Euler angles in degrees [x, y, z]"))
        v = Quaternion::Euler(f[0], f[1], f[2]);
}

void JsonReader::Field(const char* name, Color& v)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    if (j->is_string())
    {
        auto c = ColorUtility::ParseHtmlString(j->get<std::string>());
        if (!c)
            return Fail(place, "'" + j->get<std::string>() + "' is not a colour (use \"#RRGGBB\" or \"#RRGGBBAA\")");
        v = *c;
        return;
    }
    float f[4] = {0, 0, 0, 1};
    // Three numbers leave out alpha, which becomes 1 (opaque).
    if (j->is_array() && j->size() == 3)
    {
        if (Floats(*j, place, f, 3, "a colour"))
            v = Color(f[0], f[1], f[2], 1.0f);
        return;
    }
    if (Floats(*j, place, f, 4, "a colour (\"#RRGGBB\" or [r, g, b, a])"))
        v = Color(f[0], f[1], f[2], f[3]);
}

// Finds the target object by id, relative path or path from a root, then lets `pick` choose what
// the field refers to on it. Only the id is stored.
void JsonReader::Field(const char* name, RefField ref)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    if (j->is_null())
    {
        *ref.id = {};
        return;
    }
    // Reads the form JsonWriter gives a reference, {"$id": [index, generation]}. It is accepted
    // only while copying; otherwise such an object fails the text check below.
    if (m_Ctx.copyMap && j->is_object() && j->contains("$id"))
    {
        // A copy: ids of the copied tree move to the copies, others stay.
        const json& a = (*j)["$id"];
        ObjectId id{a[0].get<uint32_t>(), a[1].get<uint32_t>()};
        if (m_Ctx.copyMap)
        {
            auto it = m_Ctx.copyMap->find(Key(id));
            if (it != m_Ctx.copyMap->end())
                id = it->second;
        }
        *ref.id = id;
        return;
    }
    if (!j->is_string())
        return Fail(place, std::string("expected a path to a ") + ref.typeName + " or null, got " + Describe(*j));
    std::string path = j->get<std::string>();
    GameObject* target = nullptr;
    if (path == ".")
        target = m_Ctx.self;
    else if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0)
    {
        Transform* t = m_Ctx.self ? m_Ctx.self->transform() : nullptr;
        std::string_view rest = path;
        // Each leading "../" climbs one parent and each "./" stays put. "../../Wing" climbs twice
        // and then looks for "Wing"; climbing past a root makes t null, which ends as "no object
        // at path".
        while (t && (rest.rfind("../", 0) == 0 || rest.rfind("./", 0) == 0))
        {
            if (rest.rfind("../", 0) == 0)
            {
                t = t->parent();
                rest.remove_prefix(3);
            }
            else
                rest.remove_prefix(2);
        }
        // With nothing left after the prefixes, as in "../", the object reached is itself the
        // target.
        if (t && !rest.empty())
            t = t->Find(rest);
        target = t ? t->gameObject() : nullptr;
    }
    else if (m_Ctx.roots)
    {
        // "Plane/Body/Model" splits into the root name "Plane" and the rest "Body/Model"; without
        // a slash the whole text is the root name.
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* r : *m_Ctx.roots)
            if (r && r->GetName() == first)
            {
                if (slash == std::string::npos)
                    target = r;
                else if (Transform* t = r->transform()->Find(std::string_view(path).substr(slash + 1)))
                    target = t->gameObject();
                // The first root with the name decides, even when the rest of the path is not
                // found under it; later roots of the same name are not tried.
                break;
            }
    }
    if (!target)
        return Fail(place, "no object at path '" + path + "' in this file");
    Object* o = ref.pick(target);
    if (!o)
        return Fail(place, "the object at '" + path + "' has no " + ref.typeName);
    *ref.id = o->Id();
}

void JsonReader::TemplateField(const char* name, std::string& path)
{
    std::string place;
    if (const json* j = Take(name, place))
    {
        if (!j->is_string())
            return Fail(place, "expected a template path, got " + Describe(*j));
        path = j->get<std::string>();
        // An empty text is allowed and means no template.
        if (!path.empty())
            if (std::string why = CheckContentPath(path); !why.empty())
                return Fail(place, why);
    }
    // Runs for fields absent from the JSON too, so defaults are collected. Take left `place` empty
    // for those, so it is put together from the current frame and the field name.
    if (m_Ctx.templates && m_Error.empty() && !path.empty())
        m_Ctx.templates->emplace_back(path, place.empty() ? m_Stack.back().place + "." + (name ? name : "") : place);
}

// Takes a name, matched exactly, or its number. With first = 1 and two names, the second name
// gives 2, and the numbers 1 and 2 are accepted but 3 is not.
void JsonReader::EnumField(const char* name, int& v, const EnumInfo& info)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return;
    int count = static_cast<int>(info.names.size());
    if (j->is_string())
    {
        std::string s = j->get<std::string>();
        for (int i = 0; i < count; ++i)
            if (s == info.names[static_cast<size_t>(i)])
            {
                v = info.first + i;
                return;
            }
        std::string known;
        for (const char* n : info.names)
            known += (known.empty() ? "" : ", ") + std::string(n);
        return Fail(place, "'" + s + "' is not one of " + known);
    }
    int64_t i;
    if (IntegralNumber(*j, i) && i >= info.first && i < info.first + count)
    {
        v = static_cast<int>(i);
        return;
    }
    Fail(place, "expected one of the names of this choice, got " + Describe(*j));
}

// After false no frame was pushed, so calling EndStruct would pop the parent's frame.
bool JsonReader::BeginStruct(const char* name)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return false;
    if (!j->is_object())
    {
        Fail(place, "expected an object {...}, got " + Describe(*j));
        return false;
    }
    m_Stack.push_back(Frame{j, place});
    return true;
}

void JsonReader::EndStruct()
{
    // The frame's list of used keys is lost with the pop, so the check comes first.
    CheckFrame(m_Stack.back());
    m_Stack.pop_back();
}

// `count` is set only on success; the caller then reads that many elements, each Take moving on by
// one.
bool JsonReader::BeginList(const char* name, size_t& count)
{
    std::string place;
    const json* j = Take(name, place);
    if (!j)
        return false;
    if (!j->is_array())
    {
        Fail(place, "expected a list [...], got " + Describe(*j));
        return false;
    }
    count = j->size();
    Frame f{j, place};
    f.isList = true;
    m_Stack.push_back(std::move(f));
    return true;
}

void JsonReader::EndList() { m_Stack.pop_back(); }

// The bottom object collects the top-level fields and is what Result returns.
JsonWriter::JsonWriter() { m_Stack.push_back(json::object()); }

// Appends to a list, where names have no meaning, or sets a key in an object. A value without a
// name inside an object is dropped.
void JsonWriter::Put(const char* name, json value)
{
    json& top = m_Stack.back();
    if (top.is_array())
        top.push_back(std::move(value));
    else if (name)
        top[name] = std::move(value);
}

void JsonWriter::Field(const char* name, RefField ref)
{
    // An id that no longer resolves to an object is written as null, just like an unset one.
    if (!*ref.id || !Object::Resolve(*ref.id))
        Put(name, nullptr);
    else
        Put(name, json{{"$id", json::array({ref.id->index, ref.id->generation})}});
}

void JsonWriter::EnumField(const char* name, int& v, const EnumInfo& info)
{
    int i = v - info.first;
    // A value outside the named ones is kept as its plain number.
    if (i >= 0 && i < static_cast<int>(info.names.size()))
        Put(name, info.names[static_cast<size_t>(i)]);
    else
        Put(name, v);
}

// m_Names grows in step with m_Stack and remembers the key for EndStruct; an empty text stands for
// no name, as for a list element.
bool JsonWriter::BeginStruct(const char* name)
{
    m_Names.emplace_back(name ? name : "");
    m_Stack.push_back(json::object());
    return true;
}

// The finished value must leave the stack before Put, which writes to whatever is on top: by then,
// the parent.
void JsonWriter::EndStruct()
{
    json value = std::move(m_Stack.back());
    m_Stack.pop_back();
    std::string name = std::move(m_Names.back());
    m_Names.pop_back();
    Put(name.empty() ? nullptr : name.c_str(), std::move(value));
}

// The count is left as the caller passed it, since here the caller's own list sets how many
// elements follow.
bool JsonWriter::BeginList(const char* name, size_t&)
{
    m_Names.emplace_back(name ? name : "");
    m_Stack.push_back(json::array());
    return true;
}

// Closing is the same for both kinds: the finished array or object moves into its parent under the
// remembered name.
void JsonWriter::EndList() { EndStruct(); }
} // namespace sky::content
