/*
 * Shows one aircraft's record as looked-up texts and as bars filled in proportion to a scale.
 * Switching the panel on and each later change of aircraft both end in Show, which redraws from
 * the record it is given and keeps nothing of the aircraft shown before.
 */
#include "menus/PlaneStatsPanel.h"

#include <cstdio>

#include "engine/core/Texts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sky
{
void PlaneStatsPanel::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_KindText);
    SKY_FIELD(v, m_SpeedText);
    SKY_FIELD(v, m_SpeedBar);
    SKY_FIELD(v, m_HandlingText);
    SKY_FIELD(v, m_HandlingBar);
    SKY_FIELD(v, m_WeightText);
    SKY_FIELD(v, m_WeightBar);
    SKY_FIELD(v, m_SpeedScale);
    SKY_FIELD(v, m_HandlingScale);
    SKY_FIELD(v, m_WeightScale);
}

void PlaneStatsPanel::OnEnable()
{
    PlaneCatalogue::OnPlaneChanged.Add(this, &PlaneStatsPanel::Show);
    // A change raised while the panel was off was not heard, so the current aircraft is fetched
    // once here.
    if (PlaneCatalogue* c = PlaneCatalogue::Existing())
        if (const PlaneCatalogue::Plane* p = c->CurrentPlane())
            Show(*p);
}

void PlaneStatsPanel::OnDisable() { PlaneCatalogue::OnPlaneChanged.Remove(this, &PlaneStatsPanel::Show); }

void PlaneStatsPanel::Show(const PlaneCatalogue::Plane& plane)
{
    // A scale of zero or less gives an empty bar instead of a division by zero; a speed of 325
    // against 650 fills half.
    auto bar = [](Image* image, float value, float scale) {
        if (image)
            image->SetFillAmount(scale > 0 ? value / scale : 0.0f);
    };
    const PlaneRecord& d = plane.data;
    if (Text* t = m_KindText.Get())
        t->SetText(Texts::Get("Plane." + plane.key + ".Kind"));
    if (Text* t = m_SpeedText.Get())
        t->SetText(Texts::Format("Plane.SpeedValue", {std::to_string(d.m_MaxSpeed)}));
    bar(m_SpeedBar.Get(), static_cast<float>(d.m_MaxSpeed), m_SpeedScale);
    if (Text* t = m_HandlingText.Get())
        t->SetText(Texts::Format("Plane.HandlingValue", {std::to_string(d.m_Handling)}));
    bar(m_HandlingBar.Get(), static_cast<float>(d.m_Handling), m_HandlingScale);
    char weight[32];
    // One decimal below ten, none from there up: 7.5 stays 7.5, while 12.4 becomes 12.
    std::snprintf(weight, sizeof weight, d.m_Weight < 10 ? "%.1f" : "%.0f", d.m_Weight);
    if (Text* t = m_WeightText.Get())
        t->SetText(Texts::Format("Plane.WeightValue", {weight}));
    bar(m_WeightBar.Get(), d.m_Weight, m_WeightScale);
}
} // namespace sky
