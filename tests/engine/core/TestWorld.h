#pragma once
// Shared fixture: every test starts from an empty world and leaves one behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace sky::test
{
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> j;
    return j;
}

// Writes every lifecycle call to the journal as "<object>.<call>".
class Recorder : public Behaviour
{
public:
    SKY_COMPONENT(Recorder)
    int updates = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { Journal().push_back(gameObject()->GetName() + "." + what); }
};

class WorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Clear();
        Journal().clear();
        Log::SetStderr(false);
    }
    void TearDown() override
    {
        World::Clear();
        Log::SetStderr(true);
    }
    // Frames of 1/60 s of real time.
    static void Frames(int n, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i)
            World::Tick(dt);
    }
    static std::vector<std::string> Take()
    {
        std::vector<std::string> j = Journal();
        Journal().clear();
        return j;
    }
};
// Component-wise closeness of two vectors.
inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace sky::test
