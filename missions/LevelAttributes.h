#pragma once
// One level card of the level-selection screen: which mission it starts (Name, a key into
// the catalogue), its zero-based levelID within its mode, what the card shows (reward, title,
// number, rank picture) and its controls: the card button, the lock, the selection mark and
// the unlock and play-once buttons that a locked card offers.
// Lifecycle: scene data on a card object; the level screen reads it and wires its buttons each
// time the screen is built. The references read null when the card has no such part.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sky
{

class LevelAttributes : public Behaviour
{
public:
    SKY_COMPONENT(LevelAttributes)
    int levelID = 0;
    int displayLevelID = 0;
    std::string Name;
    // A key of the text table: the card's title.
    std::string DisplayName;
    std::string LevelDesc = "A quick brown fox jumps over the lazy dog.";
    int Reward = 0;
    std::string RankSprite;
    Ref<Button> LevelBtn;
    Ref<Text> RewardText;
    Ref<Text> TitleText;
    Ref<Text> NumberText;
    Ref<GameObject> PlayLevelOnceBtn;
    Ref<GameObject> UnlockLevelBtn;
    Ref<GameObject> SelectedInd;
    Ref<GameObject> LevelLock;

    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, levelID);
        SKY_FIELD(v, displayLevelID);
        SKY_FIELD(v, Name);
        SKY_FIELD(v, DisplayName);
        SKY_FIELD(v, LevelDesc);
        SKY_FIELD(v, Reward);
        SKY_FIELD(v, RankSprite);
        SKY_FIELD(v, LevelBtn);
        SKY_FIELD(v, RewardText);
        SKY_FIELD(v, TitleText);
        SKY_FIELD(v, NumberText);
        SKY_FIELD(v, PlayLevelOnceBtn);
        SKY_FIELD(v, UnlockLevelBtn);
        SKY_FIELD(v, SelectedInd);
        SKY_FIELD(v, LevelLock);
    }
};
} // namespace sky
