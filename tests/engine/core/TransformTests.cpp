/*
 * Checks how transforms combine through parents, what reparenting keeps, and how the hierarchy is
 * ordered and searched. Each test builds a few named objects in the empty world of the shared
 * fixture and compares placements with results worked out by hand. The last test also reads the
 * call journal, to see that a change of parent carries the active state with it.
 */
#include "TestWorld.h"

using namespace sky;
using namespace sky::test;

namespace
{
class TransformTest : public WorldTest
{
};
} // namespace

TEST_F(TransformTest, WorldPlacementThroughParents)
{
    Transform* p = GameObject::Create("P")->transform();
    Transform* c = GameObject::Create("C")->transform();
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    // Passing false keeps the local values, so the child takes on the parent's scale and turn.
    c->SetParent(p, false);
    c->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees to (2, 0, 0) and moved by
    // 10 to (12, 0, 0).
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), Vector3::Right());
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    // A direction is rotated but not scaled, so its length stays 1; the vector below takes the
    // scale and becomes 2 long.
    ExpectNear(c->TransformDirection(Vector3::Forward()), Vector3::Right());
    ExpectNear(c->TransformVector(Vector3::Forward()), Vector3::Right() * 2);
    // Moving the parent moves the child.
    p->SetPosition({0, 5, 0});
    ExpectNear(c->position(), {2, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementWhenAsked)
{
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Transform* c = GameObject::Create("C")->transform();
    a->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 45, 0));
    b->SetPositionAndRotation({-4, 0, 7}, Quaternion::Euler(30, 0, 10));
    c->SetParent(a);
    c->SetPositionAndRotation({5, 5, 5}, Quaternion::Euler(0, 0, 20));
    c->SetParent(b, true);
    ExpectNear(c->position(), {5, 5, 5});
    EXPECT_NEAR(Quaternion::Angle(c->rotation(), Quaternion::Euler(0, 0, 20)), 0.0f, 1e-2f);
    // Now relative to b. Moving to a with false must carry these numbers over unchanged, so the
    // world position may jump.
    Vector3 local = c->localPosition();
    c->SetParent(a, false);
    ExpectNear(c->localPosition(), local);
    // A cycle is a mistake; where asserts do not stop the program it is refused.
    Assert::ScopedNonFatal nonFatal;
    // At this point c is a child of a, so this would close a loop. The guard above must still be
    // in scope here, and a has to stay without a parent.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderFindAndChangeCounts)
{
    Transform* p = GameObject::Create("P")->transform();
    Transform* x = GameObject::Create("X")->transform();
    Transform* y = GameObject::Create("Y")->transform();
    Transform* z = GameObject::Create("Z")->transform();
    for (Transform* t : {x, y, z})
        t->SetParent(p);
    EXPECT_EQ(z->GetSiblingIndex(), 2);
    // The order goes from X, Y, Z to Y, Z, X, and moving Z to the front then gives Z, Y, X.
    x->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), x);
    EXPECT_EQ(p->GetChild(0), y);
    z->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), z);
    EXPECT_EQ(p->Find("Y"), y);
    EXPECT_EQ(p->Find("Nope"), nullptr);
    uint32_t before = y->ChangeCount();
    (void)y->position(); // cleaning does not count as a change
    // Y itself is not touched; its count must rise because its world placement depends on the
    // parent.
    p->SetPosition({1, 0, 0});
    EXPECT_GT(y->ChangeCount(), before);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates)
{
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->AddComponent<Recorder>();
    p->SetActive(false);
    // Throws away the calls made while setting up, so the journal below holds what reparenting
    // alone caused.
    Take();
    c->transform()->SetParent(p->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
}
