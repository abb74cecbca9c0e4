/*
 * Turns elapsed game time into a bar: Update raises t from 0 to 1, eases the fills towards it and,
 * at 1, sets them full, stops and hides MyCanvas. AllowLerp is the running switch, set by
 * TriggerLerp after ResetAll has cleared the last run.
 */
#include "menus/FakeLoading.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sky
{
void FakeLoading::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, MyCanvas);
    SKY_FIELD(v, loadingText);
    SKY_FIELD(v, loadingFillers);
    SKY_FIELD(v, ReverseloadingFillers);
    SKY_FIELD(v, speedFactor);
    SKY_FIELD(v, timeToLoad);
}

void FakeLoading::SetFills(float fill, float reverse)
{
    for (const Ref<Image>& r : loadingFillers)
        if (Image* i = r.Get())
            i->SetFillAmount(fill);
    for (const Ref<Image>& r : ReverseloadingFillers)
        if (Image* i = r.Get())
            i->SetFillAmount(reverse);
}

void FakeLoading::ResetAll()
{
    t = 0;
    nLerp = 0;
    FillValue = 0;
    onceFlag = false;
    SetFills(0, 1);
    if (Text* text = loadingText.Get())
        text->SetText("0%");
}

void FakeLoading::TriggerLerp()
{
    ResetAll();
    AllowLerp = true;
}

void FakeLoading::OnEnable() { TriggerLerp(); }

void FakeLoading::Update()
{
    Time::SetTimeScale(1);
    if (!AllowLerp)
        return;
    // The floor of 0.01 seconds prevents a division by zero; with timeToLoad 2, a frame of 0.02 s
    // adds 0.01.
    t += Time::deltaTime() / std::max(timeToLoad, 0.01f);
    nLerp = Mathf::Clamp01(t);
    float k = Mathf::Clamp01(t);
    // The weight is t itself, so the bar trails early and catches up: a fill of 0 moves to 0.25 at
    // t = 0.5, and at t = 1 it lands on 1.
    for (const Ref<Image>& r : loadingFillers)
        if (Image* i = r.Get())
            i->SetFillAmount(i->fillAmount() + (nLerp - i->fillAmount()) * k);
    for (const Ref<Image>& r : ReverseloadingFillers)
        if (Image* i = r.Get())
            i->SetFillAmount(i->fillAmount() + (1 - nLerp - i->fillAmount()) * k);
    Image* first = loadingFillers.empty() ? nullptr : loadingFillers.front().Get();
    FillValue = first ? first->fillAmount() : nLerp;
    if (Text* text = loadingText.Get())
        text->SetText(std::to_string(static_cast<int>(std::ceil(FillValue * 100))) + " %");
    if (t >= 1)
    {
        if (Text* text = loadingText.Get())
            text->SetText("100 %");
        SetFills(1, 0);
        AllowLerp = false;
        SetActiveIf(MyCanvas, false);
    }
}
} // namespace sky
