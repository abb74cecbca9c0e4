#pragma once
// The timed loading bar inside a loading panel: it fills its images from 0 to 1 (and empties
// the reverse ones) over timeToLoad seconds, shows the percentage, and when full hides
// MyCanvas (normally the panel itself).
//
// Lifecycle: a behaviour on a loading panel. Each activation resets the bar to empty and starts
// it; while it runs it keeps the time scale at 1, so a loading cover never freezes.

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Image;
class Text;

class FakeLoading : public Behaviour
{
public:
    SKY_COMPONENT(FakeLoading)

    Ref<GameObject> MyCanvas;
    Ref<Text> loadingText;
    std::vector<Ref<Image>> loadingFillers;
    std::vector<Ref<Image>> ReverseloadingFillers;
    float speedFactor = 1;
    float timeToLoad = 1;
    bool AllowLerp = false;
    float nLerp = 0;
    bool onceFlag = false;
    float FillValue = 0;
    float t = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    void TriggerLerp();
    void ResetAll();
    bool Finished() const { return !AllowLerp && t >= 1; }

private:
    void SetFills(float fill, float reverse);
};
} // namespace sky
