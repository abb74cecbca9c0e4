/*
 * Turns the aircraft templates into a list of checked records and answers every question about
 * them from that list and the saved game. SetUpPlanes reads the templates first and then gives
 * each accepted aircraft its saved keys, which OfferFor, CanFly and the award methods rely on.
 * Browsing moves an index through the mission's names, while SetCurrentPlane turns a name into an
 * index in m_Planes and tells the listeners. Choosing an aircraft ends in
 * CutSceneManager::m_PlayerAircraft, the template the mission start uses.
 */
#include "menus/PlaneCatalogue.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flight/AeroplaneController.h"
#include "flight/CameraConfig.h"
#include "flight/HelicopterController.h"
#include "missions/CutSceneManager.h"
#include "missions/MissionsManager.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Per-aircraft keys end in the PlaneId, so changing a template's id would cut the aircraft off
// from its saved videos and trial.
std::string PrefKey(const std::string& prefix, int id) { return prefix + std::to_string(id); }

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// What is wrong with a template's catalogue entry, or empty.
std::string CheckEntry(const std::string& objectName, const PlaneData* data, const AeroplaneController* ac)
{
    if (!data)
        return "no PlaneData on the root object";
    if (!ac)
        return "no AeroplaneController on the root object";
    // The object's name becomes the catalogue key, and the owned list and stored choice are looked
    // up by it, so the two names must agree.
    if (data->PlaneName != objectName)
        return "PlaneName \"" + data->PlaneName + "\" is not the object's name \"" + objectName + "\"";
    // All three prices are checked although one is used, because the choice between the two flow
    // prices is made later, in ReadTemplates.
    for (auto [field, value] :
         {std::pair{"m_Price", data->m_Price}, std::pair{"m_PriceBoundFlow", data->m_PriceBoundFlow},
          std::pair{"m_PriceFreeFlow", data->m_PriceFreeFlow}})
        if (value < 0)
            return std::string("PlaneData.") + field + " is " + std::to_string(value) + ": a price cannot be negative";
    if (data->PlaneType == PlaneType::UnlockAble && data->vidsToWatchToUnlock < 1)
        return "PlaneData.vidsToWatchToUnlock is " + std::to_string(data->vidsToWatchToUnlock) +
               ": an UnlockAble aircraft needs at least one video";
    return {};
}
} // namespace

void PlaneCatalogue::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_PlaneTemplates);
    SKY_FIELD(v, m_DefaultPlane);
}

void PlaneCatalogue::OnEnable() { PersistenGameData::OnPlanesUpdated.Add(this, &PlaneCatalogue::SetUpPlanes); }

void PlaneCatalogue::OnDisable() { PersistenGameData::OnPlanesUpdated.Remove(this, &PlaneCatalogue::SetUpPlanes); }

void PlaneCatalogue::Start() { EnsureBuilt(); }

void PlaneCatalogue::EnsureBuilt()
{
    // Methods call this freely; once the catalogue is built it costs one test.
    if (m_Built)
        return;
    if (PersistenGameData* saved = PersistenGameData::Existing())
    {
        // Loading announces the owned list, which builds the catalogue.
        saved->EnsureLoaded();
        // The announcement reaches SetUpPlanes only while this behaviour is subscribed. Otherwise
        // m_Built is still false here and the catalogue is built directly below.
        if (m_Built)
            return;
    }
    SetUpPlanes(OwnedPlanes());
}

void PlaneCatalogue::SetUpPlanes(const std::vector<std::string>& owned)
{
    // Set before the work starts, so a call that comes back to EnsureBuilt during the build
    // returns at once instead of starting a second one.
    m_Built = true;
    ReadTemplates();
    for (Plane& p : m_Planes)
        InitialisePlaneData(p);
    for (const std::string& name : owned)
        if (!Find(name))
            Debug::LogWarning("saved game: the owned aircraft \"" + name +
                              "\" is not in the catalogue; it stays in the saved game");
}

void PlaneCatalogue::ReadTemplates()
{
    // Every Plane pointer handed out earlier is invalid from here on. Callers that need an
    // aircraft across a rebuild should keep its name.
    m_Planes.clear();
    for (const PrefabRef& ref : m_PlaneTemplates)
    {
        Plane plane;
        std::string problem;
        // Problems found inside the callback travel out through `problem`, while a template that
        // could not be read is reported by the returned Status. Either one drops the aircraft.
        Status inspected = Content::Inspect(ref.Path(), [&](const GameObject& root) {
            const auto* data = root.GetComponent<PlaneData>();
            const auto* ac = root.GetComponent<AeroplaneController>();
            problem = CheckEntry(root.GetName(), data, ac);
            if (!problem.empty())
                return;
            plane.key = root.GetName();
            plane.data = *data;
            plane.displayName = ac->m_PlaneName;
            plane.isWaterPlane = ac->m_IsWaterPlane;
            plane.isHelicopter = root.GetComponent<HelicopterController>() != nullptr;
            if (const auto* cam = root.GetComponent<CameraConfig>())
                plane.hangarDistance = cam->HangerCamDistance;
        });
        std::string err = inspected ? std::string() : inspected.Error();
        // Compared only with aircraft already accepted, so of two templates sharing a name or
        // PlaneId the earlier one in the list stays. A shared id would make both use the same
        // saved keys.
        if (err.empty() && problem.empty())
            for (const Plane& p : m_Planes)
                if (p.key == plane.key || p.data.PlaneId == plane.data.PlaneId)
                    problem =
                        "its name or PlaneId " + std::to_string(plane.data.PlaneId) + " is taken by \"" + p.key + "\"";
        if (!err.empty() || !problem.empty())
        {
            Debug::LogError("aircraft catalogue: " + (err.empty() ? ref.Path() + ": " + problem : err) +
                            "; the aircraft is left out of the catalogue");
            continue;
        }
        plane.m_GamePlane = ref;
        // From here on m_Price is the one price that offers, purchases and free unlocks use. With
        // a free-flow price of 300 and a bound-flow price of 500, isFreeFlow 1 gives 300 and any
        // other value 500.
        plane.data.m_Price =
            StaticVariables::isFreeFlow == 1 ? plane.data.m_PriceFreeFlow : plane.data.m_PriceBoundFlow;
        m_Planes.push_back(std::move(plane));
    }
    if (!Find(m_DefaultPlane))
        Debug::LogError("aircraft catalogue: the default aircraft \"" + m_DefaultPlane + "\" is not in it");
}

// Writes the saved keys of one aircraft. Each group is guarded by HasKey, so running it again on a
// rebuild does not reset videos watched or a trial.
void PlaneCatalogue::InitialisePlaneData(Plane& plane)
{
    PlaneRecord& d = plane.data;
    if (StaticVariables::isFreeFlowB == 1 && d.isUnlocked &&
        !PlayerPrefs::HasKey(PrefKey(StaticVariables::UnlockOnce, d.PlaneId)))
    {
        if (PersistenGameData* saved = PersistenGameData::Existing(); saved && !IsOwned(plane.key))
        {
            // The price is credited and spent at once, so the gift leaves the balance unchanged:
            // 100 coins and a price of 500 go to 600 and back to 100.
            saved->AddPlayerCash(d.m_Price);
            saved->AttemptPurchase(d.m_Price, plane.key);
        }
        PlayerPrefs::SetInt(PrefKey(StaticVariables::UnlockOnce, d.PlaneId), 1);
    }
    // The type is fixed by the first run: a later change of the template does not change it.
    if (!PlayerPrefs::HasKey(PrefKey(StaticVariables::VehicleRewardType, d.PlaneId)))
    {
        PlayerPrefs::SetString(PrefKey(StaticVariables::VehicleRewardType, d.PlaneId), EnumName(d.PlaneType));
        // The two kinds keep different counters: an UnlockAble aircraft its videos needed and
        // watched, the others a trial flag that starts at 0.
        if (d.PlaneType == PlaneType::UnlockAble)
        {
            PlayerPrefs::SetInt(PrefKey(StaticVariables::VidsToWatchToUnlock, d.PlaneId), d.vidsToWatchToUnlock);
            PlayerPrefs::SetInt(PrefKey(StaticVariables::VidsWatchedToUnlock, d.PlaneId), 0);
        }
        else
            PlayerPrefs::SetInt(PrefKey(StaticVariables::VehicleTrialAwardedPrefs, d.PlaneId), 0);
    }
}

// A linear search, with null for an unknown name. The pointer goes into m_Planes and lives only
// until the catalogue is rebuilt.
const PlaneCatalogue::Plane* PlaneCatalogue::Find(const std::string& name) const
{
    for (const Plane& p : m_Planes)
        if (p.key == name)
            return &p;
    return nullptr;
}

const PlaneCatalogue::Plane* PlaneCatalogue::CurrentPlane() const
{
    // The index is -1 until an aircraft has been shown, and a rebuild can leave it past a shorter
    // list; both give null.
    if (m_CorrespondingCurrentPlaneIndex < 0 || m_CorrespondingCurrentPlaneIndex >= static_cast<int>(m_Planes.size()))
        return nullptr;
    return &m_Planes[static_cast<size_t>(m_CorrespondingCurrentPlaneIndex)];
}

const std::vector<std::string>& PlaneCatalogue::OwnedPlanes() const
{
    // Static, because the method returns a reference that must stay valid when there is no
    // saved-game keeper.
    static const std::vector<std::string> none;
    PersistenGameData* saved = PersistenGameData::Existing();
    return saved ? saved->m_UnlockedPlanes.Planes : none;
}

bool PlaneCatalogue::IsOwned(const std::string& name) const { return Contains(OwnedPlanes(), name); }

// An aircraft outside the catalogue cannot fly even if it is owned, since there is no template to
// hand over. The trial flag counts only while the stored type is TryAble.
bool PlaneCatalogue::CanFly(const std::string& name) const
{
    const Plane* p = Find(name);
    if (!p)
        return false;
    if (IsOwned(name))
        return true;
    return PlayerPrefs::GetString(PrefKey(StaticVariables::VehicleRewardType, p->data.PlaneId)) == "TryAble" &&
           PlayerPrefs::GetInt(PrefKey(StaticVariables::VehicleTrialAwardedPrefs, p->data.PlaneId)) == 1;
}

PlaneCatalogue::Offer PlaneCatalogue::OfferFor(const std::string& name) const
{
    // An unknown name returns the defaults: locked, price 0, no reward type.
    Offer o;
    const Plane* p = Find(name);
    if (!p)
        return o;
    int id = p->data.PlaneId;
    o.locked = !IsOwned(name);
    o.price = p->data.m_Price;
    o.rewardType = PlayerPrefs::GetString(PrefKey(StaticVariables::VehicleRewardType, id));
    // With 3 videos needed and 1 watched, 2 are left. A watched count beyond the need gives 0, not
    // a negative number.
    if (o.rewardType == "UnlockAble")
        o.vidsLeft = std::max(0, PlayerPrefs::GetInt(PrefKey(StaticVariables::VidsToWatchToUnlock, id)) -
                                     PlayerPrefs::GetInt(PrefKey(StaticVariables::VidsWatchedToUnlock, id)));
    else if (o.rewardType == "TryAble")
        o.trialAwarded = PlayerPrefs::GetInt(PrefKey(StaticVariables::VehicleTrialAwardedPrefs, id)) == 1;
    return o;
}

std::string PlaneCatalogue::VideoButtonText(int vidsLeft)
{
    return "Watch " + std::to_string(vidsLeft) + " Videos \nto UNLOCK";
}

std::vector<std::string> PlaneCatalogue::PlanesForMission(const std::vector<std::string>& required) const
{
    std::vector<std::string> out;
    if (required.empty())
    {
        // The helicopter is recognised by its key, not by isHelicopter, so another aircraft with a
        // HelicopterController would still be offered.
        for (const Plane& p : m_Planes)
            if (p.key != kHelicopter)
                out.push_back(p.key);
        return out;
    }
    // Keeps the mission's order and drops repeats: names A, B, A give A, B. The first name
    // matters, since it is what gets shown or flown by default.
    for (const std::string& name : required)
    {
        if (!Find(name))
            Debug::LogWarning("mission aircraft: \"" + name + "\" is not in the aircraft catalogue; left out");
        else if (!Contains(out, name))
            out.push_back(name);
    }
    // A mission naming only aircraft that do not exist still offers something to fly.
    if (out.empty() && Find(m_DefaultPlane))
        out.push_back(m_DefaultPlane);
    return out;
}

void PlaneCatalogue::UpdatePlanesListForMission(const std::vector<std::string>& required)
{
    EnsureBuilt();
    m_MissionPlanes = PlanesForMission(required);
    // An empty list returns early, so the aircraft shown before stays current and no event is
    // raised. The caller has to check m_MissionPlanes.
    if (m_MissionPlanes.empty())
        return;
    // The browse position is kept (as the screen remembers where the player was), within the list.
    if (m_CurrentPlaneIndex >= static_cast<int>(m_MissionPlanes.size()) || m_CurrentPlaneIndex < 0)
        m_CurrentPlaneIndex = 0;
    SetCurrentPlane(m_MissionPlanes.front());
}

void PlaneCatalogue::UpdatePlanesListForMission()
{
    MissionsManager* mm = MissionsManager::Existing();
    Mission* m = mm ? mm->GetCurrentMission() : nullptr;
    // Without a current mission the empty list stands for no requirement, which offers every
    // aircraft but the helicopter.
    UpdatePlanesListForMission(m ? m->RequiredPlanes : std::vector<std::string>{});
}

void PlaneCatalogue::NextPlane()
{
    if (m_MissionPlanes.empty())
        return;
    // Wraps past the end: with three aircraft, index 2 goes to 0.
    m_CurrentPlaneIndex = (m_CurrentPlaneIndex + 1) % static_cast<int>(m_MissionPlanes.size());
    SetCurrentPlane(m_MissionPlanes[static_cast<size_t>(m_CurrentPlaneIndex)]);
}

void PlaneCatalogue::PreviousPlane()
{
    if (m_MissionPlanes.empty())
        return;
    // The mirror of NextPlane: with three aircraft, 0 becomes -1 and then 2.
    if (--m_CurrentPlaneIndex < 0)
        m_CurrentPlaneIndex = static_cast<int>(m_MissionPlanes.size()) - 1;
    SetCurrentPlane(m_MissionPlanes[static_cast<size_t>(m_CurrentPlaneIndex)]);
}

void PlaneCatalogue::GetFirstPlane()
{
    if (!m_MissionPlanes.empty())
        SetCurrentPlane(m_MissionPlanes.front());
}

bool PlaneCatalogue::SetCurrentPlane(const std::string& name)
{
    EnsureBuilt();
    for (size_t i = 0; i < m_Planes.size(); ++i)
        if (m_Planes[i].key == name)
        {
            // All the state is set before the event, because listeners read CurrentPlane and
            // currentPlaneName while they handle it.
            m_CorrespondingCurrentPlaneIndex = static_cast<int>(i);
            currentPlaneName = name;
            currentLocked = !IsOwned(name);
            OnPlaneChanged.Invoke(m_Planes[i]);
            return true;
        }
    return false;
}

// Depends on m_MissionPlanes, so UpdatePlanesListForMission has to run first. When the answer is
// false the aircraft shown does not change.
bool PlaneCatalogue::isSelectedPlaneOK()
{
    std::string stored = StoredChoice();
    if (!Contains(m_MissionPlanes, stored))
        return false;
    SetCurrentPlane(stored);
    return true;
}

bool PlaneCatalogue::BuyPlane(const std::string& name)
{
    EnsureBuilt();
    const Plane* p = Find(name);
    PersistenGameData* saved = PersistenGameData::Existing();
    if (!p || !saved)
        return false;
    // Already owned: nothing to pay (the owned list keeps no duplicates this way).
    if (IsOwned(name))
        return true;
    // Starts as true, so only a purchase that clears it counts as bought.
    bool locked = true;
    // The coins and the aircraft together: a game killed half way keeps both or neither.
    PlayerPrefs::Transaction purchase;
    saved->AttemptPurchase(p->data.m_Price, name, locked);
    if (Status committed = purchase.Commit(); !committed)
        Debug::LogError("saved game: the purchase of the " + name + " was not saved: " + committed.Error());
    if (CurrentPlane() == p)
        currentLocked = locked;
    return !locked;
}

void PlaneCatalogue::UnlockPlane_Awarded(const std::string& name)
{
    EnsureBuilt();
    // Comes before the checks, so the clock runs at normal speed again even when there is nothing
    // left to award.
    Time::SetTimeScale(1);
    const Plane* p = Find(name);
    if (!p || IsOwned(name))
        return;
    int id = p->data.PlaneId;
    int watched = PlayerPrefs::GetInt(PrefKey(StaticVariables::VidsWatchedToUnlock, id)) + 1;
    PlayerPrefs::SetInt(PrefKey(StaticVariables::VidsWatchedToUnlock, id), watched);
    // At or past the count (a saved count already past it would otherwise never unlock).
    if (watched >= PlayerPrefs::GetInt(PrefKey(StaticVariables::VidsToWatchToUnlock, id)))
    {
        // The flag tells OnPlaneAwarded listeners that this video was the last one, so it has to
        // be set before the event below. With 3 needed, the first two videos only raise the event.
        Unlock(name);
        vehicleUnlocked = true;
    }
    OnPlaneAwarded.Invoke(*p, RewardAdType::UnlockPlane);
}

void PlaneCatalogue::UnlockPlane_Awarded()
{
    if (const Plane* p = CurrentPlane())
        UnlockPlane_Awarded(std::string(p->key));
}

void PlaneCatalogue::TryPlane_Awarded(const std::string& name)
{
    EnsureBuilt();
    Time::SetTimeScale(1);
    if (const Plane* p = Find(name))
    {
        // Sets the flag that CanFly tests; the aircraft does not join the owned list, so it stays
        // locked for a purchase.
        PlayerPrefs::SetInt(PrefKey(StaticVariables::VehicleTrialAwardedPrefs, p->data.PlaneId), 1);
        OnPlaneAwarded.Invoke(*p, RewardAdType::TryPlane);
    }
}

void PlaneCatalogue::TryPlane_Awarded()
{
    if (const Plane* p = CurrentPlane())
        TryPlane_Awarded(std::string(p->key));
}

void PlaneCatalogue::Unlock(const std::string& name)
{
    EnsureBuilt();
    const Plane* p = Find(name);
    PersistenGameData* saved = PersistenGameData::Existing();
    // An aircraft already owned is left alone, so repeated calls neither credit nor buy again.
    if (!p || !saved || IsOwned(name))
        return;
    // Credit, then buy: the balance ends where it was and the purchase is recorded as any other
    // (both or neither saved).
    PlayerPrefs::Transaction unlock;
    saved->AddPlayerCash(p->data.m_Price);
    saved->AttemptPurchase(p->data.m_Price, name);
    if (Status done = unlock.Commit(); !done)
        Debug::LogError("saved game: the unlock of the " + name + " was not saved: " + done.Error());
    if (CurrentPlane() == p)
        currentLocked = false;
}

bool PlaneCatalogue::SelectPlane(const std::string& name)
{
    EnsureBuilt();
    const Plane* p = Find(name);
    // CanFly is asked before anything is written, so a refused aircraft leaves both the stored
    // choice and the mission's template as they were.
    if (!p || !CanFly(name))
        return false;
    PlayerPrefs::SetString(StaticVariables::CurrentSelectedPlane, name);
    if (CutSceneManager* cs = CutSceneManager::Existing())
        cs->m_PlayerAircraft = p->m_GamePlane;
    return true;
}

std::string PlaneCatalogue::StoredChoice() const
{
    // m_DefaultPlane is also the fallback for a saved game that has no choice yet, so a first run
    // gets it without the warning.
    std::string stored = PlayerPrefs::GetString(StaticVariables::CurrentSelectedPlane, m_DefaultPlane);
    if (Find(stored))
        return stored;
    Debug::LogWarning("saved game: the chosen aircraft \"" + stored + "\" is not in the catalogue; the " +
                      m_DefaultPlane + " is chosen instead");
    return m_DefaultPlane;
}

std::string PlaneCatalogue::PlaneForMission(const std::vector<std::string>& required) const
{
    // If the stored choice is B and the mission offers A and C, A is returned; if it offers A and
    // B, B is. The default comes back when nothing is offered.
    std::vector<std::string> offered = PlanesForMission(required);
    std::string stored = StoredChoice();
    if (Contains(offered, stored))
        return stored;
    return offered.empty() ? m_DefaultPlane : offered.front();
}
} // namespace sky

namespace sky
{
std::string PlaneCatalogue::PrepareMissionAircraft(const std::vector<std::string>& required)
{
    // Needed first, because PlaneForMission and Find are const and do not build the catalogue
    // themselves.
    EnsureBuilt();
    std::string name = PlaneForMission(required);
    if (const Plane* p = Find(name))
        if (CutSceneManager* cs = CutSceneManager::Existing())
            cs->m_PlayerAircraft = p->m_GamePlane;
    return name;
}
} // namespace sky
