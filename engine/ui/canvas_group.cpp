/*
 * Describes the group to reflection as a component with three plain fields, under the names given
 * here.
 */
#include "engine/ui/canvas_group.h"

namespace engine {

void CanvasGroup::Describe(ClassBuilder<CanvasGroup>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("alpha", &CanvasGroup::alpha);
    c.Field("interactable", &CanvasGroup::interactable);
    c.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
