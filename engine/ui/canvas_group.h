// CanvasGroup: visibility and interactivity of a whole UI subtree.
//
// Groups nest: what an object gets is the combination of every group on it and its ancestors
// up to the canvas — alpha multiplies, interactable and blocksRaycasts are ANDed.
// - alpha scales the drawing of every graphic below (0 draws nothing).
// - blocksRaycasts false lets pointer presses pass through to whatever lies behind.
// - interactable false keeps the subtree catching presses (while it blocks raycasts) but its
//   buttons do not react: a press there is swallowed.
// The object stays active throughout; hiding a panel is alpha 0 with both flags false.
#pragma once

#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() = default;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Describe(ClassBuilder<CanvasGroup>& c);
};

}  // namespace engine
