/*
 * Runs one show, move, fade and hide cycle on a bound widget. Play stops the run before it, shows
 * the widget and starts Run as a task on the GameManager; the kept host and task handle let Stop
 * cancel it. Bind comes first, since without a widget Play starts nothing.
 */
#include "game/screens/flourish.h"

#include <cmath>
#include <numbers>

#include "basic/core/game_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"

namespace screens {
namespace {

// A widget without a CanvasGroup still moves but does not fade.
void SetAlpha(engine::RectTransform& widget, float alpha) {
    if (auto* group = widget.Owner().GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

}  // namespace

void Flourish::Bind(engine::RectTransform* widget) {
    Stop();
    widget_ = widget;
    if (widget) widget->Owner().SetActive(false);
}

void Flourish::Play(const FlourishPath& path, engine::Vec2 anchor) {
    if (engine::RectTransform* widget = widget_.Get()) widget->anchorMin = widget->anchorMax = anchor;
    Play(path);
}

void Flourish::Play(const FlourishPath& path) {
    Stop();
    engine::RectTransform* widget = widget_.Get();
    if (!widget) return;
    widget->Owner().SetActive(true);
    QORVA::Basic::GameManager& root = QORVA::Basic::GameManager::Instance();
    host_ = &root;
    // The task gets its own copies of the handle and the path, so it reads nothing of this
    // Flourish between frames.
    task_ = root.StartTask(Run(widget_, path));
}

void Flourish::Stop() {
    if (QORVA::Basic::GameManager* host = host_.Get(); host && task_) host->StopTask(task_);
    task_ = {};
    if (engine::RectTransform* widget = widget_.Get()) widget->Owner().SetActive(false);
}

engine::Task Flourish::Run(engine::Ref<engine::RectTransform> widget, FlourishPath path) {
    float elapsed = 0.0f;
    while (widget) {
        float k = std::min(1.0f, elapsed / std::max(path.seconds, 1e-3f));
        // At k = 0.5 eased is 0.75, so three quarters of the way is done at half time; sideways
        // makes three full swings that shrink to nothing at k = 1.
        float eased = 1.0f - (1.0f - k) * (1.0f - k);  // fast at first, settling at the end
        float sideways = path.shake * (1.0f - k) * std::sin(k * 6.0f * std::numbers::pi_v<float>);
        widget->anchoredPosition = {path.from.x + (path.to.x - path.from.x) * eased + sideways,
                                    path.from.y + (path.to.y - path.from.y) * eased};
        // Opaque up to k = 2/3, then falling evenly: k = 5/6 gives 0.5 and k = 1 gives 0.
        SetAlpha(*widget, k < 2.0f / 3.0f ? 1.0f : 3.0f * (1.0f - k));
        // Tested after the widget is placed, so the last step lands on path.to before the loop
        // ends.
        if (k >= 1.0f) break;
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
    if (widget) widget->Owner().SetActive(false);
}

}  // namespace screens
