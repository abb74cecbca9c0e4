/*
 * Lets code below the menus reach the scene and level controllers through two abstract interfaces.
 * Install hands over finder functions, which look up the current controller on each call and
 * return a static adapter, or null when there is none.
 */
#include "menus/MenuHooks.h"

#include "menus/LevelSelectionController.h"
#include "menus/SceneController.h"
#include "missions/LevelCatalogue.h"
#include "progress/Screens.h"

namespace sky
{
namespace
{
class LiveScreens final : public ScreenManager
{
public:
    Ref<SceneController> screens;

    GameObject* MainPlaneCam() override { return screens ? screens->MainPlaneCam.Get() : nullptr; }
    const std::string& CurrentScreenName() override
    {
        // Static because the function returns a reference, which must outlive the call.
        static const std::string none;
        return screens ? screens->m_CurrentScreenName : none;
    }
    void SetCurrentScreenName(const std::string& name) override
    {
        if (SceneController* s = screens.Get())
            s->m_CurrentScreenName = name;
    }
    std::shared_ptr<Prefab> PostMissionCamera() override
    {
        return screens ? screens->PostMissionCameraObject.Get() : nullptr;
    }
};

class LiveLevels final : public LevelCatalogue
{
public:
    Ref<LevelSelectionController> levels;

    bool FindLevel(const std::string& missionName, Modes& mode, LevelAttributes*& card) override
    {
        return levels && levels->FindLevel(missionName, mode, card);
    }
    int LevelCount(Modes mode) override { return levels ? static_cast<int>(levels->LevelsOf(mode).size()) : 0; }
};

ScreenManager* FindScreens()
{
    static LiveScreens live;
    // Set again at every lookup, since the one adapter outlives any controller it points to.
    live.screens = SceneController::Existing();
    return live.screens ? &live : nullptr;
}

LevelCatalogue* FindLevels()
{
    static LiveLevels live;
    live.levels = LevelSelectionController::Existing();
    return live.levels ? &live : nullptr;
}
} // namespace

void InstallMenuHooks()
{
    ScreenManager::Install(&FindScreens);
    LevelCatalogue::Install(&FindLevels);
}
} // namespace sky
