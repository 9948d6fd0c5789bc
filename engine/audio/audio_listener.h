// AudioListener: the ears of the world, usually on the camera. Sound is heard only while at
// least one listener is enabled on an active object; with none, every source keeps playing
// (its clock runs, IsPlaying stays true) but the mixer gets volume 0.
#pragma once

#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener() = default;
    static void Describe(ClassBuilder<AudioListener>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
