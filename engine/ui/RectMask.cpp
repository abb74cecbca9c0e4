/*
 * Lets a field visitor read or write the mask's showMaskGraphic flag.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Fields.h"

namespace sky
{
void Mask::Visit(FieldVisitor& v) { SKY_FIELD_NAMED(v, "showMaskGraphic", m_ShowMaskGraphic); }
} // namespace sky
