#pragma once
// The menu-side interface manager: keeps every coin label of the menus current and holds the
// placeholder panel a native ad would take on the result screens.
//
// Lifecycle: a BehaviourSingleton of the main scene; subscribed to the saved game's coin
// updates while active (the saved game announces the balance on its start).

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Text;

class GameUIManager : public BehaviourSingleton<GameUIManager>
{
public:
    SKY_COMPONENT(GameUIManager)

    std::vector<Ref<Text>> m_PlayerCash;
    Ref<GameObject> m_NativeAdObject;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdatePlayerCash(std::string text);
    void SetNativeAdObjectState(bool state);
};
} // namespace sky
