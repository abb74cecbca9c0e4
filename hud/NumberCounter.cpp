#include "hud/NumberCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/SoundsController.h"
#include "engine/ui/Text.h"

namespace sky
{
void NumberCounter::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, CountFPS);
    SKY_FIELD(v, Duration);
    SKY_FIELD(v, NumberFormat);
}

void NumberCounter::Awake()
{
    if (!m_Text)
        m_Text = GetComponent<Text>();
}

std::string NumberCounter::Format(int n) const
{
    std::string digits = std::to_string(std::abs(static_cast<long long>(n)));
    if (NumberFormat == "N0")
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

void NumberCounter::SimpleSetText(int amount)
{
    if (Text* t = m_Text.Get())
        t->SetText(Format(amount));
}

void NumberCounter::SetValue(int value)
{
    UpdateText(value);
    m_Value = value;
}

void NumberCounter::UpdateText(int newValue)
{
    StopCoroutine("CountText");
    m_Counting = false;
    Text* t = m_Text.Get();
    if (!t || !t->gameObject()->activeInHierarchy())
        return;
    StartCoroutine("CountText", CountText(newValue));
}

Routine NumberCounter::CountText(int newValue)
{
    m_Counting = true;
    const float wait = 1.0f / static_cast<float>(std::max(CountFPS, 1));
    int p = m_Value;
    double span = static_cast<double>(newValue - p) / (static_cast<double>(Duration) * std::max(CountFPS, 1));
    int step = static_cast<int>(newValue >= p ? std::ceil(span) : std::floor(span));
    if (step == 0)
        step = newValue >= p ? 1 : -1;
    while (p != newValue)
    {
        co_await WaitForSecondsRealtime{wait}; // also behind a still result
        if (p < newValue)
        {
            p = std::min(p + step, newValue);
            SimpleSetText(p);
        }
        else
        {
            p = std::max(p + step, newValue);
            if (Text* t = m_Text.Get())
                t->SetText("+" + Format(p));
        }
    }
    m_Counting = false;
    // The count's ticking (the caller started it on the effects player) ends with the count.
    if (SoundsController* s = SoundsController::Instance.Get())
        s->StopAudio();
}
} // namespace sky
