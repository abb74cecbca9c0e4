#include "menus/SceneController.h"

namespace sky
{
namespace
{
void VisitRef(FieldVisitor& v, const char* name, PrefabRef& ref) { Visit(v, name, ref); }
} // namespace

void SceneController::VisitPrefab(FieldVisitor& v, const char* name, PrefabRef& ref) { VisitRef(v, name, ref); }
} // namespace sky
