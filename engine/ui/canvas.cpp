/*
 * Works out where canvases lie on the screen and which of them are roots, in drawing order.
 * Enabling a canvas puts it on a live list with a sequence number and disabling takes it off;
 * RootCanvases filters that list with IsRoot and sorts the rest. PixelRect and IsVisible both rely
 * on CameraOrNull to choose between camera and overlay rules.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/platform/screen.h"
#include "engine/scene/live_list.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {

void Canvas::Describe(ClassBuilder<Canvas>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("renderMode", &Canvas::renderMode);
    c.Field("worldCamera", &Canvas::worldCamera);
    c.Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::OnEnable() {
    // Taken anew at each enabling, so a canvas that is switched off and on moves behind its equals
    // in the order and draws over them.
    sequence_ = detail::NextSequence();
    detail::LiveList<Canvas>::Add(*this);
}

void Canvas::OnDisable() { detail::LiveList<Canvas>::Remove(*this); }

const Camera* Canvas::CameraOrNull() const {
    // Null means overlay rules; a worldCamera still set in overlay mode is ignored.
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

float Canvas::ScaleFactor() const {
    auto* scaler = Owner().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    Rect r = PixelRect();
    return scaler->FactorFor(r.width, r.height);
}

Rect Canvas::PixelRect() const {
    int w = Screen::Width(), h = Screen::Height();
    if (const Camera* camera = CameraOrNull()) {
        Rect top = camera->PixelRect(w, h);  // from the top-left
        // Flips y: on a screen 600 high, a viewport from 0 to 150 below the top has its lower edge
        // at 600 - 150 = 450 above the bottom.
        return {top.x, float(h) - top.YMax(), top.width, top.height};
    }
    return {0.0f, 0.0f, float(w), float(h)};
}

bool Canvas::IsVisible() const {
    const Camera* camera = CameraOrNull();
    if (!camera) return true;
    return camera->IsActiveAndEnabled() && camera->cullingMask.Contains(Owner().layer);
}

bool Canvas::IsRoot() const {
    // Starts at the parent so that the canvas does not find itself. An inactive or disabled canvas
    // above does not count, which makes the nested one a root meanwhile.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->Owner().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    return true;
}

namespace {

// Storage handed back by walks that ended, for the next ones (one per nesting depth reached).
std::vector<std::vector<Canvas*>>& SpareLists() {
    static std::vector<std::vector<Canvas*>> spares;
    return spares;
}

}  // namespace

RootCanvases::RootCanvases(const World& world) : RootCanvases(detail::LiveList<Canvas>::In(world)) {}

RootCanvases::RootCanvases() : RootCanvases(detail::LiveList<Canvas>::InCurrent()) {}

RootCanvases::RootCanvases(const std::vector<Canvas*>& live) {
    auto& spares = SpareLists();
    if (!spares.empty()) {
        // Taking the vector out of the spares keeps a nested walk from getting the same one.
        list_ = std::move(spares.back());
        spares.pop_back();
    }
    // A spare still holds the pointers of its last walk; clearing drops them but keeps the
    // capacity.
    list_.clear();
    for (Canvas* c : live)
        if (c->IsRoot()) list_.push_back(c);
    std::sort(list_.begin(), list_.end(), [](const Canvas* a, const Canvas* b) {
        // The sequence settles ties, as std::sort does not keep equal elements in order.
        // Order/sequence pairs 1/5, 0/9 and 1/2 come out as 0/9, 1/2, 1/5.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->sequence_ < b->sequence_;
    });
}

RootCanvases::~RootCanvases() { SpareLists().push_back(std::move(list_)); }

}  // namespace engine
