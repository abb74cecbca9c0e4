/*
 * Fills two bars and a percentage text from a timer, not from real loading work, and hides the
 * cover when the count passes 100; a second behaviour removes its cover after a short delay.
 */
#include "ads/LoadingProgress.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sky
{
void LoadingProgress::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, fillAmount1);
    SKY_FIELD(v, fillAmount2);
    SKY_FIELD(v, ShowLoadingAmount);
    SKY_FIELD_RANGE(v, multiplaxer, 0, 10000);
}

void LoadingProgress::OnEnable()
{
    // Update counts scaled time, so a time scale left at 0 would hold the cover at 0% for good.
    Time::SetTimeScale(1);
    if (Image* f = fillAmount1.Get())
        f->SetFillAmount(0);
    if (Image* f = fillAmount2.Get())
        f->SetFillAmount(0);
    if (Text* t = ShowLoadingAmount.Get())
        t->SetText("0%");
    loadingProgress = 0;
}

void LoadingProgress::Update()
{
    // A multiplaxer of 50 fills the bar in two seconds; 0 would never finish.
    loadingProgress += Time::deltaTime() * static_cast<float>(multiplaxer);
    if (loadingProgress <= 100)
    {
        if (Image* f = fillAmount1.Get())
            f->SetFillAmount(loadingProgress / 100);
        if (Image* f = fillAmount2.Get())
            f->SetFillAmount(loadingProgress / 100);
        if (Text* t = ShowLoadingAmount.Get())
            // Cut to a whole percent; a step's float rounding must not show 64 where 65 is due.
            t->SetText(std::to_string(static_cast<int>(loadingProgress + 1e-3f)) + "%");
        return;
    }
    gameObject()->SetActive(false);
}

void DestroyAdsLoadPannel::OnEnable() { Destroy(gameObject(), 0.3f); }
} // namespace sky
