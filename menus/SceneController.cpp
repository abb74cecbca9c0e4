/*
 * Moves the game between named screens and starts the flight when a mission's intro ends. The step
 * methods choose m_CurrentIndex; ToggleCurrentScreen then announces the screen, switches the whole
 * list off, and either opens the main menu directly or leaves the rest to LoadingRoutine, which
 * runs the loading panel and switches the new screen on. Flags in StaticVariables decide which
 * waits and interstitials are skipped. The intro hides the current screen when it starts; when it
 * ends, the aircraft is placed before the gameplay screen is asked for.
 */
#include "menus/SceneController.h"

#include <algorithm>

#include "ads/AdPlacements.h"
#include "cameras/AutoCam.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flight/AircraftSpawner.h"
#include "menus/CoinStore.h"
#include "menus/FakeLoading.h"
#include "menus/PlaneSelection.h"
#include "menus/SceneControllerHelper.h"
#include "missions/CutSceneManager.h"
#include "missions/MissionsManager.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
const char* const kDailyRewardsShownOnce = "DailyRewardsShownOnce";
// Each half of the loading panel's wait between two screens (seconds of game time).
constexpr float kLoadingHalf = 1.25f;
} // namespace

void SceneController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, DailyRewardsPanel);
    SKY_FIELD(v, m_BackButton);
    SKY_FIELD(v, m_Loading);
    SKY_FIELD(v, m_FakeLoading);
    SKY_FIELD(v, noAdLoadTime);
    SKY_FIELD(v, withAdLoadTime);
    SKY_FIELD(v, CameraObject);
    SKY_FIELD(v, PostMissionCameraObject);
    SKY_FIELD(v, MainPlaneCam);
    SKY_FIELD(v, m_PreviousIndex);
    SKY_FIELD(v, m_startIndex);
    SKY_FIELD(v, m_CurrentScreenName);
    SKY_FIELD(v, m_Screens);
    SKY_FIELD(v, m_PlaneSelection);
    SKY_FIELD(v, m_DefaultAircraft);
}

void SceneController::Awake() { ChooseFirstScreen(); }

void SceneController::ChooseFirstScreen()
{
    // A scene with no screens (a development scene) keeps the screen name its content gives.
    if (m_Screens.empty())
        return;
    // The empty check has to come first: with no screens the upper bound would be -1, below the
    // lower one, which std::clamp does not allow. With six screens a start index of 9 becomes 5.
    m_startIndex = std::clamp(m_startIndex, 0, static_cast<int>(m_Screens.size()) - 1);
    m_CurrentIndex = m_startIndex;
    if (SceneControllerHelper* helper = SceneControllerHelper::Instance())
    {
        int i = IndexOf(helper->RequiredScreen());
        if (i >= 0)
            m_CurrentIndex = i;
        else
            Debug::LogWarning("SceneController: no screen named \"" + helper->RequiredScreen() +
                              "\"; opening the main menu");
    }
    ToggleCurrentScreen();
}

void SceneController::OnEnable()
{
    CutSceneManager::OnCutSceneStarting.Add(this, &SceneController::OnIntroStarting);
    CutSceneManager::OnCutSceneEnded.Add(this, &SceneController::OnIntroEnded);
}

void SceneController::OnDisable()
{
    CutSceneManager::OnCutSceneStarting.Remove(this, &SceneController::OnIntroStarting);
    CutSceneManager::OnCutSceneEnded.Remove(this, &SceneController::OnIntroEnded);
}

int SceneController::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_Screens.size(); ++i)
        if (m_Screens[i].m_Name == name)
            return static_cast<int>(i);
    return -1;
}

void SceneController::SwitchScreen(size_t index, bool state)
{
    // A negative index cast to size_t turns into a huge number, so this one test refuses both ends
    // of the range.
    if (index >= m_Screens.size())
        return;
    for (const Ref<GameObject>& r : m_Screens[index].m_Objects)
        if (GameObject* g = r.Get())
            g->SetActive(state);
    for (const Ref<Canvas>& r : m_Screens[index].m_Canvases)
        if (Canvas* c = r.Get())
            c->SetEnabled(state);
}

void SceneController::NextScreen()
{
    if (m_Screens.empty())
        return;
    ++m_CurrentIndex;
    // Past the end the flow wraps to the start screen, which need not be index 0.
    if (m_CurrentIndex >= static_cast<int>(m_Screens.size()))
        m_CurrentIndex = m_startIndex;
    ToggleCurrentScreen();
}

void SceneController::PreviousScreen()
{
    if (m_Screens.empty())
        return;
    const std::string leaving = m_CurrentScreenName;
    // A recorded index of -1 means there is nowhere to go back to; the range check further down
    // turns it into the start screen.
    if (m_PreviousIndex == -1)
        m_CurrentIndex = -1;
    else if (--m_CurrentIndex < 0)
        m_CurrentIndex = m_startIndex;
    // The store is left for the screen that opened it, not for its neighbour in the list. With the
    // store at 5, opened from 2, the decrement above gives 4 and this replaces it with 2.
    if (leaving == "Store")
        m_CurrentIndex = m_PreviousIndex;
    // LoadingRoutine asks for no interstitial while this flag is set, so it is cleared before the
    // toggle below and does not outlast the aircraft screen.
    if (leaving == "PlaneSelection")
        StaticVariables::RewardedAdInProcess = false;
    // A back step with nowhere recorded to go back to lands on the main menu, never outside
    // the list.
    if (m_CurrentIndex < 0 || m_CurrentIndex >= static_cast<int>(m_Screens.size()))
        m_CurrentIndex = m_startIndex;
    ToggleCurrentScreen();
}

void SceneController::OpenStore()
{
    // A store switched off in the settings is not opened.
    if (CoinStore* coins = CoinStore::Existing(); coins && !coins->IsOpen())
        return;
    int store = IndexOf("Store");
    // Opening the store from itself would record the store as its own return screen, and the back
    // button could no longer leave it.
    if (store < 0 || m_CurrentIndex == store)
        return;
    m_PreviousIndex = m_CurrentIndex;
    m_CurrentIndex = store;
    ToggleCurrentScreen();
}

void SceneController::ToggleCurrentScreen()
{
    if (m_CurrentIndex < 0 || m_CurrentIndex >= static_cast<int>(m_Screens.size()))
        return;
    const std::string name = m_Screens[static_cast<size_t>(m_CurrentIndex)].m_Name;
    // Raised before m_CurrentScreenName changes, so a listener can still read there which screen
    // is being left.
    OnScreenChange.Invoke(name);
    m_CurrentScreenName = name;
    SetActiveIf(m_BackButton, m_CurrentIndex != m_startIndex);
    for (size_t i = 0; i < m_Screens.size(); ++i)
        SwitchScreen(i, false);
    // A load still waiting for an earlier screen would later switch that screen on over this one.
    // The stopped routine never reaches its own reset of m_LoadingRunning, so the flag is cleared
    // here. The string must match the one given to StartCoroutine below.
    StopCoroutine("LoadingRoutine");
    m_LoadingRunning = false;
    if (name == "MainMenu")
    {
        SetActiveIf(m_Loading, false);
        SwitchScreen(static_cast<size_t>(m_CurrentIndex), true);
        if (StaticVariables::showDailyNow)
        {
            // Cleared as it is used, so a later return to the menu does not ask for the panel
            // again unless the flag is set anew.
            StaticVariables::showDailyNow = false;
            SKY_INVOKE(ShowDailyRewards, 0.15f);
        }
        return;
    }
    StartCoroutine("LoadingRoutine", LoadingRoutine(name));
}

// Waits, then shows the screen that was current when it started. The name is taken by value
// because the coroutine outlives the caller's string across its waits, and the index is copied at
// the start for the same reason: m_CurrentIndex may have moved on by then.
Routine SceneController::LoadingRoutine(std::string name)
{
    m_LoadingRunning = true;
    const size_t index = static_cast<size_t>(m_CurrentIndex);
    const bool showAd = name != "MainMenu" && name != "GamePlay" && name != "ModeSelection";
    if (FakeLoading* bar = m_FakeLoading.Get())
        bar->timeToLoad = name == "ModeSelection" ? noAdLoadTime : withAdLoadTime;
    if (GameObject* cover = m_Loading.Get())
    {
        // Switched off and on again, so the bar starts from empty each time.
        cover->SetActive(false);
        cover->SetActive(true);
    }
    bool atOnce = false;
    if (StaticVariables::NextFromGamePlay)
    {
        // The first load after a flight uses the flag up whatever its screen is, but only mode
        // selection skips the wait because of it.
        StaticVariables::NextFromGamePlay = false;
        atOnce = name == "ModeSelection";
    }
    if ((StaticVariables::RestartedFromGamePlay && name == "ModeSelection") || name == "GamePlay")
        atOnce = true;
    if (!atOnce)
    {
        // The wait is split so that the interstitial is asked for halfway, under the loading
        // panel. The halves add up to 1.25 + 1.25 = 2.5 seconds, the same as the default bar
        // times; change them together, or the screen and the end of the bar drift apart.
        co_await WaitForSeconds{kLoadingHalf};
        if (showAd && !StaticVariables::RestartedFromGamePlay && !StaticVariables::RewardedAdInProcess &&
            PlayerPrefs::GetInt(StaticVariables::ComeFromSplash) != 1)
            Ads::ShowInterstitial(name);
        // On a restart the aircraft screen is never switched on; only the panel is removed.
        // m_CurrentScreenName is already "PlaneSelection", so OnIntroEnded still steps on to the
        // next screen from here.
        if (StaticVariables::RestartedFromGamePlay && name == "PlaneSelection")
        {
            SetActiveIf(m_Loading, false);
            m_LoadingRunning = false;
            co_return;
        }
        co_await WaitForSeconds{kLoadingHalf};
        if (name != "GamePlay")
            SwitchScreen(index, true);
        // The bar hides its own panel when it is full; a panel without one is hidden here.
        if (!m_FakeLoading)
            SetActiveIf(m_Loading, false);
        m_LoadingRunning = false;
        co_return;
    }
    SwitchScreen(index, true);
    SetActiveIf(m_Loading, false);
    m_LoadingRunning = false;
}

void SceneController::TurnCurrentScreen(bool state)
{
    // Neither the index nor the screen name changes, so OnIntroEnded can still tell which screen
    // the intro had hidden. SwitchScreen checks the upper bound.
    if (m_CurrentIndex >= 0)
        SwitchScreen(static_cast<size_t>(m_CurrentIndex), state);
}

// Works outside the flow: OnScreenChange is not raised, and the index goes to SIndex while
// m_CurrentIndex stays put, so NextScreen and PreviousScreen still count from the old place.
void SceneController::ToggleScreenEditor(const std::string& name)
{
    int i = IndexOf(name);
    if (i < 0)
        return;
    for (size_t k = 0; k < m_Screens.size(); ++k)
        SwitchScreen(k, false);
    SwitchScreen(static_cast<size_t>(i), true);
    m_CurrentScreenName = name;
    SIndex = i;
}

PrefabRef SceneController::ChosenAircraft() const
{
    // First match wins: the spawner's override, then the aircraft set on the cutscene manager,
    // then the default.
    if (!AircraftSpawner::TemplateOverride.empty())
        return PrefabRef(AircraftSpawner::TemplateOverride);
    if (CutSceneManager* cut = CutSceneManager::Existing(); cut && !cut->m_PlayerAircraft.Empty())
        return cut->m_PlayerAircraft;
    return m_DefaultAircraft;
}

void SceneController::SetGamePlay() { StartGamePlay(ChosenAircraft()); }

void SceneController::StartGamePlay(const PrefabRef& aircraftTemplate)
{
    // Loaded before anything else is touched: on failure the stored choice stays as it was and
    // neither a camera nor an aircraft is made.
    std::shared_ptr<Prefab> aircraft = aircraftTemplate.Get();
    if (!aircraft)
    {
        Debug::LogError("SceneController: cannot load the aircraft " + aircraftTemplate.Path());
        return;
    }
    PlayerPrefs::SetString(StaticVariables::CurrentSelectedPlane, aircraft->Name());
    MissionsManager* mm = MissionsManager::Existing();
    Mission* m = mm ? mm->GetCurrentMission() : nullptr;
    // Each missing link (manager, mission, spawn point) ends in a null here, and the flight still
    // starts, at the origin with no rotation.
    Transform* spawn = m ? m->SpawnPoint.Get() : nullptr;
    if (!spawn)
        Debug::LogError("SceneController: the mission has no spawn point; the aircraft starts at the origin");
    if (std::shared_ptr<Prefab> rig = CameraObject.Get())
    {
        MainPlaneCam = Instantiate(*rig, Vector3(), Quaternion::Identity());
        // The follow camera starts behind the aircraft, not at the world's origin under the
        // runway, so the first frame of the flight already shows it.
        if (GameObject* made = MainPlaneCam.Get(); made && spawn)
            if (AutoCam* cam = made->GetComponentInChildren<AutoCam>(true))
                cam->PlaceAt(spawn->position(), spawn->rotation());
    }
    GameObject* placed = Instantiate(*aircraft, spawn ? spawn->position() : Vector3(),
                                     spawn ? spawn->rotation() : Quaternion::Identity());
    AircraftSpawner::StandOnWheels(placed);
    StaticVariables::cameFromGamePlay = false;
}

void SceneController::OnIntroStarting() { TurnCurrentScreen(false); }

void SceneController::OnIntroEnded()
{
    // Must come before the screen change, so that the aircraft and its camera exist when the
    // gameplay screen is switched on.
    SetGamePlay();
    // Relies on the gameplay screen following the aircraft screen in m_Screens. The toggle inside
    // NextScreen also stops a load of the aircraft screen that is still waiting.
    if (m_CurrentScreenName == "PlaneSelection")
        NextScreen();
    else if (StaticVariables::RestartedFromGamePlay)
    {
        // ChooseFirstScreen reads this name when a controller is created, so it is kept in step
        // with the screen opened here.
        SceneControllerHelper::Get()->SetRequiredScreen("GamePlay");
        int i = IndexOf("GamePlay");
        if (i >= 0)
        {
            m_CurrentIndex = i;
            ToggleCurrentScreen();
        }
    }
    else if (int i = IndexOf("GamePlay"); i >= 0 && m_CurrentScreenName != "GamePlay")
    {
        // A mission started without the menus (a scripted run, --mission): straight to flight.
        m_CurrentIndex = i;
        ToggleCurrentScreen();
    }
}

void SceneController::ShowDailyRewards()
{
    if (PlayerPrefs::GetInt(kDailyRewardsShownOnce) == 1)
        return;
    // The preference is written only when there is a panel to show, so a scene without one does
    // not use up the single showing.
    if (GameObject* panel = DailyRewardsPanel.Get())
    {
        PlayerPrefs::SetInt(kDailyRewardsShownOnce, 1);
        panel->SetActive(true);
    }
}

void SceneController::Exit() { Platform::RequestQuit(); }
} // namespace sky
