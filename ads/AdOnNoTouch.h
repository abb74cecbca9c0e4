#pragma once
// The idle advert: after idleTimeThreshold seconds of game time without a touch or a click, a
// countdown panel shows 5, 4, 3, 2, 1, 0 (one number a second) and then the gated interstitial
// with its cover is asked for, unless a full-screen advert is already up. A touch during the
// countdown cancels it; an idle player gets one countdown until the next touch. No countdown
// starts during a cut scene or a running flight (where the boosters run), and the others call
// ResetTouchTimer when a cut scene or a drop ends, at a mission's end and at a restart.
//
// NoTouchAdCaller is the same without a countdown: every AdShowThreshold seconds without a
// touch it asks for the gated interstitial.
//
// Lifecycle: AdOnNoTouch is a BehaviourSingleton on the services' object (it survives scene
// loads); its countdown routine stops with its deactivation. The A/B test of the idle advert
// (ABTestController) sets idleTimeThreshold at start.

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Text;

class AdOnNoTouch : public BehaviourSingleton<AdOnNoTouch>
{
public:
    SKY_COMPONENT(AdOnNoTouch)
    Ref<GameObject> showingAdPanel;
    Ref<Text> countdownText;
    float idleTimeThreshold = 5;
    int counterTime = 5;
    float lastTouchTime = 0;
    float timeSinceLastTouch = 0;
    bool stopUpdate = false;
    static inline bool hasTouched = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ResetTouch();
    void ResetTouchTimer();
    void OnAdClosed() { ResetTouchTimer(); }
    void OnCountdownStopped();
    bool CountingDown() const { return m_Counting; }
    // Any touch on the screen, or the primary button down or held.
    static bool Touched();

private:
    Routine Countdown();
    bool m_Counting = false;
};

class NoTouchAdCaller : public Behaviour
{
public:
    SKY_COMPONENT(NoTouchAdCaller)
    float AdShowThreshold = 60;
    float lastTouchTime = 0;
    bool isTouching = false;
    float timeSinceLastTouch = 0;

    void Visit(FieldVisitor& v) override { SKY_FIELD(v, AdShowThreshold); }
    void Start() override;
    void Update() override;
};
} // namespace sky
