#pragma once
// The animated hand of the tutorial prompts: a small state machine whose states are the
// prompt keys (plus "Default", which hides it). Each state moves the hand over its control:
// sliding up and down a throttle, pushing a stick the way the prompt asks, tapping a button
// or sweeping across the screen. It runs on real time, so it moves while the game is frozen.
//
// Lifecycle: a behaviour on the hand image of the tutorial overlay; the controls it points at
// are scene references (null: the hand shows at the state's own place on screen).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace sky
{
class RectTransform;

struct HintState
{
    enum class Motion
    {
        Tap,   // presses down on the point, again and again
        Slide, // from the point to the point + Offset and back
        Sweep  // from the point to the point + Offset, then starts over
    };
    std::string Name;
    Ref<RectTransform> Target;
    // Where on the target (or, without one, on the screen: 0..1 of it) the hand starts.
    Vector2 Anchor{0.5f, 0.5f};
    // Canvas units the hand travels.
    Vector2 Offset;
    Motion Move = Motion::Tap;
    float Period = 1.2f;
    void Visit(FieldVisitor& v);
};

SKY_ENUM_NAMES(HintState::Motion, "Tap", "Slide", "Sweep")

class TutorialHint : public Behaviour
{
public:
    SKY_COMPONENT(TutorialHint)
    std::vector<HintState> m_States;

    void Visit(FieldVisitor& v) override;
    void Update() override;
    // Plays the state of that name; "Default" or a name with no state hides the hand.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return m_Current; }

private:
    std::string m_Current = "Default";
    float m_Time = 0;
};
} // namespace sky
