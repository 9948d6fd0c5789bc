// PanelFactory: the part of a panel class's Describe that every panel shares, so that a panel
// header holds only what is its own. Describe(c, layer, path) gives the class
//   - UIPanel as its base,
//   - its BindUIPanelAttribute (the layer it lies on, the path of its template), and
//   - the factory the UI manager makes it with: the (prefabPath, type, rect) constructor, then
//     UIPanel's completion (ui_panel.h).
// The constructor must not be public, so that only the UI manager makes panels; the compiler
// refuses a class whose constructor is. A panel class inherits UIPanel's constructor and lets the
// factory in:
//
//   class StartPanel : public QORVA::Basic::UIPanel {
//       ...
//   private:
//       friend class QORVA::Basic::PanelFactory;
//       using UIPanel::UIPanel;
//   };
//   void StartPanel::Describe(engine::ClassBuilder<StartPanel>& c) {
//       QORVA::Basic::PanelFactory::Describe(c, UIPanelLayerType::BOTTOM, "UIPanels/Panel-Start");
//   }
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "basic/ui/bind_ui_panel_attribute.h"
#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"

namespace QORVA::Basic {

class PanelFactory {
public:
    template <class Panel>
    static void Describe(engine::ClassBuilder<Panel>& c, UIPanelLayerType layer, const char* path) {
        static_assert(std::is_base_of_v<UIPanel, Panel>);
        static_assert(!std::is_constructible_v<Panel, std::string, UIPanelLayerType, engine::RectTransform*>,
                      "a panel's constructor is not public: only the UI manager makes panels");
        c.template Base<UIPanel>();
        c.template Annotate<BindUIPanelAttribute>(layer, path);
        c.template Factory<UIPanel, std::string, UIPanelLayerType, engine::RectTransform*>(
            [](std::string prefabPath, UIPanelLayerType type, engine::RectTransform* rect) {
                return UIPanel::Completed(std::unique_ptr<Panel>(new Panel(std::move(prefabPath), type, rect)));
            });
    }
};

}  // namespace QORVA::Basic
