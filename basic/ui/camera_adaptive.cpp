/*
 * Fits the camera's orthographic size to the screen's aspect ratio. Awake finds the camera on the
 * owner and fits it once; Update fits again when the screen's change count moves. Fit works out
 * the design size and screen ratio that ProveWidth relies on.
 */
#include "basic/ui/camera_adaptive.h"

#include "engine/platform/screen.h"

namespace QORVA::Basic {

void CameraAdaptive::Describe(engine::ClassBuilder<CameraAdaptive>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
    c.Field("m_designScreenRatio", &CameraAdaptive::m_designScreenRatio);
    c.Field("InitOrthograpgicSize", &CameraAdaptive::InitOrthograpgicSize);
    c.Field("m_ensureWidthOrHeight", &CameraAdaptive::m_ensureWidthOrHeight);
}

void CameraAdaptive::Awake() {
    m_camera = Owner().GetComponent<engine::Camera>();
    Fit(InitOrthograpgicSize);
}

void CameraAdaptive::Update() {
    // The design height stays 0 while no camera has been fitted, so there is no size to restore.
    if (engine::Screen::Changes() == m_fittedFor || m_designCameraHeight <= 0.0f) return;
    // ProveWidth may have overwritten this field with a fitted size; starting from that would let
    // the view grow with each resize.
    InitOrthograpgicSize = m_designCameraHeight * 0.5f;
    Fit(InitOrthograpgicSize);
}

void CameraAdaptive::Fit(float size) {
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    m_fittedFor = engine::Screen::Changes();
    camera->orthographicSize = size;
    float s = camera->orthographicSize;
    // The orthographic size is half the visible height: 5 at 1920 by 1080 gives height 10 and
    // width about 17.78.
    m_designCameraWidth = (s + s) * (m_designScreenRatio.x / m_designScreenRatio.y);
    m_designCameraHeight = s + s;
    m_realScreenRatio = float(engine::Screen::Width()) / float(engine::Screen::Height());
    if (m_ensureWidthOrHeight) ProveWidth();
    else ProveHeight();
}

void CameraAdaptive::ProveWidth() {
    engine::Camera& camera = *m_camera;
    float design = m_designScreenRatio.x / m_designScreenRatio.y;
    if (m_realScreenRatio < design) {
        // On a 4:3 screen, 17.78 / 1.333 * 0.5 gives about 6.67 in place of 5, which keeps the
        // design width visible.
        camera.orthographicSize = m_designCameraWidth / m_realScreenRatio * 0.5f;
        InitOrthograpgicSize = camera.orthographicSize;
    } else {
        camera.orthographicSize = InitOrthograpgicSize;
    }
}

void CameraAdaptive::ProveHeight() { m_camera->orthographicSize = InitOrthograpgicSize; }

float CameraAdaptive::GetWidthXRatio() const {
    return m_camera ? InitOrthograpgicSize / m_camera->orthographicSize : 0.0f;
}

}  // namespace QORVA::Basic
