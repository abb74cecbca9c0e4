/*
 * Applies a chosen speed factor to the button visuals, the global time scale, the camera's wind
 * effect and the aircraft's engine power. SetReferences has to run first, since engine power is
 * computed from the value captured there. ToggleGameSpeed adds tutorial reporting and passes on to
 * SetGameSpeed, which does the work. Factors count from 1, while button indices count from 0.
 */
#include "flight/GameSpeedScaler.h"
#include "progress/Screens.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/FlightCameras.h"
#include "progress/StaticVariables.h"

namespace sky
{
void SpeedXButton::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, SpeedXName);
    SKY_FIELD(v, SpeedXBtn);
    SKY_FIELD(v, XScale);
    SKY_FIELD(v, EnginePowerFactor);
    SKY_FIELD(v, SpeedTxt);
    SKY_FIELD(v, SpeedXImage);
    SKY_FIELD(v, SpeedXPointer);
}

void GameSpeedScaler::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, SpeedXBtns);
    SKY_FIELD(v, normalTxtColor);
    SKY_FIELD(v, pressedTxtColor);
    SKY_FIELD(v, normalBtnState);
    SKY_FIELD(v, pressedBtnState);
}

void GameSpeedScaler::Start()
{
    if (GamePlayHud* hud = GamePlayHud::Existing())
        if (GameObject* p = hud->PanelObject(GamePlayHud::Panel::SpeedX))
            p->SetActive(false);
}

void GameSpeedScaler::SetReferences(AeroplaneController* ac, AircraftCamera* aac, AeroplaneAudio* aa,
                                    float MaxEnginePow)
{
    aeroplaneController = ac;
    autoCam = aac;
    aeroplaneAudio = aa;
    normalEnginePower = MaxEnginePow;
}

// SetToNormal comes through here too, so automatic returns to normal speed are also reported while
// a tutorial is running. The reported name depends on the tutorial flag, not on the factor.
void GameSpeedScaler::ToggleGameSpeed(int factor)
{
    if (TutorialInputs::OnGoing())
        TutorialInputs::Report(StaticVariables::AllowSpeedOffTutNow ? "SpeedMultiplierOff" : "SpeedMultiplierOn");
    SetGameSpeed(factor);
}

// With a normal engine power of 40 and a second button holding XScale 2 and EnginePowerFactor 1.5,
// factor 2 selects index 1, sets the time scale to 2 and the engine power to 60.
void GameSpeedScaler::SetGameSpeed(int factor)
{
    // A scene without speed buttons still runs at normal speed: factor 1 means time scale 1
    // and the captured engine power.
    float xScale = 1, powerFactor = 1;
    if (!SpeedXBtns.empty())
    {
        // A factor outside 1 to the number of buttons returns before anything is changed, so the
        // present speed and highlight stay.
        if (!SKY_ASSERT(factor >= 1 && factor <= static_cast<int>(SpeedXBtns.size()),
                        "GameSpeedScaler: no speed button for factor " + std::to_string(factor)))
            return;
        // All buttons are put back to the normal look first, so the one highlighted below is the
        // only one shown as pressed.
        for (SpeedXButton& b : SpeedXBtns)
        {
            if (Text* t = b.SpeedTxt.Get())
            {
                t->SetColor(normalTxtColor);
                t->transform()->SetLocalPosition({-4, 5, 0});
            }
            if (Image* i = b.SpeedXImage.Get())
            {
                i->SetSprite(normalBtnState);
                // The image is resized after each sprite change, as the two state sprites need not
                // have the same size.
                i->SetNativeSize();
            }
            if (GameObject* p = b.SpeedXPointer.Get())
                p->SetActive(false);
        }
        SpeedXButton& pressed = SpeedXBtns[static_cast<size_t>(factor - 1)];
        currentPressedSpeedXButton = factor - 1;
        if (Text* t = pressed.SpeedTxt.Get())
        {
            t->SetColor(pressedTxtColor);
            t->transform()->SetLocalPosition({-4, 0, 0});
        }
        if (Image* i = pressed.SpeedXImage.Get())
        {
            i->SetSprite(pressedBtnState);
            i->SetNativeSize();
        }
        if (GameObject* p = pressed.SpeedXPointer.Get())
            p->SetActive(true);
        xScale = pressed.XScale;
        powerFactor = pressed.EnginePowerFactor;
    }
    else if (factor != 1)
        return;

    // The choice is stored even while the game is paused, so that it is there to be applied on
    // resuming.
    StaticVariables::currentTimeScale = xScale;
    // A paused game stays paused (the wheels touching ground ask for normal speed every
    // step); the pause menu sets the chosen scale when it closes.
    if (Time::timeScale() > 0)
        Time::SetTimeScale(xScale);
    if (AircraftCamera* cam = autoCam.Get())
        cam->SetWindEffect(factor != 1);
    // The factor multiplies the captured power, not the current one, so repeated calls do not
    // compound: 40 at 1.5 gives 60 every time, never 90.
    if (AeroplaneController* ac = aeroplaneController.Get())
        ac->m_MaxEnginePower = normalEnginePower * powerFactor;
}

void GameSpeedScaler::SetAllxXBtnsInteractble()
{
    for (SpeedXButton& b : SpeedXBtns)
        if (Button* btn = b.SpeedXBtn.Get())
            btn->SetInteractable(true);
}

// The index is zero-based, unlike the speed factor. One outside the list, such as -1, leaves all
// buttons disabled.
void GameSpeedScaler::SetOnlyxXBtnInteractble(int index)
{
    for (SpeedXButton& b : SpeedXBtns)
        if (Button* btn = b.SpeedXBtn.Get())
            btn->SetInteractable(false);
    if (index >= 0 && index < static_cast<int>(SpeedXBtns.size()))
        if (Button* btn = SpeedXBtns[static_cast<size_t>(index)].SpeedXBtn.Get())
            btn->SetInteractable(true);
}

void GameSpeedScaler::AltitudeMeterTutReaction()
{
    // The report repeats on each call until the key exists; this method does not write it.
    if (!PlayerPrefs::HasKey("AltitudeTutorial"))
        TutorialInputs::Report("AltitudeTutorial");
}
} // namespace sky
