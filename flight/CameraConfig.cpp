/*
 * Finds the aircraft's viewpoint mounts and hands them out in turn. Awake fills m_cameras, and
 * m_CurrentCam is the index of the mount that ToggleCam gives next.
 */
#include "flight/CameraConfig.h"

#include "engine/render/Camera.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void CameraConfig::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, xAxis);
    SKY_FIELD(v, height);
    SKY_FIELD(v, distance);
    SKY_FIELD(v, rotation);
    SKY_FIELD(v, height_crashCam);
    SKY_FIELD(v, distance_crashCam);
    SKY_FIELD(v, rotation_crashCam);
    SKY_FIELD(v, HangerCamDistance);
    SKY_FIELD(v, compCamTransformPoint);
}

void CameraConfig::Awake()
{
    m_CurrentCam = 0;
    // Without the flight controller on the same object, no mounts are gathered.
    if (!GetComponent<AeroplaneController>())
        return;
    m_cameras.clear();
    for (Camera* cam : GetComponentsInChildren<Camera>(true))
    {
        cam->gameObject()->SetActive(false);
        // The mount is the camera's parent; a camera without one is switched off but not listed.
        if (Transform* mount = cam->transform()->parent())
            m_cameras.emplace_back(mount->gameObject());
    }
}

// With two mounts, successive calls give the first, the second, null, then the first again. The
// mount returned is still inactive.
Transform* CameraConfig::ToggleCam()
{
    for (const Ref<GameObject>& m : m_cameras)
        if (GameObject* g = m.Get())
            g->SetActive(false);
    if (m_CurrentCam == static_cast<int>(m_cameras.size()))
    {
        m_CurrentCam = 0;
        return nullptr;
    }
    GameObject* mount = m_cameras[static_cast<size_t>(m_CurrentCam)].Get();
    ++m_CurrentCam;
    return mount ? mount->transform() : nullptr;
}

Transform* CameraConfig::ResetCam()
{
    for (const Ref<GameObject>& m : m_cameras)
        if (GameObject* g = m.Get())
            g->SetActive(false);
    m_CurrentCam = 0;
    return nullptr;
}
} // namespace sky
