#pragma once
// A checkpoint quest with a tilt lesson of its own: when the mission starts it waits until
// the nose may come up and shows the tilt-pitch hint, then, once the aircraft may roll, the
// tilt-roll hint. No mission uses it; it is kept for content that wants it.
// Lifecycle: as CheckpointQuest.

#include "missions/CheckpointQuest.h"

namespace sky
{
class TutorialQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(TutorialQuest)
    void MissionStarted(AeroplaneController* aeroplaneController) override;

private:
    Routine TiltHints();
    Ref<AeroplaneController> m_Aircraft;
};
} // namespace sky
