#pragma once
// An advertising source as the ad manager sees it: the one interface through which the game
// talks to an ad SDK. The manager drives two (the mediation source, with every format, and the
// direct source, a fallback with interstitials and rewarded videos); here both are house ads
// (HouseAdNetwork), and tests drive the same interface with sources that fail, stall or have
// nothing to show.
//
// A source loads one advert per format at a time; a loaded advert is shown once. Every outcome
// comes back through the Listener, always on the main thread and never inside the call that
// caused it: loaded, load failed, display failed, hidden (a full-screen advert closed, or a
// banner view taken away), reward received (a rewarded video watched to its end) and revenue
// paid (each impression).
//
// Lifecycle: owned by whoever made it (the ad manager, the direct client); Update(dt) runs its
// clock once per frame with real seconds, so loads and shows go on while the game stands still.

#include <functional>
#include <string>

#include "analytics/MetricsReporter.h"

namespace sky
{
struct AdImpression
{
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string adUnitId;
    double revenue = 0;
};

class AdNetwork
{
public:
    struct Listener
    {
        std::function<void(AdFormat)> loaded;
        std::function<void(AdFormat, const std::string& error)> loadFailed;
        std::function<void(AdFormat, const std::string& error)> displayFailed;
        std::function<void(AdFormat)> hidden;
        std::function<void(AdFormat)> rewardReceived;
        std::function<void(const AdImpression&)> revenuePaid;
    };

    virtual ~AdNetwork() = default;
    // The short label naming the source in events ("House", "HouseDirect").
    virtual const std::string& Label() const = 0;
    virtual void SetListener(Listener listener) = 0;
    // Calls `done` once the source is ready for loads (on a later frame).
    virtual void Initialise(std::function<void()> done) = 0;
    // The player's region asks for the consent flow (the consent geography).
    virtual bool InConsentRegion() const = 0;
    virtual void SetUserConsent(bool consented) = 0;
    virtual bool Supports(AdFormat format) const = 0;
    // Starts loading one advert of the format, unless one is loaded or loading.
    virtual void Load(AdFormat format) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    // Full-screen formats: shows the loaded advert (display failed when there is none).
    // Banner and MREC: shows the format's view, loading it first when needed.
    virtual void Show(AdFormat format, const std::string& placement) = 0;
    // Banner and MREC: takes the view away.
    virtual void Hide(AdFormat format) = 0;
    virtual void Update(float realSeconds) = 0;
};
} // namespace sky
