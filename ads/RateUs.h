#pragma once
// The star-rating panel. RateUsCaller sits on a screen (the victory screen) and opens the
// rating panel when it is switched on after one of the levels listed in ActivateIfLevelId,
// until the player has rated once ("RateUsShown"). RateUsHandler is the panel: five stars
// ("Star1" .. "Star5", each calling FillImage with its share of five), a pointing hand, and the
// follow-up that invites a store review after four or five stars; its "RateStoreButton" opens
// the store page (the settings' storeUrl, https:// only) in the desktop's browser. While the
// panel shows it hides ToHideOnShowObjects.
//
// Lifecycle: plain behaviours of the screen that carries them. FillImage's wait is real time.

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace sky
{
class RateUsCaller : public Behaviour
{
public:
    SKY_COMPONENT(RateUsCaller)
    static constexpr const char* kShownKey = "RateUsShown";
    Ref<GameObject> RateUsPanel;
    std::vector<int> ActivateIfLevelId;
    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
};

class RateUsHandler : public Behaviour
{
public:
    SKY_COMPONENT(RateUsHandler)
    Ref<GameObject> Hand;
    Ref<GameObject> RatePannel;
    Ref<GameObject> ReviewObject;
    std::vector<Ref<GameObject>> ToHideOnShowObjects;
    std::vector<Ref<GameObject>> AllStars;
    int rateValue = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    // A star: fillAmount is its share of five (0.2 for one star, 1 for five).
    void FillImage(float fillAmount);
    // The follow-up's buttons.
    void OpenStorePage();
    void Close();

private:
    Routine Rated(float fillAmount);
};
} // namespace sky
