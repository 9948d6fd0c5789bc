// UIManager: the UI root and the panel stack.
//
// InitData builds the UI root, unless the scene already has an active "UIRoot" (then used as it
// is, bringing its own layers and event system):
//   UIRoot      layer "UI": canvas (screen space with the UI camera, sorting order 100),
//               graphic raycaster, canvas scaler (scale with screen size, expand; reference
//               resolution SCREEN_RATIO, swapped in any orientation but landscape-left)
//     EventSystem, BOTTOM, MID, TOP (each stretched over the root), UICamera (camera: clears
//     nothing, draws only the "UI" layer, depth 1, orthographic size 5; audio listener)
// An active "UICamera" already in the scene is used without changing it.
// A root built here follows the screen (screen_fit.h): in its first frame, after a discovery or
// a new reference, and in every frame in which the screen has changed since the last fitting,
// IUpdate sets the scaler's reference resolution for the screen's shape from the one last given
// (at the build or by SetUIResolution), insets the three layers to the safe area and lets the
// panels' backdrops bleed out of it again. A scene-made root is left as the scene made it.
//
// GetAllUIPanel discovers a module's panel classes (those with a BindUIPanelAttribute), makes one
// instance of each template under its layer and registers the panel under its template path.
//
// The stack holds at most one panel per layer, layers strictly rising from the bottom; the top
// panel is shown, every panel below it paused, every panel off the stack hidden.
//   Push(P): pops and hides every panel of P's layer or higher (down to P itself, if there),
//            pauses the panel left on top, pushes P if absent and shows it. No resume.
//   Pop(path): only when the top is that panel: pops, hides, resumes the new top.
// Every push and pop records a "panel" trace event with the stack after it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basic/core/manager_base.h"
#include "basic/ui/bind_ui_panel_attribute.h"
#include "basic/ui/ui_panel.h"
#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace QORVA::Basic {

class UIManager : public ManagerBase {
public:
    // The canvas scaler's reference resolution, exactly as given.
    void SetUIResolution(engine::Vec2 resolution);
    void GetAllUIPanel(const std::string& assemblyName);

    UIPanel* PushUIPanel(const std::string& uiPath);
    template <class T>
    T* PushUIPanel() {
        return dynamic_cast<T*>(PushUIPanel(PathOf<T>()));
    }
    void PopUIPanel(const std::string& uiPath);
    template <class T>
    void PopUIPanel() {
        PopUIPanel(PathOf<T>());
    }
    void PopAll();
    UIPanel* GetTopUIPanel() const;
    template <class T>
    T* GetTopUIPanel() const {
        return dynamic_cast<T*>(GetTopUIPanel());
    }
    // The registered panel of that path, or nullptr.
    UIPanel* FindPanel(const std::string& uiPath) const;

    void SetAudioListenerEnable(bool open);
    void SetUICameraEnable(bool enable);
    void SetUICameraDepth(int depth);

    engine::Canvas* UIRoot() const { return _uiRoot.Get(); }
    engine::Camera* UICamera() const { return _uiCamera.Get(); }
    size_t StackDepth() const { return _uiPanelStack ? _uiPanelStack->size() : 0; }

    static void Describe(engine::ClassBuilder<UIManager>& c);

    // Fits a root built here to the screen now (IUpdate does it when the screen changed).
    void FitToScreen();

protected:
    void InitData() override;
    void IUpdate() override;
    void ClearData() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    UIManager() = default;

    template <class T>
    static std::string PathOf() {
        const BindUIPanelAttribute* bind = engine::DescriptionOf<T>().template GetAnnotation<BindUIPanelAttribute>();
        return bind ? bind->PrefabPath : std::string();
    }
    void CreateUIRoot();
    // Finds the registered panels' backdrops (screen_fit.h) as their templates made them.
    void CollectBackdrops();
    void TracePanel(const char* op, const std::string& path) const;

    std::unique_ptr<std::map<std::string, std::unique_ptr<UIPanel>>> _uiPanelDic;
    std::unique_ptr<std::vector<UIPanel*>> _uiPanelStack;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::Canvas> _uiRoot;
    // The layers of a root built here, which follow the safe area; empty for a scene-made root.
    std::vector<engine::Ref<engine::RectTransform>> _fittedLayers;
    // The panels' backdrops, which bleed out of the safe area; found at the first fitting after
    // a discovery (their authored layout tells them, which the fitting then changes).
    std::optional<std::vector<engine::Ref<engine::RectTransform>>> _backdrops;
    std::optional<uint64_t> _fittedFor;  // the screen's change count of the last fitting
    engine::Vec2 _designResolution;      // the reference last given, which the fitting starts from
};

}  // namespace QORVA::Basic
