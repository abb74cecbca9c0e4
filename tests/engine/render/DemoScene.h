/*
 * Builds a complete scene directly through the engine's objects, with no content files involved.
 * BuildDemoScene resets the shared render settings, creates the objects one after another and
 * returns pointers to the main ones. Shape makes the simple solid parts, first at default size;
 * the caller then sets the dimensions and rebuilds the mesh. All positions, sizes and the terrain
 * seed are fixed, so each call asks for the same scene.
 */
#pragma once
// A small island built in code: terrain with an airfield, sea, a runway, a few buildings, a
// checkpoint ring, an aircraft made of primitives, smoke and a trail. Shared by the render
// tests (screenshots to look at) and the render benchmark.

#include "engine/core/Core.h"
#include "engine/core/Terrain.h"
#include "engine/render/Render.h"

namespace sky::test
{
// Plain pointers that own nothing, valid only while the objects exist. The runway, buildings and
// aircraft parts have no entry and can be found by name or through their parent.
struct DemoScene
{
    GameObject* camera = nullptr;
    GameObject* sun = nullptr;
    GameObject* terrain = nullptr;
    GameObject* water = nullptr;
    GameObject* aircraft = nullptr;
    GameObject* ring = nullptr;
    GameObject* smoke = nullptr;
};

// Creates a named object with a mesh and one material. pos is in the parent's space, or in world
// space when parent is null. The mesh has the default dimensions, so changing a size afterwards
// needs another Rebuild.
inline GameObject* Shape(const char* name, MeshShape shape, const Vector3& pos, const Material& mat,
                         Transform* parent = nullptr)
{
    GameObject* go = GameObject::Create(name);
    if (parent)
        go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    auto* f = go->AddComponent<MeshFilter>();
    f->shape = shape;
    f->Rebuild();
    go->AddComponent<MeshRenderer>(mat);
    return go;
}

// Adds to whatever is already in the world and replaces the global render settings, so start from
// an empty world.
inline DemoScene BuildDemoScene()
{
    DemoScene s;
    // Must come before SetSun below, or it would undo the choice of sun.
    RenderSettings::Reset();

    s.sun = GameObject::Create("Sun");
    s.sun->transform()->SetEulerAngles({22, -140, 0});
    auto* sunLight = s.sun->AddComponent<Light>();
    sunLight->color = Color(1.0f, 0.95f, 0.86f);
    sunLight->intensity = 1.0f;
    RenderSettings::SetSun(sunLight);

    s.terrain = GameObject::Create("Island");
    auto* terrain = s.terrain->AddComponent<Terrain>();
    terrain->desc.sizeX = terrain->desc.sizeZ = 3000;
    // 161 points along a side make 160 cells of 18.75 each.
    terrain->desc.resolution = 161;
    terrain->desc.baseHeight = -12;
    terrain->desc.hillHeight = 230;
    terrain->desc.featureSize = 900;
    terrain->desc.islandRadius = 1000;
    terrain->desc.seaFloor = -40;
    terrain->desc.seed = 7;
    FlatZone airfield;
    // Levels the ground at height 8 around z -600. The runway and buildings take their heights
    // from this 8, so they have to change together.
    airfield.center = {0, 8, -600};
    airfield.size = {140, 700};
    airfield.blend = 120;
    terrain->desc.flatZones.push_back(airfield);
    // The heights must exist before the mesh filter on the same object builds its surface from
    // them.
    terrain->Rebuild();
    auto* tf = s.terrain->AddComponent<MeshFilter>();
    tf->shape = MeshShape::terrain;
    tf->Rebuild();
    auto* tr = s.terrain->AddComponent<MeshRenderer>();
    tr->SetStatic(true);
    tr->material().texture = "noise";
    tr->material().textureScale = {120, 120};

    s.water = GameObject::Create("Sea");
    auto* wf = s.water->AddComponent<MeshFilter>();
    wf->shape = MeshShape::water;
    wf->size = {12000, 0, 12000};
    // Over 12000 this gives cells 125 wide.
    wf->segments = 96;
    wf->Rebuild();
    Material sea;
    sea.shader = ShaderKind::water;
    sea.color = Color(0.07f, 0.27f, 0.38f);
    s.water->AddComponent<MeshRenderer>(sea);

    Material runwayMat;
    runwayMat.texture = "runway";
    runwayMat.textureScale = {1, 3};
    // The slab is 0.1 thick and centred at 8.05, so its underside lies on the field at 8 and its
    // top stands clear at 8.1, which avoids flicker between the two surfaces.
    GameObject* runway = Shape("Runway", MeshShape::box, {0, 8.05f, -600}, runwayMat);
    runway->GetComponent<MeshFilter>()->size = {30, 0.1f, 600};
    runway->GetComponent<MeshFilter>()->Rebuild();
    runway->GetComponent<MeshRenderer>()->SetStatic(true);

    const Color walls[] = {{0.85f, 0.82f, 0.76f}, {0.75f, 0.45f, 0.35f}, {0.9f, 0.9f, 0.92f}};
    for (int i = 0; i < 9; ++i)
    {
        // The three sizes repeat after 3, 4 and 2 buildings, so all nine differ. Building 5 is 26
        // by 17 by 24.
        Vector3 size{14.0f + (i % 3) * 6.0f, 10.0f + (i % 4) * 7.0f, 16.0f + (i % 2) * 8.0f};
        // Three rows of three. Half the height is added to 8 so that each base rests on the field:
        // building 5 is centred at 101, 16.5, -660.
        Vector3 pos{45.0f + (i % 3) * 28.0f, 8 + size.y * 0.5f, -700.0f + (i / 3) * 40.0f};
        GameObject* b = Shape("Building", MeshShape::box, pos, Material::Lit(walls[i % 3]));
        b->GetComponent<MeshFilter>()->size = size;
        b->GetComponent<MeshFilter>()->Rebuild();
        b->GetComponent<MeshRenderer>()->SetStatic(true);
    }

    Material ringMat = Material::Lit(Color(1.0f, 0.78f, 0.1f));
    ringMat.emission = Color(0.35f, 0.22f, 0.0f);
    s.ring = Shape("Ring", MeshShape::torus, {-170, 60, -1250}, ringMat);
    auto* rf = s.ring->GetComponent<MeshFilter>();
    rf->radius = 14;
    rf->tubeRadius = 1.2f;
    rf->segments = 48;
    rf->rings = 12;
    rf->Rebuild();

    s.aircraft = GameObject::Create("Aircraft");
    // The parts below are children placed in local space, so moving or tilting this object carries
    // all of them along.
    s.aircraft->transform()->SetPosition({-235, 66, -1440});
    s.aircraft->transform()->SetEulerAngles({-8, 20, -15});
    Material body = Material::Lit(Color(0.9f, 0.2f, 0.15f));
    Material wing = Material::Lit(Color(0.95f, 0.95f, 0.95f));
    GameObject* fuselage = Shape("Fuselage", MeshShape::capsule, {0, 0, 0}, body, s.aircraft->transform());
    // The capsule stands upright along y, and this quarter turn lays it along the aircraft's
    // length.
    fuselage->transform()->SetLocalEulerAngles({90, 0, 0});
    fuselage->GetComponent<MeshFilter>()->radius = 0.9f;
    fuselage->GetComponent<MeshFilter>()->height = 9;
    fuselage->GetComponent<MeshFilter>()->Rebuild();
    GameObject* wings = Shape("Wings", MeshShape::box, {0, 0, 0.6f}, wing, s.aircraft->transform());
    wings->GetComponent<MeshFilter>()->size = {11, 0.2f, 1.8f};
    wings->GetComponent<MeshFilter>()->Rebuild();
    GameObject* tail = Shape("Tail", MeshShape::box, {0, 0.2f, -3.8f}, wing, s.aircraft->transform());
    tail->GetComponent<MeshFilter>()->size = {4, 0.15f, 1.0f};
    tail->GetComponent<MeshFilter>()->Rebuild();
    GameObject* fin = Shape("Fin", MeshShape::box, {0, 1.0f, -3.9f}, body, s.aircraft->transform());
    fin->GetComponent<MeshFilter>()->size = {0.15f, 1.8f, 1.1f};
    fin->GetComponent<MeshFilter>()->Rebuild();
    GameObject* tip = GameObject::Create("WingTip");
    tip->transform()->SetParent(s.aircraft->transform(), false);
    // Half of the wing's span of 11, so the trail starts right at the tip.
    tip->transform()->SetLocalPosition({5.5f, 0, 0.3f});
    auto* trail = tip->AddComponent<TrailRenderer>();
    trail->time = 2;
    trail->startWidth = 0.5f;
    trail->startColor = Color(1, 1, 1, 0.8f);

    s.smoke = GameObject::Create("Smoke");
    s.smoke->transform()->SetPosition({60, 10, -640});
    // Turns forward to point up, so the smoke rises.
    s.smoke->transform()->SetEulerAngles({-90, 0, 0});
    auto* ps = s.smoke->AddComponent<ParticleSystem>();
    ps->startLifetime = 6;
    ps->startSpeed = 4;
    ps->startSize = 6;
    ps->endSize = 2.5f;
    ps->startColor = Color(0.55f, 0.55f, 0.58f, 0.7f);
    ps->emissionRate = 12;
    ps->angle = 12;
    // Smoke already released stays where it is if the emitter moves.
    ps->simulationSpace = SimulationSpace::world;

    s.camera = GameObject::Create("Main Camera");
    s.camera->SetTag("MainCamera");
    s.camera->transform()->SetPosition({-260, 75, -1480});
    // Set after the position, since the direction is worked out from it. The camera stands behind
    // the aircraft and looks past it to the airfield.
    s.camera->transform()->LookAt({0, 30, -600});
    auto* cam = s.camera->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 6000;
    return s;
}
} // namespace sky::test
