#include "menus/MenusTypes.h"

#include "engine/core/ComponentTypes.h"
#include "menus/LevelSelectionController.h"
#include "menus/MenuHooks.h"
#include "menus/PlaneCatalogue.h"
#include "menus/SceneController.h"
#include "progress/PlaneData.h"

namespace sky
{
void RegisterMenusTypes()
{
    ComponentTypes::Register<SceneController>();
    ComponentTypes::Register<PlaneData>();
    ComponentTypes::Register<PlaneCatalogue>();
    ComponentTypes::Register<LevelSelectionController>();
    InstallMenuHooks();
}
} // namespace sky
