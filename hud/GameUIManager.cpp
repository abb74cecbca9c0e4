#include "hud/GameUIManager.h"

#include "engine/ui/Text.h"
#include "progress/PersistenGameData.h"

namespace sky
{
void GameUIManager::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_PlayerCash);
    SKY_FIELD(v, m_NativeAdObject);
}

void GameUIManager::OnEnable()
{
    PersistenGameData::OnPlayerCashUpdated.Add(this, &GameUIManager::UpdatePlayerCash);
    if (PersistenGameData* saved = PersistenGameData::Existing())
        UpdatePlayerCash(std::to_string(saved->m_PlayerCash));
}

void GameUIManager::OnDisable()
{
    PersistenGameData::OnPlayerCashUpdated.Remove(this, &GameUIManager::UpdatePlayerCash);
}

void GameUIManager::UpdatePlayerCash(std::string text)
{
    for (const Ref<Text>& r : m_PlayerCash)
        if (Text* t = r.Get(); t && t->text() != text)
            t->SetText(text);
}

void GameUIManager::SetNativeAdObjectState(bool state) { SetActiveIf(m_NativeAdObject, state); }
} // namespace sky
