#pragma once
// The house adverts as the player sees them: our own promotional cards for the game's modes and
// aircraft, drawn by the game on the services' canvas above everything else.
//
//   interstitial  a full-screen card; its close button ("AdCloseButton") comes after a moment
//   rewarded      a full-screen card that plays for houseAds.rewardedSeconds (10 to 15 s) with a
//                 progress bar and a countdown; its close button comes once the reward is earned
//   app-open      a full-screen welcome card, closable after a moment
//   banner        a strip at the top centre, on the menu screens only (never over a flight or
//                 its result)
//   MREC          a 300 x 250 card at the bottom left, never over a running flight
//
// A full-screen card holds the game still (time scale 0) while it shows, as a phone does behind
// an advert, and puts the time scale back when it closes. Each card shows the next promotion of
// Promos in turn.
//
// Lifecycle: a BehaviourSingleton on the services' object (which survives scene loads). The
// house ad source (HouseAdNetwork) opens cards through it; the callbacks handed to Open run once
// each, on the main thread, from this behaviour's Update or its close button.

#include <functional>
#include <string>
#include <vector>

#include "analytics/MetricsReporter.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Image;
class Text;
class RectTransform;

struct HousePromo
{
    // Keys of the text table.
    std::string Title;
    std::string Body;
    // A sprite name.
    std::string Icon;
    Color Colour = Color(0.1f, 0.2f, 0.4f, 1);
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, Title);
        SKY_FIELD(v, Body);
        SKY_FIELD(v, Icon);
        SKY_FIELD(v, Colour);
    }
};

class HouseAdScreen : public BehaviourSingleton<HouseAdScreen>
{
public:
    SKY_COMPONENT(HouseAdScreen)

    struct End
    {
        std::function<void()> earned; // rewarded: watched to its end
        std::function<void()> closed;
    };

    // Each card: children "Art" (image), "Icon" (image), "Title", "Body" (texts) and
    // "AdCloseButton"; the rewarded card also "Progress/Fill" (image), "Countdown" (text) and
    // "Sky/Plane" (the aircraft flying across).
    Ref<GameObject> InterstitialCard;
    Ref<GameObject> RewardedCard;
    Ref<GameObject> AppOpenCard;
    // Children "Title" and "Icon".
    Ref<GameObject> Banner;
    // Children "Art", "Icon", "Title", "Body".
    Ref<GameObject> MREC;
    std::vector<HousePromo> Promos;
    float CloseAfterSeconds = 2;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Opens a full-screen card; false when one is already open or the card is missing.
    bool Open(AdFormat format, const std::string& source, End end);
    // The banner and MREC views.
    void ShowView(AdFormat format, bool shown);
    bool ViewShown(AdFormat format) const;
    bool FullScreenOpen() const { return m_Open != nullptr; }
    AdFormat OpenFormat() const { return m_Format; }
    // The close button of the open card; nothing until it may close.
    void Close();
    bool CanClose() const;
    // Seconds the open card has shown (real time), and the rewarded video's length.
    float Elapsed() const { return m_Elapsed; }
    float RewardedSeconds() const;

private:
    void Fill(GameObject* card, const HousePromo& promo);
    void Animate(float dt);
    const HousePromo& NextPromo();
    GameObject* m_Open = nullptr;
    Ref<GameObject> m_OpenRef;
    AdFormat m_Format = AdFormat::Interstitial;
    End m_End;
    float m_Elapsed = 0;
    bool m_Earned = false;
    float m_ScaleBefore = 1;
    size_t m_NextPromo = 0;
    bool m_BannerShown = false;
    bool m_MRECShown = false;
    float m_BannerClock = 0;
};
} // namespace sky
