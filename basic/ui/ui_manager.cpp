/*
 * Builds or adopts the UI root, fills it with one hidden panel per discovered template, and then
 * shows panels through a stack. The registry owns the panels; the stack holds plain pointers into
 * it, so both are replaced and cleared together. Discovery needs the root and its layers, so
 * InitData has to run before GetAllUIPanel, and pushes find nothing until discovery is done.
 * Fitting runs apart from the stack: IUpdate compares the screen's change count with the one last
 * fitted, and clearing that stored count forces a new fitting.
 */
#include "basic/ui/ui_manager.h"

#include "basic/resources/global_system.h"
#include "basic/resources/helper.h"
#include "basic/resources/resource_system.h"
#include "basic/ui/screen_fit.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_listener.h"
#include "engine/trace/trace.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/reflect/add_component.h"
#include "engine/reflect/module.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"

namespace QORVA::Basic {

void UIManager::Describe(engine::ClassBuilder<UIManager>& c) {
    c.Base<ManagerBase>();
    c.DefaultFactory<ManagerBase>();
}

void UIManager::InitData() { CreateUIRoot(); }

// The root comes first because the camera step writes to its canvas. Root and camera are looked up
// separately, so an existing one of either kind can be combined with a new one of the other.
void UIManager::CreateUIRoot() {
    engine::World& world = engine::World::Current();
    const int uiLayer = engine::World::NameToLayer("UI");

    // A "UIRoot" object without a canvas leaves _uiRoot empty, so a new root is built in that case
    // too.
    if (engine::SceneObject* found = world.Find("UIRoot")) _uiRoot = found->GetComponent<engine::Canvas>();
    if (!_uiRoot) {
        engine::SceneObject& root = world.CreateObject("UIRoot");
        auto& canvas = engine::AddComponent<engine::Canvas>(root);
        _uiRoot = &canvas;
        engine::AddComponent<engine::GraphicRaycaster>(root);
        canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas.sortingOrder = 100;
        root.layer = uiLayer;

        auto& scaler = engine::AddComponent<engine::CanvasScaler>(root);
        scaler.uiScaleMode = engine::ScaleMode(GLOBAL_SYSTEM::CANVASSCALER_SCALEMODE);
        engine::Vec2 ratio = GLOBAL_SYSTEM::SCREEN_RATIO;
        scaler.referenceResolution = engine::Screen::Orientation() == engine::ScreenOrientation::LandscapeLeft
                                         ? ratio
                                         : engine::Vec2{ratio.y, ratio.x};
        scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
        // Kept apart from the scaler because each fitting overwrites the scaler's value and must
        // start again from the unshaped reference.
        _designResolution = scaler.referenceResolution;

        engine::SceneObject& events = world.CreateObject("EventSystem", &root.GetTransform());
        engine::AddComponent<engine::EventSystem>(events);

        // GetAllUIPanel looks the layers up by these names, so the two lists must agree.
        for (const char* name : {"BOTTOM", "MID", "TOP"}) {
            engine::SceneObject& layer = world.CreateObject(name, &root.GetTransform());
            auto& rect = engine::AddComponent<engine::RectTransform>(layer);
            rect.SetInsetAndSizeFromParentEdge(engine::RectEdge::Left, 0.0f, 0.0f);
            rect.SetInsetAndSizeFromParentEdge(engine::RectEdge::Top, 0.0f, 0.0f);
            rect.anchorMin = {0.0f, 0.0f};
            rect.anchorMax = {1.0f, 1.0f};
            // Filled only for a root built here; the empty list is how FitToScreen recognises a
            // scene-made root and leaves it alone.
            _fittedLayers.push_back(&rect);
        }
    }

    // If the object exists but carries no camera, the canvas keeps the camera it had and _uiCamera
    // stays empty, so the camera setters below do nothing.
    engine::SceneObject* cameraObject = world.Find("UICamera");
    if (cameraObject) {
        if (auto* camera = cameraObject->GetComponent<engine::Camera>()) _uiRoot->worldCamera = camera;
    } else {
        engine::SceneObject& made = world.CreateObject("UICamera");
        auto& camera = engine::AddComponent<engine::Camera>(made);
        camera.clearFlags = engine::CameraClearFlags::Nothing;
        camera.cullingMask = engine::LayerMask::Of({"UI"});
        camera.depth = 1.0f;
        camera.orthographicSize = 5.0f;
        engine::AddComponent<engine::AudioListener>(made);
        _uiRoot->worldCamera = &camera;
        made.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        made.GetTransform().SetParent(&_uiRoot->GetTransform(), true);
        cameraObject = &made;
    }
    _uiCamera = cameraObject->GetComponent<engine::Camera>();
}

// On a scene-made root the value stays as given. On a root built here the next fitting reshapes
// it: 1920 x 1080 on an upright phone becomes 1350 x 2400.
void UIManager::SetUIResolution(engine::Vec2 resolution) {
    if (!_uiRoot) return;
    if (auto* scaler = _uiRoot->Owner().GetComponent<engine::CanvasScaler>()) scaler->referenceResolution = resolution;
    _designResolution = resolution;
    _fittedFor.reset();  // the next frame fits the new reference to the screen
}

void UIManager::SetAudioListenerEnable(bool open) {
    if (!_uiCamera) return;
    if (auto* listener = _uiCamera->Owner().GetComponent<engine::AudioListener>()) listener->SetEnabled(open);
}

void UIManager::SetUICameraEnable(bool enable) {
    if (_uiCamera) _uiCamera->SetEnabled(enable);
}

void UIManager::SetUICameraDepth(int depth) {
    if (_uiCamera) _uiCamera->depth = float(depth);
}

// An unknown module throws before anything is replaced, so the earlier registry and stack survive
// the failure. Otherwise both start empty, and the backdrops are searched for again at the next
// fitting.
void UIManager::GetAllUIPanel(const std::string& assemblyName) {
    const engine::Module* module = engine::Module::Find(assemblyName);
    if (!module) throw FrameworkException("GetAllUIPanel() is error! no module named " + assemblyName);

    _uiPanelDic = std::make_unique<std::map<std::string, std::unique_ptr<UIPanel>>>();
    _backdrops.reset();
    _fittedFor.reset();
    _uiPanelStack = std::make_unique<std::vector<UIPanel*>>();
    _uiPanelStack->reserve(16);

    for (const engine::ClassInfo* info : module->Classes()) {
        if (!info->IsPublic()) continue;
        const BindUIPanelAttribute* bind = info->GetAnnotation<BindUIPanelAttribute>();
        if (!bind) continue;

        // NOEN would fall through to "BOTTOM" here; the check that follows skips it before the
        // name is used.
        const char* layerName = bind->UIPanelLayerType == UIPanelLayerType::TOP   ? "TOP"
                                : bind->UIPanelLayerType == UIPanelLayerType::MID ? "MID"
                                                                                  : "BOTTOM";
        // A panel bound to no layer cannot be placed; it is left out.
        if (bind->UIPanelLayerType == UIPanelLayerType::NOEN) continue;
        engine::Transform* rootTransform = _uiRoot ? &_uiRoot->GetTransform() : nullptr;
        auto* layer = Helper::FindChild<engine::RectTransform>(rootTransform, layerName);

        auto original = ResourceSystem::LoadAsset<engine::Template>(bind->PrefabPath);
        engine::SceneObject& instance = engine::Instantiate(original, &layer->GetTransform());
        auto* rect = instance.GetComponent<engine::RectTransform>();
        if (!rect) throw FrameworkException("uiRect is NULL");
        // Set here as well because CreateUIRoot gives the layer only to a root it builds itself.
        _uiRoot->Owner().layer = engine::World::NameToLayer("UI");

        std::unique_ptr<UIPanel> panel;
        // The factory also runs the panel's InitData, so an exception from there is caught here
        // too. One broken panel is logged and skipped, and discovery goes on with the next class.
        const bool made = engine::GuardedCall(
            [&] {
                panel = info->Create<UIPanel, std::string, UIPanelLayerType, engine::RectTransform*>(
                    bind->PrefabPath, bind->UIPanelLayerType, rect);
                // Turns a missing factory result into an exception, so that it is reported the
                // same way as a failing constructor.
                if (!panel) throw FrameworkException("no constructor (string, UIPanelLayerType, RectTransform)");
            },
            [&](std::string_view reason) {
                engine::Log::Error(
                    "UIPanel预制体出现问题,一般是未私有构造函数或初始化数据出现错误/或者其它面板设置特性错误 !  "
                    "PrefabPath = " +
                    bind->PrefabPath);
                engine::Log::Error(std::string(reason));
            });
        if (!made) continue;
        // The first panel registered under a path keeps it; a later one with the same path is
        // destroyed at the end of this pass.
        if (_uiPanelDic->count(bind->PrefabPath)) continue;
        // Taken before the move below, which leaves `panel` empty.
        UIPanel& registered = *panel;
        _uiPanelDic->emplace(bind->PrefabPath, std::move(panel));
        registered.Hide();
        engine::Log::Info("获取 " + assemblyName + " 外部程序集中继承UIPanel类对象名称 " + info->FullName());
    }
    engine::Log::Info("获取 " + assemblyName +
                      " 外部程序集中全体继承UIPanel类对象个数: " + std::to_string(_uiPanelDic->size()));
}

// Returns nullptr before the first discovery and after ClearData as well as for an unknown path.
UIPanel* UIManager::FindPanel(const std::string& uiPath) const {
    if (!_uiPanelDic) return nullptr;
    auto it = _uiPanelDic->find(uiPath);
    return it == _uiPanelDic->end() ? nullptr : it->second.get();
}

// Lists the stack from bottom to top; the check comes first so that no JSON is built while tracing
// is off.
void UIManager::TracePanel(const char* op, const std::string& path) const {
    if (!engine::Trace::Enabled()) return;
    nlohmann::json stack = nlohmann::json::array();
    if (_uiPanelStack)
        for (UIPanel* p : *_uiPanelStack) stack.push_back(p->_uiPrefabPath);
    engine::Trace::Write("panel", {{"op", op}, {"path", path}, {"stack", stack}});
}

// An unknown path returns nullptr and leaves the stack as it was, but the attempt is still traced.
// Example: with A on BOTTOM, B on MID and C on TOP, pushing D on MID hides C, then B, pauses A and
// leaves A, D.
UIPanel* UIManager::PushUIPanel(const std::string& uiPath) {
    UIPanel* panel = uiPath.empty() || !_uiPanelStack ? nullptr : FindPanel(uiPath);
    if (!panel) {
        TracePanel("push", uiPath);
        return nullptr;
    }
    auto& stack = *_uiPanelStack;
    while (!stack.empty()) {
        UIPanel* top = stack.back();
        // A lower layer ends the search: that panel stays visible under the new one and only stops
        // taking input.
        if (top->_layerType < panel->_layerType) {
            top->Pause();
            break;
        }
        if (top->_uiPrefabPath != panel->_uiPrefabPath) {
            // Taken off before Hide, so an override of Hide already sees the stack without this
            // panel.
            stack.pop_back();
            top->Hide();
            continue;
        }
        break;
    }
    // The loop may have stopped at the panel itself; pushing it again would put it on the stack
    // twice. Show then also undoes a pause from a panel that covered it.
    if (stack.empty() || stack.back() != panel) stack.push_back(panel);
    panel->Show();
    TracePanel("push", uiPath);
    return panel;
}

// Throws when the stack is missing or empty or the path is not registered. A registered panel that
// is not on top is left where it is, without an error, and the call is still traced.
void UIManager::PopUIPanel(const std::string& uiPath) {
    if (!_uiPanelStack || _uiPanelStack->empty() || !FindPanel(uiPath))
        throw FrameworkException("PopUIPanel() is error! uiPath=" + uiPath);
    auto& stack = *_uiPanelStack;
    if (stack.back()->_uiPrefabPath == uiPath) {
        UIPanel* top = stack.back();
        stack.pop_back();
        top->Hide();
        if (!stack.empty()) stack.back()->Resume();
    }
    TracePanel("pop", uiPath);
}

// Hides from the top down without resuming the panels in between, since each is hidden next. One
// trace event covers the whole call.
void UIManager::PopAll() {
    if (_uiPanelStack)
        while (!_uiPanelStack->empty()) {
            UIPanel* top = _uiPanelStack->back();
            _uiPanelStack->pop_back();
            top->Hide();
        }
    TracePanel("popall", "");
}

UIPanel* UIManager::GetTopUIPanel() const {
    return _uiPanelStack && !_uiPanelStack->empty() ? _uiPanelStack->back() : nullptr;
}

// An empty _fittedFor differs from every count, so a reset leads to a fitting in the next frame.
void UIManager::IUpdate() {
    if (_fittedFor != engine::Screen::Changes()) FitToScreen();
}

void UIManager::FitToScreen() {
    // Stored before the early return, so a root that is not fitted is not tried again every frame.
    _fittedFor = engine::Screen::Changes();
    engine::Canvas* root = _uiRoot.Get();
    if (!root || _fittedLayers.empty()) return;
    if (auto* scaler = root->Owner().GetComponent<engine::CanvasScaler>())
        scaler->referenceResolution =
            ReferenceForShape(_designResolution, engine::Screen::Width(), engine::Screen::Height());
    // Read after the reference resolution is set, so that the insets are not converted with a
    // scale read before the change.
    float k = root->ScaleFactor();
    const engine::ScreenInsets insets = engine::Screen::SafeAreaInsets();
    for (auto& layer : _fittedLayers)
        if (engine::RectTransform* rect = layer.Get()) InsetLayer(*rect, insets, k);
    // Must come before the first bleeding, which changes the offsets the search relies on. Later
    // fittings reuse the list, because a moved backdrop would no longer be recognised.
    if (!_backdrops && _uiPanelDic) CollectBackdrops();
    if (_backdrops)
        for (auto& backdrop : *_backdrops)
            if (engine::RectTransform* rect = backdrop.Get()) BleedBackdrop(*rect, insets, k);
}

// The list is created even if no backdrop is found, so an empty result also counts as searched.
// Only direct children of a panel's root are examined.
void UIManager::CollectBackdrops() {
    _backdrops.emplace();
    for (auto& [path, panel] : *_uiPanelDic) {
        engine::RectTransform* panelRect = panel->_rectTran.Get();
        if (!panelRect) continue;
        const engine::Transform& t = panelRect->GetTransform();
        for (size_t i = 0; i < t.ChildCount(); ++i)
            if (auto* rect = t.Child(i).Owner().GetComponent<engine::RectTransform>();
                rect && StretchesOverParent(*rect))
                _backdrops->push_back(rect);
    }
}

// Panels are hidden and cleared while their widgets still exist, and the root is destroyed after
// that, a scene-made one included. Clearing the layer list keeps a later root from being fitted
// together with old entries.
void UIManager::ClearData() {
    if (_uiPanelDic) {
        for (auto& [path, panel] : *_uiPanelDic) {
            panel->Hide();
            panel->ClearData();
        }
        _uiPanelDic.reset();
    }
    _uiPanelStack.reset();
    if (engine::Canvas* root = _uiRoot.Get()) engine::World::Current().Destroy(root->Owner());
    _uiCamera.Reset();
    _uiRoot.Reset();
    _fittedLayers.clear();
    _backdrops.reset();
    _fittedFor.reset();
}

}  // namespace QORVA::Basic
