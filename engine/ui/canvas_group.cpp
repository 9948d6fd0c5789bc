#include "engine/ui/canvas_group.h"

namespace engine {

void CanvasGroup::Describe(ClassBuilder<CanvasGroup>& c) {
    c.Base<Component>();
    c.Factory<Component>([] { return std::unique_ptr<CanvasGroup>(new CanvasGroup()); });
    c.Field("alpha", &CanvasGroup::alpha);
    c.Field("interactable", &CanvasGroup::interactable);
    c.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
