/*
 * Takes the first camera below the rig, inactive ones included, and its parent as pivot.
 */
#include "cameras/PivotBasedCameraRig.h"

#include "engine/render/Camera.h"

namespace sky
{
void PivotBasedCameraRig::FindCameraAndPivot()
{
    if (Camera* cam = GetComponentInChildren<Camera>(true))
    {
        m_Cam = cam->transform();
        m_Pivot = cam->transform()->parent();
    }
}
} // namespace sky
