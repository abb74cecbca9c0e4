#pragma once
// Shared set-up for the flight and camera tests: every component type registered, the content
// folder installed (layer names), physics running, and a clean world and clean process-wide
// flags around each test. Aircraft are built in code so each test shows the values it uses.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdsTypes.h"
#include "boosters/BoostersTypes.h"
#include "cameras/CamerasTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WaterCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "flight/AeroplaneController.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/FlightTypes.h"
#include "flight/GameController.h"
#include "flight/Haptics.h"
#include "hud/HudTypes.h"
#include "menus/MenusTypes.h"
#include "missions/MissionsTypes.h"
#include "progress/StaticVariables.h"
#include "tutorials/TutorialsTypes.h"

#include "app/GameTypes.h"

namespace sky::test
{
inline void RegisterAllTypes() { RegisterGameTypes(); }

// Calls a function from inside each physics step (FixedUpdate), where Time::deltaTime() is the
// step length, as the pilot input does.
class StepDriver : public Behaviour
{
public:
    SKY_COMPONENT(StepDriver)
    std::function<void()> onStep;
    void FixedUpdate() override
    {
        if (onStep)
            onStep();
    }
};

class FlightTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Log::SetStderr(false);
        RegisterAllTypes();
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        ASSERT_TRUE(Content::Install().IsOk());
        World::Clear();
        Physics::Init();
        ResetProcessState();
    }
    void TearDown() override
    {
        World::Clear();
        ResetProcessState();
        Log::SetStderr(true);
    }
    static void ResetProcessState()
    {
        CrossPlatformInputManager::Reset();
        StaticVariables::ResetStatics();
        Time::SetTimeScale(1);
        Haptics::ResetCount();
        AeroplaneController::PlaneInstantiated.Clear();
        AeroplaneController::OnPlaneHasTakenFlight.Clear();
        AeroplaneController::Crashed.Clear();
        AeroplaneController::OnObjectiveCompleted.Clear();
    }
    // Frames of 1/50 s, so each frame runs exactly one physics step.
    static void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            World::Tick(Time::kFixedDeltaTime);
    }
    static void Seconds(float s) { Steps(static_cast<int>(s / Time::kFixedDeltaTime + 0.5f)); }

    static int Layer(const char* name) { return Layers::NameToLayer(name); }

    // A bare aircraft: rigid body (no gravity unless asked) and flight model, started.
    static AeroplaneController* MakeAircraft(const Vector3& position = {0, 500, 0}, bool gravity = false,
                                             float mass = 1, float drag = 0.1f, float angularDrag = 0.05f)
    {
        GameObject* g = GameObject::Create("Aircraft");
        g->SetLayer(Layer("Aircraft"));
        g->transform()->SetPosition(position);
        Rigidbody* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetDrag(drag);
        rb->SetAngularDrag(angularDrag);
        rb->SetUseGravity(gravity);
        BoxCollider* box = g->AddComponent<BoxCollider>();
        box->SetSize({1, 1, 6});
        AeroplaneController* ac = g->AddComponent<AeroplaneController>();
        ac->m_LayersToDetectAltitudeFrom = Layers::GetMask({"Ground", "Water"});
        return ac;
    }

    // A flat ground box on the "Ground" layer with its top at `top`.
    static GameObject* MakeGround(float top = 0, const std::string& tag = "Untagged", float size = 4000)
    {
        GameObject* g = GameObject::Create("Ground");
        g->SetLayer(Layer("Ground"));
        g->SetTag(tag);
        g->transform()->SetPosition({0, top - 5, 0});
        g->AddComponent<BoxCollider>()->SetSize({size, 10, size});
        return g;
    }
};
} // namespace sky::test
