#pragma once
// The two A/B tests, served by the game-analytics service's remote configs (here: the remote
// settings' "TimerAd" and "NoNetPlay", given once the settings file has been read).
//
//   TimerAd    the idle advert's threshold: variant 0 waits idleTimeThreshold_A (10 s),
//              1 idleTimeThreshold_B (15 s), anything else the idle advert's own 5 s. A variant
//              received during a launch applies from the next launch.
//   NoNetPlay  0: the connectivity watchdog checks and stops the game while offline; 1: it never
//              checks, the game may be played offline.
//
// A variant is fixed per install once received (the received marks are never cleared); a value
// other than "0" or "1" is ignored. The scene's test fields replace the stored variant.
//
// ABTestController also writes the flow switches "NextAuto", "FreeFlow" and "FreeFlowB".
//
// Lifecycle: BehaviourSingletons on the services' object, which survives scene loads; each
// listens for the remote configs until it has its variant.

#include <string>

#include "engine/core/Fields.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class AdOnNoTouch;

class ABTestController : public BehaviourSingleton<ABTestController>
{
public:
    SKY_COMPONENT(ABTestController)
    static constexpr const char* kReceivedKey = "ABTestTimerAdRecieved";

    int FreeFlowValue = 0;
    int FreeFlowBValue = 0;
    static inline int TimerId = 0;
    std::string TestKey_TimerAd = "TimerAd";
    float idleTimeThreshold_A = 10;
    float idleTimeThreshold_B = 15;
    bool isTestTimerAd = false;
    int TimerAdTestID = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnRemoteConfigsUpdateTimerAd();
    // Sets the idle advert's threshold from TimerId.
    void ApplyIdleThreshold(AdOnNoTouch& ad) const;

private:
    bool m_Listening = false;
};

class NoNetABTest : public BehaviourSingleton<NoNetABTest>
{
public:
    SKY_COMPONENT(NoNetABTest)
    static inline int NoNetPlayID = 0;
    std::string TestKey_NoNetPlay = "NoNetPlay";
    bool isTestingNoNetPlay = false;
    int NoNetPlayTestID = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void OnRemoteConfigsUpdateNoNetPlayId();
    std::string ReceivedKey() const { return "ABTest" + TestKey_NoNetPlay + "IdRecieved"; }

private:
    bool m_Listening = false;
};
} // namespace sky
