/*
 * Keeps the object hierarchy and turns local position, rotation and scale into world values on
 * demand. Setters write local values and call MarkDirty, which flags the whole subtree; getters
 * call UpdateWorld, which recomputes a flagged transform after its parents. World-space setters
 * first convert into the parent's space. A transform is listed either among its parent's children
 * or among its scene's roots, and SetParent keeps those lists, the scene pointers and the pose in
 * step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace sky
{
void Transform::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "position", m_LocalPosition);
    SKY_FIELD_NAMED(v, "rotation", m_LocalRotation);
    SKY_FIELD_NAMED(v, "scale", m_LocalScale);
    if (v.Writes())
    {
        // Loaded data need not hold a unit quaternion, and the world rotation of a root is a plain
        // copy of this value.
        m_LocalRotation = m_LocalRotation.Normalized();
        MarkDirty();
    }
}

void Transform::MarkDirty()
{
    // No early out on already-dirty children: every descendant's change count must move,
    // or a system that synced a child since it was last cleaned would miss this move.
    m_Dirty = true;
    ++m_ChangeCount;
    for (Transform* c : m_Children)
        c->MarkDirty();
}

void Transform::UpdateWorld() const
{
    // A clean flag can be trusted without looking at the parents because MarkDirty flags every
    // descendant of a changed transform.
    if (!m_Dirty)
        return;
    Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (m_Parent)
    {
        // The parent's cached fields are read directly below, so they must be brought up to date
        // first.
        m_Parent->UpdateWorld();
        m_World = m_Parent->m_World * local;
        m_WorldPosition = m_Parent->m_World.MultiplyPoint3x4(m_LocalPosition);
        // Composed from quaternions rather than taken from the matrix, so scale does not enter;
        // normalizing stops rounding errors from building up down the chain.
        m_WorldRotation = (m_Parent->m_WorldRotation * m_LocalRotation).Normalized();
    }
    else
    {
        m_World = local;
        m_WorldPosition = m_LocalPosition;
        m_WorldRotation = m_LocalRotation;
    }
    m_Dirty = false;
}

Vector3 Transform::position() const
{
    UpdateWorld();
    return m_WorldPosition;
}

Quaternion Transform::rotation() const
{
    UpdateWorld();
    return m_WorldRotation;
}

const Matrix4x4& Transform::localToWorldMatrix() const
{
    UpdateWorld();
    return m_World;
}

// Multiplies the scales up the chain per axis, 2 under a parent of 3 giving 6. Rotations are
// ignored, so the result is approximate when a parent is scaled unevenly and a child is turned.
Vector3 Transform::lossyScale() const
{
    Vector3 s = m_LocalScale;
    for (const Transform* p = m_Parent; p; p = p->m_Parent)
        s = Vector3::Scale(s, p->m_LocalScale);
    return s;
}

void Transform::SetPosition(const Vector3& p)
{
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q)
{
    // Solves parent * local = q for the local rotation.
    m_LocalRotation = m_Parent ? (Quaternion::Inverse(m_Parent->rotation()) * q).Normalized() : q.Normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetLocalPosition(const Vector3& p)
{
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    m_LocalRotation = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s)
{
    m_LocalScale = s;
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    return localToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const
{
    return localToWorldMatrix().Inverse().MultiplyVector(v);
}

void Transform::Translate(const Vector3& d, Space space)
{
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& e, Space space)
{
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    Quaternion q = Quaternion::Euler(e);
    if (space == Space::Self)
        SetLocalRotation(m_LocalRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space)
{
    if (space == Space::Self)
        SetLocalRotation(m_LocalRotation * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds the point back: a half turn about the y axis
    // through (1,0,0) takes (2,0,0) to (0,0,0).
    Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp)
{
    Vector3 d = target - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // kept.
    if (d.SqrMagnitude() > 1e-12f)
        SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const
{
    const Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* t = this;
    // Each pass consumes one name: "Body/Head" looks for a child "Body", then for "Head" below it.
    // Among equal names the first sibling wins, and a name not found makes t null and ends the
    // walk.
    while (!path.empty() && t)
    {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->m_Children)
            if (c->gameObject()->GetName() == part)
            {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and yields null, not the transform itself.
    return const_cast<Transform*>(t == this ? nullptr : t);
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // self-parenting.
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == ancestor)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (m_Parent)
    {
        auto& v = m_Parent->m_Children;
        return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
    }
    Scene* s = gameObject()->scene();
    if (!s)
        return 0;
    auto& v = s->m_Roots;
    return static_cast<int>(std::find(v.begin(), v.end(), gameObject()) - v.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto move = [index](auto& v, auto* item) {
        auto it = std::find(v.begin(), v.end(), item);
        if (it == v.end())
            return;
        v.erase(it);
        // Clamped after the removal, so index is the final place: moving A to 5 in A, B, C leaves
        // B, C, clamps to 2 and gives B, C, A.
        size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(v.size())));
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), item);
    };
    if (m_Parent)
        move(m_Parent->m_Children, this);
    else if (Scene* s = gameObject()->scene())
        move(s->m_Roots, gameObject());
    MarkDirty(); // draw order of UI follows sibling order
}

void Transform::SetAsLastSibling()
{
    // This count still includes the object itself; the clamp in SetSiblingIndex brings it down to
    // the last place.
    int n = m_Parent ? m_Parent->childCount()
                     : (gameObject()->scene() ? static_cast<int>(gameObject()->scene()->m_Roots.size()) : 0);
    SetSiblingIndex(n);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent)
        return;
    // A cycle would make the walks up to the root, and MarkDirty's recursion, run without end.
    if (!SKY_ASSERT(!(parent && parent->IsChildOf(this)), "Cannot make '" + gameObject()->GetName() +
                                                              "' a child of its own descendant '" +
                                                              parent->gameObject()->GetName() + "'"))
        return;
    // Taken before any link changes, because these getters work through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    GameObject* go = gameObject();
    if (m_Parent)
        std::erase(m_Parent->m_Children, this);
    else if (go->m_Scene)
        std::erase(go->m_Scene->m_Roots, go);

    m_Parent = parent;
    // Without a parent the object joins the end of the root list of the scene it is already in.
    if (parent)
    {
        parent->m_Children.push_back(this);
        Scene* newScene = parent->gameObject()->m_Scene;
        if (newScene != go->m_Scene)
        {
            // The whole subtree moves scene with its new parent.
            std::vector<Transform*> stack{this};
            while (!stack.empty())
            {
                Transform* t = stack.back();
                stack.pop_back();
                t->gameObject()->m_Scene = newScene;
                for (Transform* c : t->m_Children)
                    stack.push_back(c);
            }
        }
    }
    else if (go->m_Scene)
        go->m_Scene->m_Roots.push_back(go);

    // Otherwise the local values stay as they are and the object moves with its new parent's
    // space.
    if (worldPositionStays)
    {
        if (parent)
        {
            m_LocalPosition = parent->InverseTransformPoint(worldPos);
            m_LocalRotation = (Quaternion::Inverse(parent->rotation()) * worldRot).Normalized();
            Vector3 ps = parent->lossyScale();
            // A world scale of 6 under a parent of 3 becomes 2. For a parent scale of 0 the world
            // value is kept, avoiding a division by zero.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            m_LocalScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        }
        else
        {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    // Needed even when the local values are unchanged, since the parent they are relative to is
    // new.
    MarkDirty();
    // Comes last, when links, scene and pose are final.
    World::OnActiveChanged(go);
}

void Transform::DetachChildren()
{
    // SetParent removes the child from this list, so the loop takes the last one until none is
    // left. Children A, B therefore join the scene roots as B, A.
    while (!m_Children.empty())
        m_Children.back()->SetParent(nullptr, true);
}
} // namespace sky
