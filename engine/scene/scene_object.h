// SceneObject: a named node of the world with a transform and components.
//
// - Made by World::CreateObject (or by instantiating a template); freed only by the deferred
//   destroy at the end of a frame, never by hand.
// - Active in the hierarchy when it and all its ancestors are active.
// - A top-level object marked SurvivesSceneLoads is kept when a scene is loaded in single mode.
// - Components are owned by their object and kept in the order they were added.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {

class World;

// On a cache line of its own (object_pool.h), so that what a frame reads and writes of its
// transform (the parent and the local position, rotation and scale, 72 to 120 bytes in on 64-bit
// builds) lies on its second line; the name, which a frame does not read, comes after it.
class alignas(ObjectPool::kLineBytes) SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    World& GetWorld() const { return world_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    int layer = 0;  // index into the world's named layers; 0 is "Default"
    std::string tag;
    bool SurvivesSceneLoads() const { return survivesSceneLoads_; }
    void SetSurvivesSceneLoads(bool survive) { survivesSceneLoads_ = survive; }
    bool DestroyRequested() const { return destroyRequested_; }

    // --- Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Adds a component made elsewhere (by a factory of the class registry).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool nowActive);

    World& world_;
    Transform transform_{*this};
    std::string name_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool survivesSceneLoads_ = false;
    bool destroyRequested_ = false;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < transform_.ChildCount(); ++i)
        if (auto* t = transform_.Child(i).Owner().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
