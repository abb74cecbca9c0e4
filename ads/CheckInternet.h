#pragma once
// The connectivity watchdog. Unless the offline A/B variant lets the game be played offline
// (NoNetABTest::NoNetPlayID 1), it asks Connectivity every 10 s of real time (the first time
// 5 s after start). Offline, the game freezes (time scale 0) behind the no-internet panel;
// only the panel's retry button ("RetryButton"), once the network is back, hides it and gives
// the game back its time scale.
//
// Lifecycle: a PersistentBehaviourSingleton on the services' object; its check routine waits
// in real time, so it keeps checking while the game is frozen.

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class CheckInternet : public PersistentBehaviourSingleton<CheckInternet>
{
public:
    SKY_COMPONENT(CheckInternet)
    enum class InternetConnection
    {
        Connected = 0,
        NotConnected = 1
    };

    Ref<GameObject> PanelToShow;
    InternetConnection CurrentConnection = InternetConnection::Connected;
    float checkTime = 1;
    bool Once = false;
    float waitTime = 5;
    bool retryClicked = false;
    bool Running = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Retry();
    bool IsNetConnected() const { return CurrentConnection == InternetConnection::Connected; }
    bool PanelShown() const;

private:
    Routine Check();
};
} // namespace sky
