#pragma once
// The game's own ad source: house adverts in place of an ad SDK. A load takes the settings'
// loadSeconds and then has an advert ready, or nothing, or fails, as the remote settings say
// for that source and format (houseAds.<section>.<format>: "ready", "none" or "fail"), so that
// every path of the ad manager can be seen: an advert in a moment, one that comes late, a
// source with nothing to show (it never answers), and loads that fail and are retried. What is
// shown is drawn by HouseAdScreen; every impression pays 0 revenue.
//
// Lifecycle: made and owned by the ad manager (section "mediation", every format) and by the
// direct client (section "direct", interstitial and rewarded). Listener calls run from Update
// or from the card's own callbacks, never inside the call that caused them.

#include <vector>

#include "ads/AdNetwork.h"

namespace sky
{
class HouseAdNetwork : public AdNetwork
{
public:
    HouseAdNetwork(std::string label, std::string section, std::vector<AdFormat> formats);

    const std::string& Label() const override { return m_Label; }
    void SetListener(Listener listener) override { m_Listener = std::move(listener); }
    void Initialise(std::function<void()> done) override;
    bool InConsentRegion() const override;
    void SetUserConsent(bool consented) override { m_Consented = consented; }
    bool Supports(AdFormat format) const override;
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format, const std::string& placement) override;
    void Hide(AdFormat format) override;
    void Update(float realSeconds) override;

    bool Consented() const { return m_Consented; }

private:
    struct Slot
    {
        enum class State
        {
            Empty,
            Loading,
            Ready
        } state = State::Empty;
        float remaining = 0;
        bool answers = true;
        bool fails = false;
        bool viewWanted = false;
        bool viewShown = false;
    };
    Slot& SlotOf(AdFormat format) { return m_Slots[static_cast<size_t>(format) % 6]; }
    const Slot& SlotOf(AdFormat format) const { return m_Slots[static_cast<size_t>(format) % 6]; }
    void Later(std::function<void()> fn) { m_Later.push_back(std::move(fn)); }
    void ShowView(AdFormat format);
    AdImpression Impression(AdFormat format) const;

    std::string m_Label;
    std::string m_Section;
    std::vector<AdFormat> m_Formats;
    Listener m_Listener;
    std::vector<std::function<void()>> m_Later;
    Slot m_Slots[6];
    bool m_Consented = false;
};
} // namespace sky
