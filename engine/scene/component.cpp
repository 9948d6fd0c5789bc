/*
 * Turns changes of a component's enabled flag into OnEnable and OnDisable calls, and forwards the
 * rest to the owning object and its world. Nearly all of it goes through owner_, which is null
 * until SceneObject::Attach sets it, so a component's constructor must not rely on it.
 */
#include "engine/scene/component.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World& world = owner_->GetWorld();
    // Under an inactive object only the flag changes; PropagateActive runs the hooks when the
    // object becomes active.
    if (enabled && !live_ && owner_->ActiveInHierarchy() && !destroyRequested_) {
        if (!awake_) {
            awake_ = true;
            world.CallHook(*this, &Component::Awake, "Awake");
        }
        live_ = true;
        world.CallHook(*this, &Component::OnEnable, "OnEnable");
    } else if (!enabled && live_) {
        live_ = false;
        world.CallHook(*this, &Component::OnDisable, "OnDisable");
    }
}

TaskHandle Component::StartTask(Task task) { return owner_->GetWorld().Tasks().Start(*this, std::move(task)); }
void Component::StopTask(TaskHandle handle) { owner_->GetWorld().Tasks().Stop(handle); }
void Component::StopAllTasks() { owner_->GetWorld().Tasks().StopAllOf(*this); }

}  // namespace engine
