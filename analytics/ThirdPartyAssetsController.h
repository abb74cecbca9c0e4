#pragma once
// Level progression for the game-analytics and custom-event services: every status change of
// the running mission becomes a progression event ("Mode 0 Level " + the mission number; the
// mode part is always 0) and the mode's progression custom event (the mode, the status, the
// mission number and the aircraft flown).
//
// Lifecycle: a behaviour on the services' object, which survives scene loads; it listens while
// active. (The frame rate it would cap is the platform's --fps setting here.)

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class ThirdPartyAssetsController : public Behaviour
{
public:
    SKY_COMPONENT(ThirdPartyAssetsController)
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnMissionStatusChanged(std::string status, int missionNumber);
};

// Custom events with text parameters, and the install's attribution.
class CustomEventReporter : public Behaviour
{
public:
    SKY_COMPONENT(CustomEventReporter)
    // The saved mark of an attribution already reported (one per install).
    static constexpr const char* kAttributionKey = "AttributionReported";

    void Start() override;
    static void ModeProgressionCustomEvent(const std::string& modetype, const std::string& levelstatus, int levelNo,
                                           const std::string& vehicle);
    static void Report_ThirdPartyAttribution(const std::string& network, const std::string& campaign,
                                             const std::string& adSet, const std::string& adGroup);
};
} // namespace sky
