#pragma once
// The quest of a night landing: objectives count in order from the first, and every marker
// shows from the aircraft's creation as guidance. The darkness is the mission's Timing.
// Lifecycle: see Quest; OnPlaneInit is subscribed at start and dropped with the others.

#include "missions/CheckpointQuest.h"

namespace sky
{
class NightLandQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(NightLandQuest)
    void Start() override;
    void OnPlaneInit(AeroplaneController* ac);

protected:
    void Unsubscribe() override;
};
} // namespace sky
