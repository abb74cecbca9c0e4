#pragma once
// One level card of the level-selection screen: which mission it starts (Name, a key into
// the catalogue), its zero-based levelID within its mode and what the card shows.
// Lifecycle: scene data on a card object; the level screen reads it (the references to the
// card's labels and buttons are filled by the menus work).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class LevelAttributes : public Behaviour
{
public:
    SKY_COMPONENT(LevelAttributes)
    int levelID = 0;
    int displayLevelID = 0;
    std::string Name;
    std::string DisplayName;
    std::string LevelDesc = "A quick brown fox jumps over the lazy dog.";
    int Reward = 0;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, levelID);
        SKY_FIELD(v, displayLevelID);
        SKY_FIELD(v, Name);
        SKY_FIELD(v, DisplayName);
        SKY_FIELD(v, LevelDesc);
        SKY_FIELD(v, Reward);
    }
};
} // namespace sky
