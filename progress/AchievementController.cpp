/*
 * Keeps two stored flags per achievement, reached and claimed, and drives the panel that shows and
 * pays them. Awake prepares the flags and aligns the entries with their list positions; OnEnable
 * then wires the claim buttons and refreshes the entries. UnlockAchievementNo sets the first flag,
 * OnClaimPressed pays the coins and sets the second. The list position is the index in the stored
 * keys, so reordering the list would attach saved progress to other achievements. A moving button
 * shine and a rank panel that copies templates to anchors are here too.
 */
#include "progress/AchievementController.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/PersistenGameData.h"

namespace sky
{
namespace
{
std::string ReachedKey(int i) { return StaticVars::AchievementPrefs + std::to_string(i); }
std::string ClaimedKey(int i) { return StaticVars::AchievementClaimedPrefs + std::to_string(i); }

// Acts only on a real change, so refreshing the panel does not switch objects that are already in
// the right state; an empty handle is ignored.
void SetShown(const Ref<GameObject>& g, bool on)
{
    if (GameObject* o = g.Get(); o && o->activeSelf() != on)
        o->SetActive(on);
}
} // namespace

// Pads one digit with a zero: 7 becomes "07", 12 stays "12".
std::string StaticVars::ToDualDigit(int x) { return (x <= 9 ? "0" : "") + std::to_string(x); }

void ButtonShine::Update()
{
    m_Time += Time::unscaledDeltaTime() * Speed;
    // A bright band that crosses the button and rests a moment before the next pass.
    float phase = std::fmod(m_Time, 2.0f);
    if (RectTransform* rt = gameObject()->GetComponent<RectTransform>())
        if (Transform* p = transform()->parent())
            if (RectTransform* parent = p->gameObject()->GetComponent<RectTransform>())
            {
                // The band starts and ends outside the button: for a parent 200 wide it runs from
                // -120 to 120 during the first half of the cycle, then waits at the far end.
                float w = parent->rect().width;
                rt->SetAnchoredPosition(Vector2(-w * 0.6f + w * 1.2f * std::min(phase, 1.0f), 0));
            }
    // The opacity rises from 0 to 0.55 at mid-crossing and falls back to 0, so the jump back to
    // the start is not seen.
    if (Image* img = gameObject()->GetComponent<Image>())
        img->SetAlpha(phase < 1.0f ? 0.55f * std::sin(phase * 3.14159f) : 0.0f);
}

void AnAchievement::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Title);
    SKY_FIELD(v, Sub_Title);
    SKY_FIELD(v, Sr_No);
    SKY_FIELD(v, Pref_Index);
    SKY_FIELD(v, RewardValue);
    SKY_FIELD(v, ClaimBtn);
    SKY_FIELD(v, ClaimShine);
    SKY_FIELD(v, SrNoTxt);
    SKY_FIELD(v, TitleTxt);
    SKY_FIELD(v, Sub_TitleTxt);
    SKY_FIELD(v, RewardValueTxt);
    SKY_FIELD(v, CompletedObj);
    SKY_FIELD(v, ClaimedObj);
}

// The two flags give three looks: not reached leaves the claim button visible but dead, reached
// makes it pressable with the shine on, and claimed hides it and shows the claimed mark.
void AnAchievement::Show()
{
    if (Text* t = SrNoTxt.Get())
        t->SetText(StaticVars::ToDualDigit(Sr_No));
    if (Text* t = TitleTxt.Get())
        t->SetText(Texts::Get(Title));
    if (Text* t = Sub_TitleTxt.Get())
        t->SetText(Texts::Get(Sub_Title));
    if (Text* t = RewardValueTxt.Get())
        t->SetText(std::to_string(RewardValue));
    Button* claim = ClaimBtn.Get();
    const bool reached = AchievementController::IsReached(Pref_Index);
    const bool claimed = AchievementController::IsClaimed(Pref_Index);
    SetShown(CompletedObj, reached);
    SetShown(ClaimedObj, reached && claimed);
    if (claim)
    {
        if (claim->gameObject()->activeSelf() != !(reached && claimed))
            claim->gameObject()->SetActive(!(reached && claimed));
        claim->SetInteractable(reached && !claimed);
    }
    SetShown(ClaimShine, reached && !claimed);
}

void AchievementController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, RewardDeliveredPanel);
    SKY_FIELD(v, RewardDeliveredPanelValueTxt);
    SKY_FIELD(v, Achievements);
}

void AchievementController::Awake()
{
    ClaimInstance();
    MakeAchievementPrefs();
    for (size_t i = 0; i < Achievements.size(); ++i)
        if (AnAchievement* a = Achievements[i].Get())
        {
            // The claim and the reaching go by position, so the entries must say the same.
            if (a->Pref_Index != static_cast<int>(i))
            {
                Debug::LogWarning("achievements: entry " + std::to_string(i) + " has Pref_Index " +
                                  std::to_string(a->Pref_Index) + "; it is taken as " + std::to_string(i));
                a->Pref_Index = static_cast<int>(i);
            }
        }
}

void AchievementController::OnEnable()
{
    // Each claim button pays its own entry, by position.
    for (size_t i = 0; i < Achievements.size(); ++i)
        if (AnAchievement* a = Achievements[i].Get())
            if (Button* b = a->ClaimBtn.Get())
            {
                // OnEnable runs each time the panel is switched on; without clearing first, one
                // press would call the claim once for every earlier opening.
                b->onClick.RemoveAllListeners();
                b->onClick.AddListener([this, i] { OnClaimPressed(static_cast<int>(i)); });
            }
    ShowEntries();
}

void AchievementController::ShowEntries()
{
    for (const Ref<AnAchievement>& r : Achievements)
        if (AnAchievement* a = r.Get())
            a->Show();
}

void AchievementController::MakeAchievementPrefs()
{
    totalAchievements = static_cast<int>(Achievements.size());
    // An empty list still gets its keys, kCount of them.
    MakeAchievementPrefs(totalAchievements > 0 ? totalAchievements : kCount);
}

void AchievementController::MakeAchievementPrefs(int total)
{
    // The key of entry 0 stands for the whole set. Once it exists nothing is written, so saved
    // progress is not reset to 0 at the next start.
    if (PlayerPrefs::HasKey(ReachedKey(0)))
        return;
    PlayerPrefs::Transaction keys;
    for (int j = 0; j < total; ++j)
        PlayerPrefs::SetInt(ReachedKey(j), 0);
    for (int i = 0; i < total; ++i)
        PlayerPrefs::SetInt(ClaimedKey(i), 0);
    keys.Commit().IgnoreError();
}

void AchievementController::UnlockAchievementNo(int index)
{
    // Lets a caller pass on the -1 that IndexForLevel returns for a level without an achievement.
    if (index < 0)
        return;
    if (!IsReached(index))
        Debug::Log("achievements: achievement " + std::to_string(index) + " reached");
    PlayerPrefs::SetInt(ReachedKey(index), 1);
}

bool AchievementController::IsReached(int index) { return PlayerPrefs::GetInt(ReachedKey(index)) == 1; }
bool AchievementController::IsClaimed(int index) { return PlayerPrefs::GetInt(ClaimedKey(index)) == 1; }

// Odd levels from 1 to 19 map to indices 0 to 9: level 7 gives (7 - 1) / 2 = 3. Even levels and
// those outside the range give -1.
int AchievementController::IndexForLevel(int levelID)
{
    if (levelID >= 1 && levelID <= 19 && levelID % 2 == 1)
        return (levelID - 1) / 2;
    return -1;
}

// Returns true only when this call has paid the reward. An index outside the list, an entry that
// is gone, or one not reached or already claimed gives false and changes nothing.
bool AchievementController::OnClaimPressed(int i)
{
    if (i < 0 || i >= static_cast<int>(Achievements.size()))
        return false;
    AnAchievement* a = Achievements[static_cast<size_t>(i)].Get();
    // The button is off for these, but a claim must never pay what is not there to pay.
    if (!a || !IsReached(i) || IsClaimed(i))
        return false;
    {
        // The coins and the claimed mark are kept together or not at all.
        PlayerPrefs::Transaction claim;
        PersistenGameData::Instance()->AddPlayerCash(a->RewardValue);
        PlayerPrefs::SetInt(ClaimedKey(i), 1);
        claim.Commit().IgnoreError();
    }
    if (Text* t = RewardDeliveredPanelValueTxt.Get())
        t->SetText(std::to_string(a->RewardValue));
    SetShown(RewardDeliveredPanel, true);
    // Brings this one entry to its claimed look directly, matching what Show would make of the new
    // flag, without refreshing the whole list.
    if (Button* b = a->ClaimBtn.Get())
        b->gameObject()->SetActive(false);
    SetShown(a->ClaimShine, false);
    SetShown(a->ClaimedObj, true);
    return true;
}

void AchievementController::OnRewardThanksPressed() { SetShown(RewardDeliveredPanel, false); }

void AchievementController::ClosePanel()
{
    SetShown(RewardDeliveredPanel, false);
    gameObject()->SetActive(false);
}

void RankPanelUI::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, LockedPanel);
    SKY_FIELD(v, Templates);
    SKY_FIELD(v, m_MissionPositions);
}

void RankPanelUI::LockUnlock(bool isLocked) { SetShown(LockedPanel, isLocked); }

// Copies template n under this panel and moves it to the world position of anchor n. Accepts 0 to
// 3 within the template list; otherwise, or when the template is gone, the result is null. A
// missing anchor is no failure: the copy is returned where Instantiate put it.
GameObject* RankPanelUI::InstantiateOnPosition(int n)
{
    Debug::Log("Number : " + std::to_string(n));
    if (n < 0 || n > 3 || n >= static_cast<int>(Templates.size()))
        return nullptr;
    GameObject* original = Templates[static_cast<size_t>(n)].Get();
    if (!original)
        return nullptr;
    GameObject* copy = Instantiate(original, transform());
    if (!copy)
        return nullptr;
    if (n < static_cast<int>(m_MissionPositions.size()))
        if (Transform* anchor = m_MissionPositions[static_cast<size_t>(n)].Get())
            copy->transform()->SetPosition(anchor->position());
    return copy;
}
} // namespace sky
