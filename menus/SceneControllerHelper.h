#pragma once
// What the screen flow must remember across a reload of the main scene: which screen to open
// next (the main menu after a start, the mode or level screen after leaving a mission).
//
// Lifecycle: one per process (PersistentBehaviourSingleton). The start-up scene holds it; a
// scene reloaded later finds it still there, and a copy in a reloaded scene removes itself.
// m_NextMissionNumber goes back to -1 on each activation.

#include <string>

#include "progress/BehaviourSingleton.h"

namespace sky
{
class SceneControllerHelper : public PersistentBehaviourSingleton<SceneControllerHelper>
{
public:
    SKY_COMPONENT(SceneControllerHelper)

    std::string m_RequiredScreen = "MainMenu";
    int m_CurrentRankNumber = 0;
    int m_NextMissionNumber = -1;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, m_RequiredScreen); }
    void OnEnable() override { m_NextMissionNumber = -1; }

    const std::string& RequiredScreen() const { return m_RequiredScreen; }
    void SetRequiredScreen(std::string name) { m_RequiredScreen = std::move(name); }
    // The helper, made (and kept across loads) when no scene holds one: a main scene started
    // on its own still remembers where to return after a reload.
    static SceneControllerHelper* Get();
};
} // namespace sky
