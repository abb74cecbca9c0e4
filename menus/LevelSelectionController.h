#pragma once
// The level-selection screen's record of which missions make up each mode: one ordered list
// of level cards per mode. The screen itself (cards, locks, descriptions, video unlocks)
// comes with the menus work; the mission set-up and the headless runs read the lists.
//
// Lifecycle: a BehaviourSingleton of the gameplay scene; the cards are scene objects and the
// handles read null when they are gone.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "missions/LevelAttributes.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Modes.h"

namespace sky
{
class LevelSelectionController : public BehaviourSingleton<LevelSelectionController>
{
public:
    SKY_COMPONENT(LevelSelectionController)

    std::vector<Ref<LevelAttributes>> LevelAttrData_Tutorial;
    std::vector<Ref<LevelAttributes>> LevelAttrData_Cargo;
    std::vector<Ref<LevelAttributes>> LevelAttrData_Rescue;
    std::vector<Ref<LevelAttributes>> LevelAttrData_Career;
    std::vector<Ref<LevelAttributes>> LevelAttrData_FreeFlight;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, LevelAttrData_Tutorial);
        SKY_FIELD(v, LevelAttrData_Cargo);
        SKY_FIELD(v, LevelAttrData_Rescue);
        SKY_FIELD(v, LevelAttrData_Career);
        SKY_FIELD(v, LevelAttrData_FreeFlight);
    }

    std::vector<Ref<LevelAttributes>>& LevelsOf(Modes mode)
    {
        switch (mode)
        {
        case Modes::Tutorial: return LevelAttrData_Tutorial;
        case Modes::Cargo: return LevelAttrData_Cargo;
        case Modes::Rescue: return LevelAttrData_Rescue;
        case Modes::Career: return LevelAttrData_Career;
        default: return LevelAttrData_FreeFlight;
        }
    }
    // The mode and card of the mission named `missionName`; false when no card names it.
    bool FindLevel(const std::string& missionName, Modes& mode, LevelAttributes*& card)
    {
        for (int m = 0; m < kModeCount; ++m)
            for (const Ref<LevelAttributes>& r : LevelsOf(static_cast<Modes>(m)))
                if (LevelAttributes* c = r.Get(); c && c->Name == missionName)
                {
                    mode = static_cast<Modes>(m);
                    card = c;
                    return true;
                }
        return false;
    }
};
} // namespace sky
