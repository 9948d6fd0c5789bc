/*
 * Ties the engine's component, UI, audio and animation classes to the text names they go by in the
 * "engine" module. The work sits in the initialiser of a function-local static, so the first call
 * fills the module and later calls only hand back the same reference.
 */
#include "engine/module.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

const Module& RegisterEngineModule() {
    // Only a reference is kept, not a copy, so the object Define returns must outlive its users.
    // Threads that race to the first call wait until the lambda has finished.
    static const Module& module = []() -> const Module& {
        Module& m = Module::Define("engine");
        // The compiler does not compare the string with the class, so renaming a class leaves its
        // module name unchanged.
        m.Add<Component>("engine.Component");
        m.Add<Camera>("engine.Camera");
        m.Add<SpriteRenderer>("engine.SpriteRenderer");
        m.Add<RectTransform>("engine.RectTransform");
        m.Add<Canvas>("engine.Canvas");
        m.Add<CanvasScaler>("engine.CanvasScaler");
        m.Add<CanvasGroup>("engine.CanvasGroup");
        m.Add<GraphicRaycaster>("engine.GraphicRaycaster");
        m.Add<EventSystem>("engine.EventSystem");
        m.Add<Graphic>("engine.Graphic");
        m.Add<Button>("engine.Button");
        m.Add<Image>("engine.Image");
        m.Add<Slider>("engine.Slider");
        m.Add<Text>("engine.Text");
        m.Add<AudioListener>("engine.AudioListener");
        m.Add<AudioSource>("engine.AudioSource");
        m.Add<Animator>("engine.Animator");
        m.Add<AnimatorState>("engine.AnimatorState");
        m.Add<AnimationClip>("engine.AnimationClip");
        m.Add<SpriteTrack>("engine.SpriteTrack");
        m.Add<VectorTrack>("engine.VectorTrack");
        m.Add<ActiveTrack>("engine.ActiveTrack");
        m.Add<SpriteKey>("engine.SpriteKey");
        m.Add<VectorKey>("engine.VectorKey");
        m.Add<ActiveKey>("engine.ActiveKey");
        m.Add<AnimationEvent>("engine.AnimationEvent");
        return m;
    }();
    return module;
}

}  // namespace engine
