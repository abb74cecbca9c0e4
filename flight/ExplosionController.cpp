/*
 * Prepares a hidden explosion effect and shows it on the shared crash event. OnEnable finds the
 * effect, enlarges it, hides it and subscribes; OnDisable unsubscribes. Explode then switches off
 * the extra particles and the lights, and shows the effect unless the player's aircraft is
 * crashing into water.
 */
#include "flight/ExplosionController.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void ExplosionController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_ExtraParticles);
    SKY_FIELD(v, m_Lights);
}

void ExplosionController::Start() { m_IsPlayerPlane = GetComponent<AeroplaneController>() != nullptr; }

void ExplosionController::OnEnable()
{
    // Found among inactive objects too: the effect is kept switched off in the template.
    for (GameObject* g : World::AllObjects())
    {
        if (!g->CompareTag("ExplosionParticles"))
            continue;
        Transform* t = g->transform();
        // The tag may occur on other aircraft too, so the match must also lie in this object's own
        // hierarchy.
        if (t == transform() || t->IsChildOf(transform()))
        {
            m_ExplosionObject = g;
            t->SetLocalScale(t->localScale() * 2.0f);
            g->SetActive(false);
            break;
        }
    }
    AeroplaneController::Crashed.Add(this, &ExplosionController::Explode);
}

void ExplosionController::OnDisable() { AeroplaneController::Crashed.Remove(this, &ExplosionController::Explode); }

void ExplosionController::Explode()
{
    if (GameObject* g = m_ExtraParticles.Get())
        g->SetActive(false);
    if (GameObject* g = m_Lights.Get())
        g->SetActive(false);
    GameObject* explosion = m_ExplosionObject.Get();
    // Without a tagged effect the crash still switches off the particles and lights above.
    if (!explosion)
        return;
    AeroplaneController* ac = GetComponent<AeroplaneController>();
    if (m_IsPlayerPlane && ac && ac->WaterCrashing)
        return;
    explosion->SetActive(true);
}
} // namespace sky
