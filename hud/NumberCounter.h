#pragma once
// A label that counts up (or down) to a new number in about Duration seconds, CountFPS steps
// a second: the victory screen's coins.
//
// Lifecycle: a behaviour on a text label (Text is taken from its own object on creation). A
// new count stops the running one; Value holds the number last counted to. A finished count
// stops the effects player (the caller's count sound).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class Text;

class NumberCounter : public Behaviour
{
public:
    SKY_COMPONENT(NumberCounter)

    Ref<Text> m_Text;
    int CountFPS = 30;
    float Duration = 1;
    // "N0": whole number with thousands separators; "D": plain digits.
    std::string NumberFormat = "N0";

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    int Value() const { return m_Value; }
    // Counts to the value and stores it.
    void SetValue(int value);
    // Counts from the stored value to newValue (only when the label is shown); the stored value
    // is left for the caller to set.
    void UpdateText(int newValue);
    void SimpleSetText(int amount);
    bool Counting() const { return m_Counting; }
    // The text of n in NumberFormat.
    std::string Format(int n) const;

private:
    Routine CountText(int newValue);
    int m_Value = 0;
    bool m_Counting = false;
};
} // namespace sky
