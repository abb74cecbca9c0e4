/*
 * Hands the camera components to the registry by template argument, so each class needs its full
 * definition included here, and a new component needs both an include and a line in the function.
 */
#include "cameras/CamerasTypes.h"

#include "cameras/AlternateCam.h"
#include "cameras/AutoCam.h"
#include "cameras/CamRotate.h"
#include "cameras/CameraDragSurface.h"
#include "cameras/CameraFOVInterpolation.h"
#include "cameras/CameraNoiseNew.h"
#include "cameras/CameraOrbit.h"
#include "cameras/FollowTargetCamera.h"
#include "cameras/HandHeldCam.h"
#include "cameras/LerpToMainCam.h"
#include "cameras/PreviousTransform.h"
#include "engine/core/ComponentTypes.h"
#include "flight/CameraConfig.h"
#include "flight/CameraNoise.h"

namespace sky
{
void RegisterCamerasTypes()
{
    ComponentTypes::Register<AutoCam>();
    ComponentTypes::Register<AlternateCam>();
    ComponentTypes::Register<PreviousTransform>();
    // CameraConfig is declared under flight but registered here, next to the rig components that
    // refer to it.
    ComponentTypes::Register<CameraConfig>();
    ComponentTypes::Register<CameraFOVInterpolation>();
    ComponentTypes::Register<CameraDragSurface>();
    ComponentTypes::Register<CameraNoise>();
    ComponentTypes::Register<CameraNoiseNew>();
    ComponentTypes::Register<FollowTargetCamera>();
    ComponentTypes::Register<LerpToMainCam>();
    ComponentTypes::Register<SmoothFollow>();
    // The showroom's cameras.
    ComponentTypes::Register<HandHeldCam>();
    // SimpleUIDrag drives HandHeldCam and is implemented in the same source file.
    ComponentTypes::Register<SimpleUIDrag>();
    ComponentTypes::Register<CamRotate>();
    ComponentTypes::Register<CameraOrbit>();
}
} // namespace sky
