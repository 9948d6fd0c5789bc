// Inspector: the debug console's tab that shows the live scene tree and, for the selected object,
// each component's fields by the class's description, so a developer can see and tweak a
// running level. Owned by the console (debugger2.h), drawn inside its window in the GUI pass.
//
// - Left: the world's top-level objects in order, each unfolding into its children; inactive
//   ones in gray. A press on a row selects that object. The selection is watched: once the
//   object is destroyed nothing is selected.
// - Right: the selected object's path and active state, then per component its class, its
//   enabled state and its described fields, bases' first. Booleans, whole numbers, numbers,
//   strings, colours and vectors are edited in place; records and lists unfold into their
//   members; references show the path of the object they name; assets, enumerations and other
//   kinds show their saved value, read only.
// - An edit is loaded into the component at once through its description (the way a template's
//   values arrive) and written to the trace as an "inspect" event (op "edit": object, component,
//   field, value; the active and enabled toggles as fields "active" and "enabled"); selecting
//   writes op "select". A value the description refuses is logged as a warning and the field
//   keeps its value.
// Main thread only.
#pragma once

#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"

namespace engine {
class World;
}

namespace QORVA::Basic {

class Inspector {
public:
    void Draw(engine::World& world);
    engine::SceneObject* Selected() const { return m_selected.Get(); }

private:
    void TreeRow(engine::SceneObject& object);
    void Fields(engine::SceneObject& object);

    engine::Ref<engine::SceneObject> m_selected;
};

}  // namespace QORVA::Basic
