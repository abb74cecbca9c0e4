#include "tutorials/TutorialsTypes.h"

#include "engine/core/ComponentTypes.h"
#include "tutorials/TutorialController.h"

namespace sky
{
void RegisterTutorialsTypes()
{
    ComponentTypes::Register<TutorialController>();
}
} // namespace sky
