#pragma once
// One booster of the inventory (speed, wing smoke, shield and the four manoeuvres): its
// buttons on the booster row, its stored count, its draining bar and its sound.
//
// Lifecycle: a behaviour on the booster's button group in the booster row of the flight HUD;
// BoostersController lists the seven. The count lives in the saved game under PrefString
// (BoosterPrefs reads and writes it); every reference is a scene value and reads null when
// the scene has none.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace sky
{
class Text;
class Image;
class AudioSource;

class Booster : public Behaviour
{
public:
    SKY_COMPONENT(Booster)
    // The video button (count 0) and the use button (count above 0).
    Ref<GameObject> Booster_Ad_Btn;
    Ref<GameObject> Booster_Btn;
    Ref<Text> AvailableCounterTxt;
    // Shown while this booster runs, with the draining bar.
    Ref<GameObject> Booster_ActiveObj;
    // The draining bar: its fill goes from 1 to 0 over the duration, in real time.
    Ref<Image> Booster_FillLerp;
    float Booster_Duration = 0;
    std::string PrefString;
    int initialBoosterCount = 0;
    int RewardBoosterCount = 0;
    Ref<AudioSource> BoosterSFX;

    // Whether the booster's sound plays (SetBoosterSound).
    bool soundOn = false;

    void Visit(FieldVisitor& v) override;
};
} // namespace sky
