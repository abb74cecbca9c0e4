#pragma once
// A short message at the bottom of the screen that goes by itself ("No AD Available, Check
// Your Internet."): the toast display the adverts use.
//
// Lifecycle: a BehaviourSingleton on the services' object; Show with none there only logs.

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Text;

class Toast : public BehaviourSingleton<Toast>
{
public:
    SKY_COMPONENT(Toast)
    Ref<GameObject> Panel;
    Ref<Text> Label;
    float Seconds = 2.5f;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    static void Show(const std::string& text);
    const std::string& Shown() const { return m_Text; }
    bool Showing() const { return m_Left > 0; }

private:
    std::string m_Text;
    float m_Left = 0;
};
} // namespace sky
