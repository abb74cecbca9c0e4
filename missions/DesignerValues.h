#pragma once
// Copying the designer-set fields (those a component declares in Visit) from one component to
// another of the same class: the mission manager gives a freshly attached quest the values a
// mission's designer set on that mission's inactive settings copy of the quest.
//
// Lifecycle: a plain function; nothing is kept. References are copied as they are (they point
// at the same objects).

namespace sky
{
class Component;

// `from` and `to` must be of the same class; otherwise nothing is copied and false returned.
bool CopyDesignerValues(Component& from, Component& to);
} // namespace sky
