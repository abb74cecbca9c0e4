/*
 * Raises onClick for left-button clicks and for Press from code; both go through the same IsUsable
 * check, so an unusable button stays silent.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"

namespace sky
{
void Button::Visit(FieldVisitor& v)
{
    Selectable::Visit(v);
    SKY_FIELD_NAMED(v, "onClick", onClick);
}

void Button::OnPointerClick(const PointerEventData& e)
{
    if (e.button != MouseButton::Left)
        return;
    Press();
}

bool Button::Press()
{
    if (!IsUsable())
        return false;
    onClick.Invoke();
    return true;
}
} // namespace sky
