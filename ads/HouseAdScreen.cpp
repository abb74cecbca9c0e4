/*
 * Draws the full-screen advert cards and the banner and MREC views, and runs the clock that
 * decides when a card may close. Open picks and fills a card, keeps the caller's callbacks and
 * stops game time. Update then counts real seconds, reports the reward and shows the close button
 * once CanClose agrees. Close, or the loss of the card's object, restores the time scale and
 * reports the end. ShowView only records a wish; Update turns the views on and off. Cards and
 * views draw promotions from one shared counter.
 */
#include "ads/HouseAdScreen.h"

#include <algorithm>
#include <cmath>

#include "ads/AdGuards.h"
#include "ads/AdPlacements.h"
#include "analytics/RemoteSettings.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Screens.h"

namespace sky
{
namespace
{
// Null when the card, the child or the component is absent, so callers test the result and a card
// may lack parts.
template <class T> T* Part(GameObject* card, std::string_view path)
{
    if (!card)
        return nullptr;
    Transform* t = card->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

GameObject* PartObject(GameObject* card, std::string_view path)
{
    if (!card)
        return nullptr;
    Transform* t = card->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void ShowIf(GameObject* g, bool state)
{
    if (g && g->activeSelf() != state)
        g->SetActive(state);
}

// The static keeps the returned reference valid after the call, as NextPromo's callers need.
const HousePromo& FallbackPromo()
{
    static const HousePromo p{"Game.Title", "Game.Subtitle", "plane", Color(0.1f, 0.2f, 0.4f, 1)};
    return p;
}
} // namespace

void HouseAdScreen::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, InterstitialCard);
    SKY_FIELD(v, RewardedCard);
    SKY_FIELD(v, AppOpenCard);
    SKY_FIELD(v, Banner);
    SKY_FIELD(v, MREC);
    SKY_FIELD(v, Promos);
    SKY_FIELD(v, CloseAfterSeconds);
}

// One Close serves the three cards because only one can be open at a time; it checks CanClose
// itself, so an early click does nothing.
void HouseAdScreen::Awake()
{
    ClaimInstance();
    for (GameObject* card : {InterstitialCard.Get(), RewardedCard.Get(), AppOpenCard.Get()})
    {
        if (!card)
            continue;
        card->SetActive(false);
        if (Button* b = Part<Button>(card, "AdCloseButton"))
            b->onClick.AddListener([this] { Close(); });
    }
    SetActiveIf(Banner, false);
    SetActiveIf(MREC, false);
}

// Goes round the list: with three promotions the picks are 0, 1, 2, 0. The reference points into
// Promos, so use it before that list changes.
const HousePromo& HouseAdScreen::NextPromo()
{
    if (Promos.empty())
        return FallbackPromo();
    const HousePromo& p = Promos[m_NextPromo % Promos.size()];
    ++m_NextPromo;
    return p;
}

// Parts a card lacks are skipped, which lets the banner, with no Body or Art, share this with the
// full cards.
void HouseAdScreen::Fill(GameObject* card, const HousePromo& promo)
{
    if (Text* t = Part<Text>(card, "Title"))
        t->SetText(Texts::Get(promo.Title));
    if (Text* t = Part<Text>(card, "Body"))
        t->SetText(Texts::Get(promo.Body));
    if (Image* art = Part<Image>(card, "Art"))
        art->SetColor(promo.Colour);
    if (Image* icon = Part<Image>(card, "Icon"))
        icon->SetSprite(promo.Icon);
}

// The remote value is held to 10 to 15 seconds: 0 gives 10 and 30 gives 15. It is read afresh at
// each call.
float HouseAdScreen::RewardedSeconds() const
{
    return std::clamp(static_cast<float>(RemoteSettings::GetDouble("houseAds.rewardedSeconds")), 10.0f, 15.0f);
}

bool HouseAdScreen::Open(AdFormat format, const std::string& /*source*/, End end)
{
    if (m_Open)
        return false;
    // A format that is neither rewarded nor app-open falls to the interstitial card.
    GameObject* card = format == AdFormat::Rewarded  ? RewardedCard.Get()
                       : format == AdFormat::AppOpen ? AppOpenCard.Get()
                                                     : InterstitialCard.Get();
    if (!card)
        return false;
    // The app-open card keeps its own content and uses up no promotion.
    if (format != AdFormat::AppOpen)
        Fill(card, NextPromo());
    // m_Open marks that a card is open; m_OpenRef tells Update whether its object still exists.
    m_Open = card;
    m_OpenRef = card;
    m_Format = format;
    m_End = std::move(end);
    m_Elapsed = 0;
    m_Earned = false;
    ShowIf(PartObject(card, "AdCloseButton"), false);
    if (Image* fill = Part<Image>(card, "Progress/Fill"))
        fill->SetFillAmount(0);
    // A phone's game stands still behind an advert; so does ours.
    m_ScaleBefore = Time::timeScale();
    // The old scale has to be saved before this line, or closing would restore 0 and leave the
    // game stopped.
    Time::SetTimeScale(0);
    card->SetActive(true);
    // Sets the countdown and the plane to their starting state before the first Update.
    Animate(0);
    return true;
}

// A rewarded card waits for its reward, however long it has shown; the others wait for
// CloseAfterSeconds.
bool HouseAdScreen::CanClose() const
{
    if (!m_Open)
        return false;
    return m_Format == AdFormat::Rewarded ? m_Earned : m_Elapsed >= CloseAfterSeconds;
}

void HouseAdScreen::Close()
{
    if (!CanClose())
        return;
    if (GameObject* card = m_OpenRef.Get())
        card->SetActive(false);
    m_Open = nullptr;
    m_OpenRef.Reset();
    Time::SetTimeScale(m_ScaleBefore);
    // The callbacks are moved out after the state and time scale are restored, so a closed
    // callback may open the next card without its callbacks being wiped or a scale of 0 being
    // saved.
    End end = std::move(m_End);
    m_End = {};
    if (end.closed)
        end.closed();
}

void HouseAdScreen::ShowView(AdFormat format, bool shown)
{
    if (format == AdFormat::Banner)
    {
        // Only a change from hidden to shown takes a new promotion; repeated calls leave the card
        // as it is.
        if (shown && !m_BannerShown)
            if (GameObject* b = Banner.Get())
                Fill(b, NextPromo());
        m_BannerShown = shown;
    }
    else if (format == AdFormat::MREC)
    {
        if (shown && !m_MRECShown)
            if (GameObject* m = MREC.Get())
                Fill(m, NextPromo());
        m_MRECShown = shown;
    }
}

// Tells whether the view has been asked for; Update may still be keeping it off the screen.
bool HouseAdScreen::ViewShown(AdFormat format) const
{
    return format == AdFormat::Banner ? m_BannerShown : format == AdFormat::MREC && m_MRECShown;
}

void HouseAdScreen::Animate(float dt)
{
    GameObject* card = m_OpenRef.Get();
    if (!card)
        return;
    if (Image* icon = Part<Image>(card, "Icon"))
    {
        // The icon pulses between 0.94 and 1.06 of its size.
        float s = 1.0f + 0.06f * std::sin(m_Elapsed * 3.0f);
        icon->transform()->SetLocalScale(Vector3(s, s, 1));
    }
    if (m_Format == AdFormat::Rewarded)
    {
        const float length = RewardedSeconds();
        const float done = std::clamp(m_Elapsed / length, 0.0f, 1.0f);
        if (Image* fill = Part<Image>(card, "Progress/Fill"))
            fill->SetFillAmount(done);
        if (Text* t = Part<Text>(card, "Countdown"))
        {
            // Rounded up: 15 seconds with 3.2 gone shows 12. The floor of 1 below keeps a 0 from
            // showing before the reward is earned.
            int left = static_cast<int>(std::ceil(length - m_Elapsed));
            t->SetText(m_Earned ? Texts::Get("Ad.RewardEarned")
                                : Texts::Format("Ad.RewardIn", {std::to_string(std::max(left, 1))}));
        }
        if (GameObject* sky = PartObject(card, "Sky"))
            if (RectTransform* plane = Part<RectTransform>(card, "Sky/Plane"))
                if (RectTransform* strip = sky->GetComponent<RectTransform>())
                {
                    // With a strip 800 wide the plane goes from -360 to 360, staying 40 inside
                    // each end, and bobs by 10 up and down.
                    float w = strip->sizeDelta().x;
                    plane->SetAnchoredPosition(
                        Vector2(-w * 0.5f + 40 + (w - 80) * done, 10.0f * std::sin(m_Elapsed * 2.2f)));
                }
    }
    (void)dt;
}

void HouseAdScreen::Update()
{
    // Unscaled time, because Open sets the time scale to 0 and a scaled clock would never let the
    // card close.
    const float dt = Time::unscaledDeltaTime();
    m_BannerClock += dt;
    // The banner stays on the menu screens: over a mission's intro, its flight or its result it
    // would cover the title, the objective and the result panel's top.
    if (GameObject* b = Banner.Get())
    {
        const bool visible = m_BannerShown && !RunningFlight::MissionUnderWay() && !ScreenManager::InGamePlay() &&
                             !m_Open && BannerMakeWay::Showing() == 0;
        if (b->activeSelf() != visible)
            b->SetActive(visible);
        // The clock also runs while the banner is hidden, so one that returns after more than 8
        // seconds changes its promotion at once.
        if (visible && m_BannerClock > 8)
        {
            m_BannerClock = 0;
            Fill(b, NextPromo());
        }
    }
    if (GameObject* m = MREC.Get())
    {
        const bool visible = m_MRECShown && !RunningFlight::Now() && !m_Open;
        if (m->activeSelf() != visible)
            m->SetActive(visible);
    }
    if (!m_Open)
        return;
    if (!m_OpenRef.Get())
    {
        // The card went with its object: the advert ends as if closed.
        m_Open = nullptr;
        Time::SetTimeScale(m_ScaleBefore);
        End end = std::move(m_End);
        m_End = {};
        if (end.closed)
            end.closed();
        return;
    }
    m_Elapsed += dt;
    if (m_Format == AdFormat::Rewarded && !m_Earned && m_Elapsed >= RewardedSeconds())
    {
        // Set before the callback so that the reward is reported once per card.
        m_Earned = true;
        if (m_End.earned)
            m_End.earned();
    }
    ShowIf(PartObject(m_OpenRef.Get(), "AdCloseButton"), CanClose());
    Animate(dt);
}
} // namespace sky
