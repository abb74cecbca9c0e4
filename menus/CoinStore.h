#pragma once
// The "Store" screen: coin packs offered locally. There is no payment here: choosing a pack
// asks for a confirmation that says so, and the confirm button credits the coins to the saved
// game and logs the grant. The store can be switched off (m_StoreEnabled, set in the scene):
// the screen then says it is closed, and the buttons that lead to it are hidden.
//
// Lifecycle: a BehaviourSingleton of the store screen (claimed on creation, so the main menu
// and the garage find it while it is hidden). The pack chosen lasts until it is confirmed or
// cancelled, or the screen closes.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Text;

struct CoinPack
{
    std::string m_NameKey; // its name, a text key
    int m_Coins = 0;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, m_NameKey);
        SKY_FIELD(v, m_Coins);
    }
};

class CoinStore : public BehaviourSingleton<CoinStore>
{
public:
    SKY_COMPONENT(CoinStore)
    bool m_StoreEnabled = true;
    std::vector<CoinPack> m_Packs;
    // The packs' cards, in the order of m_Packs, and the panels.
    std::vector<Ref<GameObject>> m_PackCards;
    Ref<GameObject> m_Offers;
    Ref<GameObject> m_ClosedPanel;
    Ref<GameObject> m_ConfirmPanel;
    Ref<Text> m_ConfirmText;
    Ref<GameObject> m_GrantedPanel;
    Ref<Text> m_GrantedText;
    // Buttons elsewhere that open the store (the main menu's, the garage's shortage panel's).
    std::vector<Ref<GameObject>> m_StoreButtons;

    int m_Chosen = -1;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsOpen() const { return m_StoreEnabled; }
    // A pack's card: the confirmation for pack `index`.
    void ChoosePack(int index);
    // The confirmation's buttons.
    void ConfirmPack();
    void CancelPack();
    void CloseGranted();

private:
    void Layout();
};
} // namespace sky
