/*
 * Lays out the store and carries a choice through m_Chosen, where -1 means none: ChoosePack stores
 * a valid index and asks, ConfirmPack takes it, credits the coins and shows the result, and
 * CancelPack drops it. ConfirmPack checks the switch and the index again, so without a valid
 * choice it grants nothing.
 */
#include "menus/CoinStore.h"

#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/ui/Text.h"
#include "progress/PersistenGameData.h"

namespace sky
{
namespace
{
// "12 000": thousands apart, as the packs' cards show them.
std::string Grouped(int n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // A space goes in where a multiple of three digits remains: in 12000 three are left at i =
        // 2, giving "12 000". The i > 0 test keeps 100 from starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}
} // namespace

void CoinStore::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_StoreEnabled);
    SKY_FIELD(v, m_Packs);
    SKY_FIELD(v, m_PackCards);
    SKY_FIELD(v, m_Offers);
    SKY_FIELD(v, m_ClosedPanel);
    SKY_FIELD(v, m_ConfirmPanel);
    SKY_FIELD(v, m_ConfirmText);
    SKY_FIELD(v, m_GrantedPanel);
    SKY_FIELD(v, m_GrantedText);
    SKY_FIELD(v, m_StoreButtons);
}

void CoinStore::Awake()
{
    ClaimInstance();
    for (const Ref<GameObject>& b : m_StoreButtons)
        SetActiveIf(b, m_StoreEnabled);
}

void CoinStore::OnEnable() { Layout(); }

// Closing the screen drops the choice, so the next opening has no confirmation pending.
void CoinStore::OnDisable()
{
    m_Chosen = -1;
    SetActiveIf(m_ConfirmPanel, false);
    SetActiveIf(m_GrantedPanel, false);
}

void CoinStore::Layout()
{
    SetActiveIf(m_Offers, m_StoreEnabled);
    SetActiveIf(m_ClosedPanel, !m_StoreEnabled);
    SetActiveIf(m_ConfirmPanel, false);
    SetActiveIf(m_GrantedPanel, false);
    // A card without a pack, or whose pack holds no coins, is hidden; ChoosePack refuses the same
    // packs.
    for (size_t i = 0; i < m_PackCards.size(); ++i)
        SetActiveIf(m_PackCards[i], i < m_Packs.size() && m_Packs[i].m_Coins > 0);
}

void CoinStore::ChoosePack(int index)
{
    if (!m_StoreEnabled || index < 0 || index >= static_cast<int>(m_Packs.size()) || m_Packs[index].m_Coins <= 0)
        return;
    m_Chosen = index;
    const CoinPack& p = m_Packs[static_cast<size_t>(index)];
    if (Text* t = m_ConfirmText.Get())
        t->SetText(Texts::Format("Store.Confirm", {Grouped(p.m_Coins), Texts::Get(p.m_NameKey)}));
    SetActiveIf(m_GrantedPanel, false);
    SetActiveIf(m_ConfirmPanel, true);
}

void CoinStore::ConfirmPack()
{
    if (!m_StoreEnabled || m_Chosen < 0 || m_Chosen >= static_cast<int>(m_Packs.size()))
        return;
    const CoinPack p = m_Packs[static_cast<size_t>(m_Chosen)];
    // Cleared before the coins are credited, so a second press of confirm stops at the check above
    // and one choice pays once.
    m_Chosen = -1;
    SetActiveIf(m_ConfirmPanel, false);
    PersistenGameData* saved = PersistenGameData::Existing();
    if (!saved)
    {
        Debug::LogWarning("store: no saved game to credit the coins to; nothing granted");
        return;
    }
    saved->AddPlayerCash(p.m_Coins);
    Debug::Log("store: the pack \"" + Texts::Get(p.m_NameKey) + "\" granted, " + std::to_string(p.m_Coins) +
               " coins (a local offer, no payment); balance " + std::to_string(saved->m_PlayerCash));
    if (Text* t = m_GrantedText.Get())
        t->SetText(Texts::Format("Store.Granted", {Grouped(p.m_Coins)}));
    SetActiveIf(m_GrantedPanel, true);
}

void CoinStore::CancelPack()
{
    m_Chosen = -1;
    SetActiveIf(m_ConfirmPanel, false);
}

void CoinStore::CloseGranted() { SetActiveIf(m_GrantedPanel, false); }
} // namespace sky
