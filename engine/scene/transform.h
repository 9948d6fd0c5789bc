// Transform: where a scene object is, and its place in the hierarchy. Every scene object has
// exactly one. A parent owns its children; the order of children is the drawing and search
// order. Positions are in world units; rotation is a quaternion.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

class SceneObject;

class Transform {
    // First, beside the local values: a world position reads the parent and the local position,
    // and an animation step writes the scale, so they share a cache line (scene_object.h places
    // the transform so).
    Transform* parent_ = nullptr;

public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return owner_; }

    // --- Local values (relative to the parent)
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1.0f, 1.0f, 1.0f};

    // --- World values, through the parent chain
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // --- Hierarchy
    Transform* Parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: the top level of the world). With
    // keepWorldPosition the world position is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool keepWorldPosition = false);
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t index) const;
    // The direct child with that name, or nullptr.
    Transform* FindDirectChild(std::string_view name) const;
    // A "/"-separated path of direct-child steps, or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    size_t SiblingIndex() const;
    void SetAsLastSibling();

private:
    friend class SceneObject;
    friend class World;

    SceneObject& owner_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace engine
