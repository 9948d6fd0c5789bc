// Component: behaviour attached to a scene object. The world calls its hooks; nothing else does.
//
// Hook order for one component:
//   Awake      once, when added (or, for an object added inactive, when it first becomes active)
//   OnEnable   whenever it becomes enabled and its object active in the hierarchy
//   Start      once, at the start of the first frame in which it is active and enabled
//   Update     every frame while active and enabled, in creation order of all components (a
//              component that keeps the base's empty Update is skipped from its first call on,
//              so a world of many such components costs nothing for them per frame)
//   OnDisable  whenever it stops being enabled and active (also just before destruction)
//   OnDestroy  once, when the deferred destroy frees it at the end of the frame
//   DrawGui    in the immediate-mode GUI pass, while active and enabled
// An exception escaping a hook is logged at error level; the frame goes on.
#pragma once

#include <string>

#include "engine/scene/object.h"
#include "engine/tasks/task.h"

namespace engine {

class SceneObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Destruction was asked for; the component goes at the end of the frame.
    bool DestroyRequested() const { return destroyRequested_; }

    // Stepped tasks run on this component and end when it is destroyed.
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() { hasUpdate_ = false; }
    virtual void OnDestroy() {}
    virtual void DrawGui() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool hasUpdate_ = true;  // false once the base's Update ran: the class has none of its own
    bool destroyRequested_ = false;
};

}  // namespace engine
