/*
 * Registers the menus' component types and the methods their buttons call by name, then installs
 * the menus' hooks and reward owners. It is the single entry point that ties the menu classes to
 * the engine's registries and to the parts that reach the menus through interfaces.
 */
#include "menus/MenusTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"
#include "menus/CoinStore.h"
#include "menus/FakeLoading.h"
#include "menus/GD_Loading.h"
#include "menus/LevelSelectionController.h"
#include "menus/MainMenuLiveController.h"
#include "menus/MenuHooks.h"
#include "menus/MenuRewards.h"
#include "menus/ModesController.h"
#include "menus/PlaneCatalogue.h"
#include "menus/PlaneSelection.h"
#include "menus/PlaneStatsPanel.h"
#include "menus/SceneController.h"
#include "menus/SceneControllerHelper.h"
#include "menus/ScenesManagementScript.h"
#include "menus/ScrollSnap.h"
#include "progress/PlaneData.h"

namespace sky
{
void RegisterMenusTypes()
{
    // A new menu component needs its header included above and a line in this group. LevelReset,
    // Mode and others have no header of their own in the include list.
    ComponentTypes::Register<SceneController>();
    ComponentTypes::Register<SceneControllerHelper>();
    ComponentTypes::Register<FakeLoading>();
    ComponentTypes::Register<GD_Loading>();
    ComponentTypes::Register<ScenesManagementScript>();
    ComponentTypes::Register<LevelReset>();
    ComponentTypes::Register<PlaneData>();
    ComponentTypes::Register<PlaneSelection>();
    ComponentTypes::Register<Mode>();
    ComponentTypes::Register<ModesController>();
    ComponentTypes::Register<PlaneCatalogue>();
    ComponentTypes::Register<LevelSelectionController>();
    ComponentTypes::Register<ScrollSnap>();
    ComponentTypes::Register<PlaneStatsPanel>();
    ComponentTypes::Register<MainMenuLiveController>();
    ComponentTypes::Register<CoinStore>();

    // What the menus' buttons call (content names them in onClick).
    UiMethods::Register<SceneController>("NextScreen", &SceneController::NextScreen);
    // The string is the name content uses, and the pointer is what runs. Renaming the C++ method
    // is harmless if the string stays, but changing the string breaks the buttons that name it.
    UiMethods::Register<SceneController>("PreviousScreen", &SceneController::PreviousScreen);
    UiMethods::Register<SceneController>("OpenStore", &SceneController::OpenStore);
    UiMethods::Register<SceneController>("Exit", &SceneController::Exit);
    UiMethods::Register<ModesController>("SelectMode", &ModesController::SelectMode);
    // SelectLevel takes the level's number, while PlayLevel takes nothing and acts on the level
    // already chosen, so a button calling SelectLevel has to supply an int.
    UiMethods::Register<LevelSelectionController>("SelectLevel", &LevelSelectionController::SelectLevel);
    // The level screen's two _Awarded methods are not registered here, because MenuRewards.cpp
    // calls them directly when a claim is granted.
    UiMethods::Register<LevelSelectionController>("PlayLevel", &LevelSelectionController::PlayLevel);
    UiMethods::Register<PlaneSelection>("NextPlane", &PlaneSelection::NextPlane);
    UiMethods::Register<PlaneSelection>("PreviousPlane", &PlaneSelection::PreviousPlane);
    UiMethods::Register<PlaneSelection>("FlySelected", &PlaneSelection::FlySelected);
    UiMethods::Register<PlaneSelection>("BuyPlane", &PlaneSelection::BuyPlane);
    UiMethods::Register<PlaneSelection>("WatchUnlockVideo", &PlaneSelection::WatchUnlockVideo);
    UiMethods::Register<PlaneSelection>("WatchTrialVideo", &PlaneSelection::WatchTrialVideo);
    UiMethods::Register<PlaneSelection>("CloseNotEnoughCash", &PlaneSelection::CloseNotEnoughCash);
    UiMethods::Register<PlaneSelection>("OpenStoreForCoins", &PlaneSelection::OpenStoreForCoins);
    UiMethods::Register<PlaneSelection>("OnCongratsClaim", &PlaneSelection::OnCongratsClaim);
    UiMethods::Register<CoinStore>("ChoosePack", &CoinStore::ChoosePack);
    UiMethods::Register<CoinStore>("ConfirmPack", &CoinStore::ConfirmPack);
    UiMethods::Register<CoinStore>("CancelPack", &CoinStore::CancelPack);
    UiMethods::Register<CoinStore>("CloseGranted", &CoinStore::CloseGranted);
    UiMethods::Register<ScrollSnap>("Next", &ScrollSnap::Next);
    UiMethods::Register<ScrollSnap>("Previous", &ScrollSnap::Previous);
    UiMethods::Register<ScenesManagementScript>("ResetScene", &ScenesManagementScript::ResetScene);
    // The same name as the line above, but registered for another type, so the pair of type and
    // name tells the two apart.
    UiMethods::Register<LevelReset>("ResetScene", &LevelReset::ResetScene);
    // Needs no live controller at this point: only finder functions are handed over, and they look
    // for the screens when called.
    InstallMenuHooks();
    // Likewise passes only functions. The subjects and the screens are read when those run, so
    // this can come before any menu exists.
    InstallMenuRewards();
}
} // namespace sky
