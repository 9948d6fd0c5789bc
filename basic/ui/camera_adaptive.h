// CameraAdaptive: fits an orthographic camera, authored for one design aspect ratio, to the real
// screen when the component is created, and again in the first frame after the screen's size
// or orientation changed (a resized window, a rotated phone).
// - Height fitting (m_ensureWidthOrHeight false): the design's visible height on every screen.
// - Width fitting (true): at least the design's visible width; on a screen narrower than the
//   design the view grows vertically, and InitOrthograpgicSize then holds the fitted size.
// A later fitting starts again from the authored design size (kept as m_designCameraHeight), so
// fitting a narrow screen and then a wide one gives back the design size.
// All arithmetic is in 32-bit floats. A zero design height or screen height is not guarded.
#pragma once

#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace QORVA::Basic {

class CameraAdaptive : public engine::Component {
public:
    engine::Ref<engine::Camera> m_camera;
    engine::Vec2 m_designScreenRatio{1920.0f, 1080.0f};
    float InitOrthograpgicSize = 5.0f;
    bool m_ensureWidthOrHeight = false;

    // InitOrthograpgicSize over the camera's current size: 1 after fitting of either kind.
    float GetWidthXRatio() const;

    static void Describe(engine::ClassBuilder<CameraAdaptive>& c);

protected:
    void Awake() override;
    void Update() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    CameraAdaptive() = default;
    // Fits the camera for design size `size` to the current screen.
    void Fit(float size);
    void ProveWidth();
    void ProveHeight();

    uint64_t m_fittedFor = 0;  // the screen's change count the camera was fitted for

    float m_realScreenRatio = 0.0f;
    float m_designCameraWidth = 0.0f;
    float m_designCameraHeight = 0.0f;
};

}  // namespace QORVA::Basic
