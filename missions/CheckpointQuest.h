#pragma once
// The quest of ordered checkpoints and the base of every quest kind: builds the working
// copy, connects it to the aircraft's take-off, objective, crash and creation events and
// runs the kind's per-step rule while the mission is open.
//
// Lifecycle: see Quest. Start subscribes; OnDisable/OnDestroy unsubscribe (Quest).

#include "missions/Quest.h"
#include "progress/Screens.h"

namespace sky
{
class GamePlayHud;

class CheckpointQuest : public Quest
{
public:
    SKY_COMPONENT(CheckpointQuest)

    // The HUD found when the mission started; null when there was none.
    GamePlayHud* m_gamePlayUIController = nullptr;
    float m_RequiredTimeInsideGreenZone = 18;
    float m_CurrentTime = 0;
    float m_progress = 0;

    // No arguments: a countdown ran out. Every quest connects it to the working copy's failure.
    static inline Event<> TimeOut;

    CheckpointQuest();
    void Init(Mission* mission) override;
    void TutorialsSetup() override;
    void Start() override;
    void FixedUpdate() override;

    virtual void MissionTypeSetup(Mission* mission);
    virtual void OnPlaneInstantiated(AeroplaneController* ac);
    virtual void EnableMissionUIObjects() {}
    virtual void MissionStarted(AeroplaneController* aeroplaneController);

protected:
    void Unsubscribe() override;
    // Adds a lesson behaviour to this quest's object.
    void AttachLesson(const char* typeName);
};
} // namespace sky
