#pragma once
// The player's fuel: the tank, its gauges and the out-of-fuel flow.
//
// Fuel burns each physics step while the pilot is opening the throttle in flight (the
// aircraft's throttle demand is above 0, or the throttle is held wide open), never on the
// ground before the first take-off, while a booster runs, while the aircraft is held or once
// StaticVariables::StopFuelConsumption is set (the mission is over). The gauge shows the level
// in three colour bands; the low-fuel warning shows once per flight. An empty tank holds the
// aircraft and swaps the flight screen for the out-of-fuel panel: a reward video refills the
// tank (an animated refill, then flight resumes); "no thanks" ends the mission as failed.
//
// Lifecycle: a BehaviourSingleton on the fuel gauge of the flight HUD. GameController switches
// its object on when the aircraft announces itself; Start then takes that aircraft and fills
// the tank. The scene reloads for every mission, so each flight starts with a fresh controller.
// Every reference is a scene value and reads null when the scene does not have it.

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/UIEvent.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class AeroplaneController;
class Image;
class Text;
class Button;

class FuelController : public BehaviourSingleton<FuelController>
{
public:
    SKY_COMPONENT(FuelController)

    // Tank and rates, in gauge percent (the scene sets them).
    float totalFuelCapacity = 0;
    float fuelComsumptionRate = 0;
    float fuelwarningValue = 0;
    float fuelFilltime = 0;
    float currentFuelValue = 0;
    bool engineStarted = false;
    bool isEmpty = false;
    bool isFilling = false;
    bool once = false;
    bool once_warning = false;
    bool once_fuelfill = false;
    float initialFuel = 0;
    float finalFuel = 0;
    float t = 0;
    bool FilledByWatchVid = false;

    Ref<Image> FuelImg;
    Ref<Text> FuelValueTxt;
    Ref<Image> FuelFillingImg;
    Ref<Image> FuelFillingRoundImg;
    Ref<Text> FuelfillingValueTxt;
    Color FuelFillcolor_Normal;
    Color FuelFillcolor_Below50;
    Color FuelFillcolor_Below25;
    std::vector<Ref<GameObject>> FuelFillingAskPanels;
    std::vector<Ref<GameObject>> FuelFillingPanels;
    Ref<GameObject> LowFuelWarningPanel;
    Ref<Button> WatchVidRewardedBtn;
    UIEvent<> OnFuelFillingComplete;
    // The flight screen's canvas, hidden while the fuel panels show, and the fuel panels' roots.
    Ref<GameObject> GamePlayCanvas;
    std::vector<Ref<GameObject>> FuelFillPanels;
    Ref<sky::AeroplaneController> AeroplaneController;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    void SetFuelValueTo(float fuelValue);
    // The reward of a watched "FillFuel" video.
    void Award_FreeFuelFilling();
    void Trigger_FuelFilling();
    // The offer's video button: asks for a "FillFuel" reward video; the refill starts when the
    // video's reward is granted.
    void WatchVidPressed();
    // The offer's decline button: an interstitial, and the held flight ends as a failure.
    void NoThanksPressed();
    // Makes the tank the owner of the "FillFuel" reward (from the folder's type registration). A
    // reward that finds no empty tank (granted at a later start, or after the flight ended) is
    // dropped with a log line.
    static void InstallRewardOwner();
    void ResumeGame();

    // The gauge's text for a fuel value: rounded up, then "%" ("38%" for 37.2).
    static std::string GaugeText(float fuel);
    // The band colour of a fuel value.
    Color BandColor(float fuel) const;
    // Whether the out-of-fuel panel is up (from the empty tank to the resume).
    bool OutOfFuelPanelShown() const { return m_PanelShown; }
    // Fuel in percent of the full tank, for traces and instruments.
    float Percent() const;

private:
    bool Burning() const;
    void UpdateGauge();
    void UpdateFillingGauges();
    void RunOutOfFuelSequence();
    void StartFilling();
    Routine ShowOutOfFuelPanelRoutine();
    Routine AwardFreeFuel();
    Routine ResumeGameRoutine();
    void SetFuelScreen(bool on);
    bool m_PanelShown = false;
};
} // namespace sky
