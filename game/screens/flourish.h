// Flourish: one short animation of a HUD widget that answers something the player did — a tick
// rising over the cabinet, a cross shaking, "+3" flying into the mistake counter. Play shows the
// widget, moves its anchored position from `from` to `to` (eased, with an optional sideways
// shake that dies down), fades it out over the last third through its canvas group, and hides
// it again.
//
// It runs as a stepped task on the root object (like the HUD's typing), on scaled game time, so
// it halts with the time scale. Playing again restarts it; at most one run per widget. The task
// holds a weak handle of the widget and ends quietly when the widget is gone.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/tasks/task.h"
#include "engine/ui/rect_transform.h"

namespace QORVA::Basic {
class GameManager;
}

namespace screens {

struct FlourishPath {
    engine::Vec2 from;
    engine::Vec2 to;
    float seconds = 0.9f;
    float shake = 0.0f;  // sideways amplitude in canvas units
};

class Flourish {
public:
    Flourish() = default;
    ~Flourish() { Stop(); }
    Flourish(const Flourish&) = delete;
    Flourish& operator=(const Flourish&) = delete;

    // The widget to animate (hidden until played).
    void Bind(engine::RectTransform* widget);
    // `anchor` (fractions of the parent, as a RectTransform's anchors) places the widget first.
    void Play(const FlourishPath& path);
    void Play(const FlourishPath& path, engine::Vec2 anchor);
    // Ends a run at once and hides the widget.
    void Stop();

private:
    static engine::Task Run(engine::Ref<engine::RectTransform> widget, FlourishPath path);

    engine::Ref<engine::RectTransform> widget_;
    engine::Ref<QORVA::Basic::GameManager> host_;
    engine::TaskHandle task_;
};

}  // namespace screens
