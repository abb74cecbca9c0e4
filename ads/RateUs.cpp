/*
 * Decides whether to ask for a rating, lights the stars the player picks and follows up on high
 * ratings. RateUsCaller checks the level and the saved key and opens the panel. In RateUsHandler,
 * FillImage shows the choice at once and starts Rated, which after a short wait saves the key,
 * then either offers the store page or closes.
 */
#include "ads/RateUs.h"

#include <algorithm>
#include <cmath>

#include "ads/ExternalLinks.h"
#include "analytics/AnalyticsCall.h"
#include "analytics/RemoteSettings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
std::string NumberText(float v)
{
    // Whole numbers as "4", others with what they need ("4.5").
    if (std::fabs(v - std::round(v)) < 1e-4f)
        return std::to_string(static_cast<int>(std::round(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
} // namespace

void RateUsCaller::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, RateUsPanel);
    SKY_FIELD(v, ActivateIfLevelId);
}

void RateUsCaller::OnEnable()
{
    const bool listed = std::find(ActivateIfLevelId.begin(), ActivateIfLevelId.end(), StaticVariables::LevelId) !=
                        ActivateIfLevelId.end();
    // The key is written when a rating is given, not when the panel opens, so a player who leaves
    // without rating is asked again.
    if (!listed || PlayerPrefs::HasKey(kShownKey))
    {
        gameObject()->SetActive(false);
        return;
    }
    SetActiveIf(RateUsPanel, true);
}

void RateUsHandler::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Hand);
    SKY_FIELD(v, RatePannel);
    SKY_FIELD(v, ReviewObject);
    SKY_FIELD(v, ToHideOnShowObjects);
    SKY_FIELD(v, AllStars);
}

void RateUsHandler::OnEnable()
{
    for (const Ref<GameObject>& g : ToHideOnShowObjects)
        SetActiveIf(g, false);
    SetActiveIf(RatePannel, true);
    SetActiveIf(ReviewObject, false);
    SetActiveIf(Hand, true);
    for (const Ref<GameObject>& s : AllStars)
        SetActiveIf(s, false);
}

void RateUsHandler::OnDisable()
{
    // Switches on each listed object, whatever its state was before the panel opened.
    for (const Ref<GameObject>& g : ToHideOnShowObjects)
        SetActiveIf(g, true);
}

void RateUsHandler::FillImage(float fillAmount)
{
    fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    // The small margin stops float error from lighting an extra star: 0.6 gives 2.9999, rounded up
    // to 3, and 0 lights none.
    rateValue = static_cast<int>(std::ceil(fillAmount * 5 - 1e-4f));
    for (size_t i = 0; i < AllStars.size(); ++i)
        SetActiveIf(AllStars[i], static_cast<int>(i) < rateValue);
    SetActiveIf(Hand, false);
    StartCoroutine("Rated", Rated(fillAmount));
}

Routine RateUsHandler::Rated(float fillAmount)
{
    co_await WaitForSecondsRealtime{0.25f};
    // Four stars or more; the margin lets a 0.8 that is slightly low still count.
    if (fillAmount >= 0.8f - 1e-4f)
    {
        SetActiveIf(ReviewObject, true);
        AnalyticsCall::Send("RateUs_Panel_Opened");
    }
    PlayerPrefs::SetInt(RateUsCaller::kShownKey, 1);
    SetActiveIf(RatePannel, false);
    AnalyticsCall::Send("RateUs_Stars_" + NumberText(fillAmount * 5));
    // Without a follow-up there is nothing more to show.
    if (fillAmount < 0.8f - 1e-4f)
        Close();
}

void RateUsHandler::OpenStorePage()
{
    // The panel closes whether or not the page could be opened.
    ExternalLinks::OpenHttps(RemoteSettings::GetString("storeUrl")).IgnoreError();
    Close();
}

void RateUsHandler::Close() { gameObject()->SetActive(false); }
} // namespace sky
