#include "progress/ProgressTypes.h"

#include "engine/core/ComponentTypes.h"
#include "progress/PersistenGameData.h"

namespace sky
{
void RegisterProgressTypes() { ComponentTypes::Register<PersistenGameData>(); }
} // namespace sky
