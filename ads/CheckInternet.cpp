/*
 * Watches the network with a chain of delayed checks and freezes the game when one of them finds
 * no network. A check that succeeds starts its successor; one that fails starts none, so the chain
 * rests until Retry begins a new one. Running, Once and checkTime carry the state from one check
 * to the next.
 */
#include "ads/CheckInternet.h"

#include "ads/ABTests.h"
#include "ads/Connectivity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sky
{
void CheckInternet::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, PanelToShow);
    SKY_FIELD(v, waitTime);
}

void CheckInternet::Awake()
{
    PersistentBehaviourSingleton::Awake();
    if (IsDuplicate())
        return;
    SetActiveIf(PanelToShow, false);
}

bool CheckInternet::PanelShown() const
{
    GameObject* p = PanelToShow.Get();
    return p && p->activeSelf();
}

void CheckInternet::Start()
{
    if (IsDuplicate())
        return;
    Time::SetTimeScale(1);
    checkTime = 1;
    Once = false;
    if (NoNetABTest::NoNetPlayID == 1)
    {
        StopAllCoroutines();
        return;
    }
    StartCoroutine("Check", Check());
    Invoke("FirstState", 5, [this] {
        CurrentConnection =
            Connectivity::Reachable() ? InternetConnection::Connected : InternetConnection::NotConnected;
    });
}

Routine CheckInternet::Check()
{
    Running = true;
    co_await WaitForSecondsRealtime{waitTime};
    // Once stays true while off line, so a failed retry does not overwrite the saved scale with
    // the frozen 0: a game running at 0.5 gets 0.5 back.
    if (!Once)
    {
        checkTime = Time::timeScale();
        Once = true;
    }
    if (Connectivity::Reachable())
    {
        SetActiveIf(PanelToShow, false);
        Time::SetTimeScale(checkTime);
        Once = false;
        waitTime = 10;
        if (CurrentConnection == InternetConnection::NotConnected)
        {
            CurrentConnection = InternetConnection::Connected;
            retryClicked = false;
            Debug::Log("connectivity: back on line");
        }
        StartCoroutine("Check", Check());
        co_return;
    }
    Time::SetTimeScale(0);
    SetActiveIf(PanelToShow, true);
    Running = false;
    if (CurrentConnection == InternetConnection::Connected)
    {
        CurrentConnection = InternetConnection::NotConnected;
        Debug::Log("connectivity: no network; the game waits behind the no-internet panel");
    }
    retryClicked = false;
}

void CheckInternet::Retry()
{
    // Running stays true through the whole on-line chain and drops after a failed check, so a
    // press during a wait cannot start a second chain.
    if (Running)
        return;
    retryClicked = true;
    waitTime = 0.1f;
    StartCoroutine("Check", Check());
}
} // namespace sky
