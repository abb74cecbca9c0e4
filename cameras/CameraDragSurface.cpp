/*
 * Forwards HUD drags to the follow camera found at an aircraft announcement; while that reference
 * is empty, a drag still sets the pressed flag and reports to the tutorial, but turns no view.
 */
#include "cameras/CameraDragSurface.h"
#include "progress/Screens.h"

#include "cameras/AutoCam.h"
#include "engine/core/World.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void CameraDragSurface::OnEnable()
{
    AeroplaneController::PlaneInstantiated.Add(this, &CameraDragSurface::PlaneInstantiated);
}

void CameraDragSurface::OnDisable()
{
    AeroplaneController::PlaneInstantiated.Remove(this, &CameraDragSurface::PlaneInstantiated);
}

// Searching again each time replaces a reference to a rig that has since been destroyed.
void CameraDragSurface::PlaneInstantiated(AeroplaneController*) { cameraOrbit = FindObjectOfType<AutoCam>(); }

void CameraDragSurface::OnDrag(const PointerEventData& e)
{
    isPressing = true;
    TutorialInputs::Report("CameraRotationAnimation");
    if (AutoCam* cam = cameraOrbit.Get())
        cam->OnDrag(e.delta);
}

void CameraDragSurface::OnEndDrag(const PointerEventData&)
{
    isPressing = false;
    if (AutoCam* cam = cameraOrbit.Get())
        cam->OnEndDrag();
}
} // namespace sky
