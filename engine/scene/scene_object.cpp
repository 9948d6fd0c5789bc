/*
 * Owns an object's components and runs their hooks as the object's active state changes. Attach
 * brings in a new component, while SetActive sends a change down through PropagateActive to
 * components and child objects. Both set awake_ and live_ before calling the matching hook, so a
 * hook that changes the state again sees current flags and no hook is repeated.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then our components, so nothing outlives what it sits on.
    transform_.children_.clear();
    components_.clear();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->Owner().active_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    // Compared before and after because an inactive ancestor hides the change: then both are false
    // and no hook runs.
    bool was = ActiveInHierarchy();
    active_ = active;
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActive(now);
}

void SceneObject::PropagateActive(bool nowActive) {
    // Indexed, with the size read each time, because a hook may add components and make the vector
    // reallocate.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyRequested_) continue;
        if (nowActive) {
            // Awake does not depend on enabled_: a disabled component still gets it here.
            if (!c.awake_) {
                c.awake_ = true;
                world_.CallHook(c, &Component::Awake, "Awake");
            }
            if (c.enabled_ && !c.live_ && ActiveInHierarchy()) {
                c.live_ = true;
                world_.CallHook(c, &Component::OnEnable, "OnEnable");
            }
        } else if (c.live_) {
            c.live_ = false;
            world_.CallHook(c, &Component::OnDisable, "OnDisable");
        }
    }
    // Only children whose own flag is set follow this object's change.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        if (transform_.children_[i]->active_) transform_.children_[i]->PropagateActive(nowActive);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before any hook runs, since Awake may reach its object through owner_.
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_.Register(c);
    if (!ActiveInHierarchy()) return;
    c.awake_ = true;
    world_.CallHook(c, &Component::Awake, "Awake");
    // Awake may have disabled or destroyed it.
    if (c.enabled_ && !c.live_ && !c.destroyRequested_ && ActiveInHierarchy()) {
        c.live_ = true;
        world_.CallHook(c, &Component::OnEnable, "OnEnable");
    }
}

}  // namespace engine
