#include "menus/MenusTypes.h"

#include "engine/core/ComponentTypes.h"
#include "menus/SceneController.h"
#include "menus/PlaneData.h"

namespace sky
{
void RegisterMenusTypes()
{
    ComponentTypes::Register<SceneController>();
    ComponentTypes::Register<PlaneData>();
}
} // namespace sky
