// UIPanel: one screen or overlay. An object outside the scene (not a component), watched like
// one through Ref<UIPanel>, that owns an instance of a UI template lying under one of the UI
// root's layer objects, answers its buttons and fills its widgets. Panel classes derive from it, carry a
// BindUIPanelAttribute, and are made once by the UI manager at discovery and reused every time the screen is shown.
//
// Visibility goes through one canvas group added to the root of the instance; the panel never
// deactivates or destroys its objects:
//   hidden  alpha 0, not interactable, click-through   (construction, Hide)
//   shown   alpha 1, interactable, blocks clicks        (Show; also undoes a pause)
//   paused  interactable false, the rest unchanged      (Pause; Resume sets interactable again)
// Show/Hide/Pause/Resume do nothing once the canvas group is gone.
//
// Construction: a panel class has exactly one non-public constructor (prefabPath, type, rect)
// that passes its arguments on and does nothing else (it inherits UIPanel's), and describes
// itself through PanelFactory (panel_factory.h), whose factory hands the new object to Completed.
//
// Completed finishes the construction once the object is whole, so the concrete class's
// InitData runs: it adds the canvas group, wires every button of the instance (the root's own
// and all descendants', inactive ones included) to AddCallbackToBtn with the button's name at
// the time of the click, runs InitData and hides the panel. No panel is used before that. The
// panel keeps its button listeners: once it is gone, its buttons no longer call it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "basic/ui/ui_panel_layer_type.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace QORVA::Basic {

class PanelFactory;

class UIPanel : public engine::Object {
public:
    std::string _uiPrefabPath;
    UIPanelLayerType _layerType;
    engine::Ref<engine::RectTransform> _rectTran;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    virtual void Show();
    virtual void Hide();
    virtual void Pause();
    virtual void Resume();
    // The click handler of every button of the panel, with the clicked button's name.
    virtual void AddCallbackToBtn(const std::string& btnName);
    // Looks the widgets up and subscribes; runs once, during construction.
    virtual void InitData();
    // Undoes InitData; the UI manager calls it, right after Hide, when it clears.
    virtual void ClearData();

protected:
    UIPanel(std::string prefabPath, UIPanelLayerType type, engine::RectTransform* rect);

    template <class T>
    static std::unique_ptr<T> Completed(std::unique_ptr<T> panel) {
        panel->Complete();
        return panel;
    }

private:
    friend class PanelFactory;
    void Complete();

    std::vector<engine::ButtonListener> m_buttonListeners;
};

}  // namespace QORVA::Basic
