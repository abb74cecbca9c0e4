#include "missions/MissionsManager.h"

#include "missions/InteractionManager.h"

namespace sky
{
void MissionsManager::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, mission);
    SKY_FIELD(v, currentMission);
    SKY_FIELD(v, m_SelectedMission);
}
} // namespace sky
