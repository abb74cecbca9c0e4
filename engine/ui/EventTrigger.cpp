/*
 * Binds the trigger's eight events to their content keys; each pointer handler in the class
 * invokes the matching event and drops the pointer data it was given.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Fields.h"

namespace sky
{
void EventTrigger::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "onPointerDown", onPointerDown);
    SKY_FIELD_NAMED(v, "onPointerUp", onPointerUp);
    SKY_FIELD_NAMED(v, "onPointerClick", onPointerClick);
    SKY_FIELD_NAMED(v, "onPointerEnter", onPointerEnter);
    SKY_FIELD_NAMED(v, "onPointerExit", onPointerExit);
    SKY_FIELD_NAMED(v, "onBeginDrag", onBeginDrag);
    SKY_FIELD_NAMED(v, "onDrag", onDrag);
    SKY_FIELD_NAMED(v, "onEndDrag", onEndDrag);
}
} // namespace sky
