#pragma once
// The garage's stats panel: what the aircraft on display is, how fast it goes, how quickly it
// turns and what it weighs, as figures and as bars against the scales below (the fastest jet,
// the nimblest aerobatic plane, the heaviest cargo plane fill a bar).
//
// Lifecycle: on the aircraft screen's panel; follows PlaneCatalogue::OnPlaneChanged while
// active and shows the aircraft on display when it is switched on.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "menus/PlaneCatalogue.h"

namespace sky
{
class Image;
class Text;

class PlaneStatsPanel : public Behaviour
{
public:
    SKY_COMPONENT(PlaneStatsPanel)
    Ref<Text> m_KindText;
    Ref<Text> m_SpeedText;
    Ref<Image> m_SpeedBar;
    Ref<Text> m_HandlingText;
    Ref<Image> m_HandlingBar;
    Ref<Text> m_WeightText;
    Ref<Image> m_WeightBar;
    // What fills a bar: top speed (display units), turn rate (degrees a second), tonnes.
    float m_SpeedScale = 650;
    float m_HandlingScale = 70;
    float m_WeightScale = 40;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Show(const PlaneCatalogue::Plane& plane);
};
} // namespace sky
