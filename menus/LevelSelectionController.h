#pragma once
// The level screen: one ordered list of level cards per mode, the open levels playable, the
// first locked one with an unlock-by-video button, the later ones with a play-once-by-video
// button; the selected card's description; the swipe hint the first time; the play button
// only for open levels. Choosing a level records the mission for the set-up and the
// aircraft screen.
//
// Lifecycle: a BehaviourSingleton on the level screen (claimed on creation, so the lists are
// found while the screen is hidden). Each activation rebuilds the screen from the saved
// counters; the cards are scene objects and the handles read null when they are gone.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "missions/LevelAttributes.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Modes.h"

namespace sky
{
class Image;
class ScrollSnap;
class Text;

class LevelSelectionController : public BehaviourSingleton<LevelSelectionController>
{
public:
    SKY_COMPONENT(LevelSelectionController)

    Ref<GameObject> SwipeInstPanel;
    Ref<GameObject> PlayBtn;
    Ref<GameObject> m_MissionDescriptionPanel;
    Ref<Text> m_MissionDescriptionText;
    Ref<Image> RankImg;
    // The title of the screen: the chosen mode's name.
    Ref<Text> m_ModeTitleText;
    Ref<ScrollSnap> LevelScrollSnap_Tutorial;
    Ref<ScrollSnap> LevelScrollSnap_Cargo;
    Ref<ScrollSnap> LevelScrollSnap_Rescue;
    Ref<ScrollSnap> LevelScrollSnap_Career;
    Ref<ScrollSnap> LevelScrollSnap_FreeFlight;
    std::vector<Ref<LevelAttributes>> LevelAttrData_Tutorial;
    std::vector<Ref<LevelAttributes>> LevelAttrData_Cargo;
    std::vector<Ref<LevelAttributes>> LevelAttrData_Rescue;
    std::vector<Ref<LevelAttributes>> LevelAttrData_Career;
    std::vector<Ref<LevelAttributes>> LevelAttrData_FreeFlight;
    Ref<LevelAttributes> CurrentLevelData;
    std::string m_Description;
    int currentUnlockedLevel = 0;
    bool FromSecondEnable = false;

    // The selected mission's allowed aircraft, read by the aircraft screen.
    static inline std::vector<std::string> RequiredPlanes;

    void Visit(FieldVisitor& v) override;
    void Awake() override { ClaimInstance(); }
    void OnEnable() override;
    void Start() override;

    std::vector<Ref<LevelAttributes>>& LevelsOf(Modes mode);
    ScrollSnap* ListOf(Modes mode);
    // The mode and card of the mission named `missionName`; false when no card names it.
    bool FindLevel(const std::string& missionName, Modes& mode, LevelAttributes*& card);

    void SelectLevel(int levelID);
    void PlayLevel();
    void Show_UnlockLevel_RewardedAd(int index);
    void UnlockLevel_Awarded();
    void UnlockLevel();
    void Show_PlayLevelOnce_RewardedAd(int index);
    void PlayLevelOnce_Awarded();
    void SelectInitialMission(int levelID);
    std::string GetDescription(const std::string& name);
    // The card of levelID in the current mode, or null.
    LevelAttributes* CardAt(int levelID);

private:
    void BuildScreen();
    void LabelCards();
    void ShowDetails(LevelAttributes& card);
    std::vector<Ref<LevelAttributes>>* m_Current = nullptr;
};
} // namespace sky
