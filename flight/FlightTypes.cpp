/*
 * Fills two start-up registries for the flight code: component classes that content can create,
 * and methods that content can attach to UI events under a text name. It also installs the handler
 * for the fuel reward, which has to exist independently of any one flight. The work is a flat list
 * run through a single call, and no state is kept here.
 */
#include "flight/FlightTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"
#include "flight/AeroplaneAiControl.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneControlSurfaceAnimator.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplanePropellerAnimator.h"
#include "flight/AeroplaneUserControl2Axis.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/AiAeroplaneController.h"
#include "flight/AircraftSpawner.h"
#include "flight/BrakeButton.h"
#include "flight/ControlsController.h"
#include "flight/DayNightController.h"
#include "flight/DesktopControls.h"
#include "flight/EngineBlownController.h"
#include "flight/ExplosionController.h"
#include "flight/FuelController.h"
#include "flight/FuelTriggerControl.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "flight/GroundDistance.h"
#include "flight/GroundHitHapticCaller.h"
#include "flight/HeliRotor.h"
#include "flight/HeliRotorsAnimator.h"
#include "flight/HelicopterController.h"
#include "flight/HelicopterInputController.h"
#include "flight/InputAxisScrollbar.h"
#include "flight/JetParticleEffect.h"
#include "flight/Joystick.h"
#include "flight/LandingGear.h"
#include "flight/LandingGearAnimator.h"
#include "flight/ThrottleScrollBar.h"
#include "flight/TiltInput.h"
#include "flight/WaypointCircuit.h"
#include "flight/WaypointProgressTracker.h"
#include "flight/WheelBrakes.h"
#include "flight/WorldEdge.h"

namespace sky
{
// A new flight component needs its header above and a Register line here before content can name
// it. A method meant for a UI event needs a second entry in the UiMethods list, since registering
// the class does not expose its methods.
void RegisterFlightTypes()
{
    ComponentTypes::Register<AeroplaneController>();
    ComponentTypes::Register<DayNightController>();
    ComponentTypes::Register<AeroplaneUserControl2Axis>();
    ComponentTypes::Register<AeroplaneUserControl4Axis>();
    ComponentTypes::Register<AeroplaneAiControl>();
    ComponentTypes::Register<AiAeroplaneController>();
    ComponentTypes::Register<WaypointCircuit>();
    ComponentTypes::Register<WaypointProgressTracker>();
    ComponentTypes::Register<AircraftSpawner>();
    ComponentTypes::Register<AeroplaneAudio>();
    ComponentTypes::Register<FuelController>();
    ComponentTypes::Register<FuelTriggerControl>();
    // Installed here rather than in FuelController::Start because a reward can be granted when no
    // tank exists. The handler is static and looks up the current tank each time a claim arrives,
    // so one installation serves each later flight.
    FuelController::InstallRewardOwner();
    ComponentTypes::Register<GameController>();
    ComponentTypes::Register<GameSpeedScaler>();
    ComponentTypes::Register<ControlsController>();
    ComponentTypes::Register<Joystick>();
    ComponentTypes::Register<TiltInput>();
    ComponentTypes::Register<InputAxisScrollbar>();
    ComponentTypes::Register<ThrottleScrollBar>();
    ComponentTypes::Register<BrakeButton>();
    ComponentTypes::Register<DesktopControls>();
    ComponentTypes::Register<EngineBlownController>();
    ComponentTypes::Register<ExplosionController>();
    ComponentTypes::Register<GroundDistance>();
    ComponentTypes::Register<GroundHitHapticCaller>();
    ComponentTypes::Register<WheelBrakes>();
    ComponentTypes::Register<AeroplanePropellerAnimator>();
    ComponentTypes::Register<HeliRotorsAnimator>();
    ComponentTypes::Register<AeroplaneControlSurfaceAnimator>();
    ComponentTypes::Register<LandingGear>();
    ComponentTypes::Register<LandingGearAnimator>();
    ComponentTypes::Register<JetParticleEffect>();
    ComponentTypes::Register<HelicopterController>();
    ComponentTypes::Register<HeliRotor>();
    ComponentTypes::Register<HelicopterInputController>();
    ComponentTypes::Register<WorldEdge>();

    // HandleInput is overloaded, so the cast tells the compiler which version to take the address
    // of. The two versions also need different text names: "HandleInput" takes no argument and
    // "HandleInputValue" passes a float.
    UiMethods::Register<InputAxisScrollbar>(
        "HandleInput", static_cast<void (InputAxisScrollbar::*)()>(&InputAxisScrollbar::HandleInput));
    UiMethods::Register<InputAxisScrollbar>(
        "HandleInputValue", static_cast<void (InputAxisScrollbar::*)(float)>(&InputAxisScrollbar::HandleInput));
    // The quoted names are what content refers to, so they must keep matching it letter for
    // letter, including the spelling of "ToggleControlls". Renaming the C++ method alone is
    // harmless as long as the text stays the same.
    UiMethods::Register<ControlsController>("OnBrake", &ControlsController::OnBrake);
    UiMethods::Register<ControlsController>("OffBrake", &ControlsController::OffBrake);
    UiMethods::Register<ControlsController>("ToggleControlls", &ControlsController::ToggleControlls);
    UiMethods::Register<GameController>("SwitchControls", &GameController::SwitchControls);
    UiMethods::Register<GameController>("InActiveCurrentPlane", &GameController::InActiveCurrentPlane);
    UiMethods::Register<GameSpeedScaler>("ToggleGameSpeed", &GameSpeedScaler::ToggleGameSpeed);
    UiMethods::Register<GameSpeedScaler>("AltitudeMeterTutReaction", &GameSpeedScaler::AltitudeMeterTutReaction);
    // These two are the answers to the out-of-fuel offer: the first asks for a reward video, the
    // second gives up the mission.
    UiMethods::Register<FuelController>("WatchVidPressed", &FuelController::WatchVidPressed);
    UiMethods::Register<FuelController>("NoThanksPressed", &FuelController::NoThanksPressed);
    // Bound directly, this starts a refill without the out-of-fuel panel. ResumeGameRoutine
    // notices that the panel was not shown and then skips handing back the controls and sound.
    UiMethods::Register<FuelController>("Trigger_FuelFilling", &FuelController::Trigger_FuelFilling);
    UiMethods::Register<FuelController>("SetFuelValueTo", &FuelController::SetFuelValueTo);
    UiMethods::Register<FuelTriggerControl>("ReEnableTrigger", &FuelTriggerControl::ReEnableTrigger);
    // Ends the camera noise only; the fire, the failure sounds and the dashboard warning carry on.
    UiMethods::Register<EngineBlownController>("StopTurbulance", &EngineBlownController::StopTurbulance);
}
} // namespace sky
