#pragma once
// The level lists of the level-selection screen (menus/LevelSelectionController) as the
// mission set-up reads them: which mode and card a mission belongs to, and how many levels a
// mode has. The menus install it when their types are registered; without it no mission has
// a card.

#include <string>

#include "progress/Modes.h"
#include "progress/Screens.h"

namespace sky
{
class LevelAttributes;

class LevelCatalogue : public Installable<LevelCatalogue>
{
public:
    // The mode and card of the mission named `missionName`; false when no card names it.
    virtual bool FindLevel(const std::string& missionName, Modes& mode, LevelAttributes*& card) = 0;
    virtual int LevelCount(Modes mode) = 0;

protected:
    ~LevelCatalogue() = default;
};

} // namespace sky
