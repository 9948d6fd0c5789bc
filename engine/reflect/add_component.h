// Adds a described component by class, through its factory. Components keep their constructors
// non-public (only the world's objects may own one); this is how code adds one by type:
//
//   auto& canvas = engine::AddComponent<engine::Canvas>(uiRoot);
//
// Throws std::logic_error when T describes no parameterless Component factory.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/reflect/class_builder.h"
#include "engine/scene/scene_object.h"

namespace engine {

template <class T>
T& AddComponent(SceneObject& object) {
    std::unique_ptr<Component> made = DescriptionOf<T>().template Create<Component>();
    if (!made) throw std::logic_error("AddComponent: " + DescriptionOf<T>().FullName() + " has no component factory");
    return static_cast<T&>(object.AddComponent(std::move(made)));
}

}  // namespace engine
