#pragma once
// The HUD surface that turns the follow camera: drags on it orbit the view around the aircraft.
// Lifecycle: on the HUD's drag canvas (m_GameDragCanvas); it takes the scene's AutoCam at
// each aircraft announcement.

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace sky
{
class AutoCam;
class AeroplaneController;

class CameraDragSurface : public Behaviour, public IDragHandler, public IEndDragHandler
{
public:
    SKY_COMPONENT(CameraDragSurface)
    bool isPressing = false;
    Ref<AutoCam> cameraOrbit;

    void OnEnable() override;
    void OnDisable() override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    void PlaneInstantiated(AeroplaneController* ac);
};
} // namespace sky
