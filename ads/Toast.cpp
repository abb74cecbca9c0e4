/*
 * Puts a text on the label, shows the panel and counts Seconds down in Update until the panel is
 * hidden again; a Show in the meantime replaces the text and restarts the count.
 */
#include "ads/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace sky
{
void Toast::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Panel);
    SKY_FIELD(v, Label);
    SKY_FIELD(v, Seconds);
}

void Toast::Awake()
{
    ClaimInstance();
    SetActiveIf(Panel, false);
}

void Toast::Show(const std::string& text)
{
    Debug::Log("toast: " + text);
    Toast* t = Existing();
    if (!t)
        return;
    t->m_Text = text;
    t->m_Left = t->Seconds;
    if (Text* label = t->Label.Get())
        label->SetText(text);
    SetActiveIf(t->Panel, true);
}

void Toast::Update()
{
    // At rest m_Left stays at or below zero, so the panel is switched off once per toast.
    if (m_Left <= 0)
        return;
    // Real time: a toast goes even while the game stands still.
    m_Left -= Time::unscaledDeltaTime();
    if (m_Left <= 0)
        SetActiveIf(Panel, false);
}
} // namespace sky
