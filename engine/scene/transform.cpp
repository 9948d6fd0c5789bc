/*
 * Composes local position, rotation and scale into world values by recursing up the parent chain,
 * and moves objects between the lists that own them. Nothing is cached, so a change to a parent's
 * local values shows in the next query on its descendants. A null parent_ means the object is
 * owned by the world's root list, so parent_ and the owning list have to change together, as they
 * do in SetParent.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

Transform::~Transform() = default;

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation : localRotation; }

Vec3 Transform::LossyScale() const { return parent_ ? Scale(parent_->LossyScale(), localScale) : localScale; }

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then translate: with scale 2, no rotation and localPosition.x 5, a local
    // x of 1 becomes 7.
    Vec3 p = localPosition + localRotation.Rotate(Scale(local, localScale));
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Ancestors are undone first, then this level in reverse order: (7 - 5) / 2 gives back 1.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 r = localRotation.Inverse().Rotate(p - localPosition);
    // An axis scaled to zero cannot be inverted; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale.x), safeDiv(r.y, localScale.y), safeDiv(r.z, localScale.z)};
}

Vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }

Transform& Transform::Child(size_t index) const { return children_.at(index)->GetTransform(); }

Transform* Transform::FindDirectChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->Name() == name) return &c->GetTransform();
    return nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (at) {
        size_t slash = path.find('/');
        // Without a slash, substr takes the whole remainder. A missing step makes `at` null, which
        // ends the loop and becomes the result.
        at = at->FindDirectChild(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::SiblingIndex() const {
    World& world = owner_.GetWorld();
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == &owner_) return i;
    } else {
        for (size_t i = 0; i < world.roots_.size(); ++i)
            if (world.roots_[i].get() == &owner_) return i;
    }
    return 0;
}

void Transform::SetAsLastSibling() { SetParent(parent_, false); }

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("SetParent: a transform cannot be parented to its own descendant");
    World& world = owner_.GetWorld();
    bool wasActive = owner_.ActiveInHierarchy();
    Vec3 worldPos = Position();

    auto& from = parent_ ? parent_->children_ : world.roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &owner_; });
    // Holds the object while it is in neither list; erasing the slot while it still owned the
    // object would delete this transform too.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);

    // Set before SetPosition, which converts through the new parent. Under an unchanged parent the
    // erase and push_back just move the object to the end, which is how SetAsLastSibling works.
    parent_ = parent;
    (parent ? parent->children_ : world.roots_).push_back(std::move(self));
    if (keepWorldPosition) SetPosition(worldPos);

    bool nowActive = owner_.ActiveInHierarchy();
    if (wasActive != nowActive) owner_.PropagateActive(nowActive);
}

}  // namespace engine
