#pragma once
// The game-speed multiplier: each speed button sets the time scale and the aircraft's engine
// power together (factor 1 is normal). Forced back to 1 whenever a wheel touches ground.
// Lifecycle: a BehaviourSingleton of the gameplay HUD; GameController hands it the aircraft
// and the engine power of factor 1 at each announcement. The references are handles.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Button;
class Text;
class Image;
class AeroplaneController;
class AircraftCamera;
class AeroplaneAudio;

struct SpeedXButton
{
    std::string SpeedXName;
    Ref<Button> SpeedXBtn;
    float XScale = 1;
    float EnginePowerFactor = 1;
    Ref<Text> SpeedTxt;
    Ref<Image> SpeedXImage;
    Ref<GameObject> SpeedXPointer;
    void Visit(FieldVisitor& v);
};

class GameSpeedScaler : public BehaviourSingleton<GameSpeedScaler>
{
public:
    SKY_COMPONENT(GameSpeedScaler)

    std::vector<SpeedXButton> SpeedXBtns;
    Color normalTxtColor = Color::White();
    Color pressedTxtColor{1.0f, 0.8f, 0.2f, 1.0f};
    std::string normalBtnState;
    std::string pressedBtnState;
    int currentPressedSpeedXButton = 0;
    float normalEnginePower = 40;
    Ref<AeroplaneController> aeroplaneController;
    Ref<AircraftCamera> autoCam;
    Ref<AeroplaneAudio> aeroplaneAudio;

    void Visit(FieldVisitor& v) override;
    void Start() override;

    void SetReferences(AeroplaneController* ac, AircraftCamera* aac, AeroplaneAudio* aa, float MaxEnginePow);
    void SetToNormal() { ToggleGameSpeed(1); }
    void ToggleGameSpeed(int factor);
    void SetGameSpeed(int factor);
    void SetAllxXBtnsInteractble();
    void SetOnlyxXBtnInteractble(int index);
    void AltitudeMeterTutReaction();
};
} // namespace sky
