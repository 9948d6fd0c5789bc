/*
 * Owns the object tree and drives it frame by frame, from input hooks through Start, Update and
 * tasks to the deferred destroys. Components enter through Register into lists of plain pointers,
 * which RunFrame walks and compacts, while Destroy only marks and queues. FlushDestroys later
 * calls the last hooks, takes the dying components off those lists and frees them; it does nothing
 * while inFrame_ is set. g_current makes the one existing world reachable from static code.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace engine {
namespace {

World* g_current = nullptr;

// Shared by the whole process, so layer indices outlive a world and stay the same in the next one.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default", "UI"};
    return names;
}

}  // namespace

World::World() {
    if (g_current) throw std::logic_error("World: only one world may exist at a time");
    g_current = this;
    // A new world starts its own clock: frame times come from this world's first frame on.
    Time::Reset();
}

World::~World() {
    // Everything is destroyed through the normal path so OnDisable/OnDestroy run; hooks that
    // destroy or create more objects are followed until nothing is left.
    shuttingDown_ = true;
    // One flush empties the destroy queues, but objects created by its hooks may remain as new
    // roots, so another round follows. The cap of 16 ends this even if a hook creates an object
    // every time; what is left then is freed by roots_.clear() without this path's hooks.
    for (int round = 0; round < 16 && !roots_.empty(); ++round) {
        for (auto& root : roots_) Destroy(*root);
        FlushDestroys();
    }
    // Task frames go while the objects they may refer to still exist. g_current is cleared last,
    // so destructors run by these steps can still call World::Current().
    tasks_.Clear();
    roots_.clear();
    systems_.clear();
    hooks_.clear();
    g_current = nullptr;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("World::Current: no world exists");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    if (parent) {
        // Linked directly, not through SetParent, which expects to find the object in an owning
        // list already. `ref` stays valid because moving the unique_ptr does not move the object.
        ref.transform_.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return ref;
}

void World::Destroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // Marking the whole subtree at once makes Find and the Start and Update walks skip it for the
    // rest of the frame, and makes a later Destroy of a descendant return early. Only the top
    // object is queued, since freeing it frees the rest.
    for (SceneObject* o : subtree) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) c->destroyRequested_ = true;
    }
    destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(&component);
}

void World::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (auto& child : object.transform_.children_) CollectSubtree(*child, out);
}

SceneObject* World::Find(std::string_view name) const {
    std::vector<SceneObject*> stack;
    // Pushed in reverse so that the first root is popped first; children are pushed the same way,
    // which gives depth-first search in sibling order.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->active_ || o->destroyRequested_) continue;  // inactive: its subtree is too
        if (o->name_ == name) return o;
        auto& children = o->transform_.children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void World::Register(Component& component) {
    // A component joins all three lists; RunFrame later drops it from starting_ once started and
    // from updating_ if it has no Update.
    components_.push_back(&component);
    starting_.push_back(&component);
    updating_.push_back(&component);
}

void World::CallHook(Component& component, void (Component::*hook)(), const char* hookName) {
    GuardedCall([&] { (component.*hook)(); }, [&] { return std::string(hookName) + " of " + component.Name(); });
}

World::HookId World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHook_, phase, std::make_shared<std::function<void()>>(std::move(hook))});
    return nextHook_++;
}

void World::RemoveFrameHook(HookId id) {
    // While hooks run, a removed hook is only emptied, so no later hook of the pass is skipped.
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
    if (hookDepth_ == 0) std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void World::RunHooks(FramePhase phase) {
    ++hookDepth_;
    // The size is read again on each turn, so a hook added during the pass for the same phase
    // still runs in it. An index is used because adding may reallocate the list.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        std::shared_ptr<std::function<void()>> fn = hooks_[i].fn;  // a hook may add or remove hooks
        GuardedCall(*fn, [] { return "frame hook"; });
    }
    // Only the outermost pass erases emptied hooks; a nested one would shift the indices of the
    // pass around it.
    if (--hookDepth_ == 0) std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void World::RunFrame(Clock& clock) {
    Time::BeginFrame(clock.Tick());
    inFrame_ = true;
    struct FrameGuard {  // also when a hook's exception leaves the frame early
        bool& flag;
        ~FrameGuard() { flag = false; }
    } frame{inFrame_};
    RunHooks(FramePhase::Input);

    // Components registered from here on wait for the next frame, in both lists.
    const size_t toStart = starting_.size();
    const size_t toUpdate = updating_.size();
    size_t kept = 0;
    for (size_t i = 0; i < toStart; ++i) {
        Component& c = *starting_[i];
        if (!c.started_ && !c.destroyRequested_ && c.IsActiveAndEnabled()) {
            c.started_ = true;
            CallHook(c, &Component::Start, "Start");
        }
        // Components that could not start yet slide to the front. With A, B, C walked, B inactive
        // and D added by a Start, kept is 1 and the list reads B, B, C, D; CloseUp erases [1, 3)
        // and leaves B, D.
        if (!c.started_) starting_[kept++] = &c;
    }
    CloseUp(starting_, kept, toStart);
    kept = 0;
    for (size_t i = 0; i < toUpdate; ++i) {
        Component& c = *updating_[i];
        // started_ may have been set in the loop above, so a component can get Start and its first
        // Update in the same frame.
        if (c.hasUpdate_ && c.started_ && !c.destroyRequested_ && c.IsActiveAndEnabled())
            CallHook(c, &Component::Update, "Update");
        // Tested after the call, because the call itself may show that there is no Update.
        // Inactive components keep their place.
        if (c.hasUpdate_) updating_[kept++] = &c;
    }
    CloseUp(updating_, kept, toUpdate);
    tasks_.RunPass();
    RunHooks(FramePhase::Animate);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::Gui);
    RunHooks(FramePhase::Present);
    // Cleared by hand before the guard would do it, or FlushDestroys would return at once.
    inFrame_ = false;
    FlushDestroys();
}

void World::CloseUp(std::vector<Component*>& list, size_t kept, size_t walked) {
    // Entries added during the walk sit past `walked`; they move down behind the kept ones.
    list.erase(list.begin() + std::ptrdiff_t(kept), list.begin() + std::ptrdiff_t(walked));
}

// Despite the name it detaches children as well as roots, handing ownership to `out`. If the
// object is not in its list, `out` is left as it was.
void World::RemoveRoot(SceneObject& object, std::unique_ptr<SceneObject>& out) {
    auto& list = object.transform_.parent_ ? object.transform_.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end()) return;
    out = std::move(*it);
    list.erase(it);
}

void World::FlushDestroys() {
    if (inFrame_) return;
    // OnDestroy hooks may ask for more destroys; follow them until the queues are empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The batch is taken out first, so requests made by the hooks below land in the empty
        // member queues and are handled in the next round.
        auto objects = std::move(destroyObjects_);
        auto components = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();

        std::unordered_set<const Component*> dying;
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->live_) {
                // Cleared before the hook runs, so a component gets OnDisable here at most once.
                c->live_ = false;
                CallHook(*c, &Component::OnDisable, "OnDisable");
            }
            CallHook(*c, &Component::OnDestroy, "OnDestroy");
            dying.insert(c);
        }
        std::vector<SceneObject*> subtree;
        for (auto& ref : objects) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            size_t from = subtree.size();
            CollectSubtree(*o, subtree);
            for (size_t i = from; i < subtree.size(); ++i)
                for (auto& c : subtree[i]->components_) {
                    // A component can be reached twice: destroyed on its own and then with its
                    // object, or through a child queued before its parent. The set lets OnDestroy
                    // run once.
                    if (!dying.insert(c.get()).second) continue;
                    if (c->live_) {
                        c->live_ = false;
                        CallHook(*c, &Component::OnDisable, "OnDisable");
                    }
                    CallHook(*c, &Component::OnDestroy, "OnDestroy");
                }
        }
        // These lists hold plain pointers, so the dying entries have to leave before the
        // components are freed below.
        for (auto* list : {&components_, &starting_, &updating_})
            std::erase_if(*list, [&](Component* c) { return dying.count(c) != 0; });

        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            auto& list = c->owner_->components_;
            std::erase_if(list, [&](auto& p) { return p.get() == c; });
        }
        for (auto& ref : objects) {
            SceneObject* o = ref.Get();
            if (!o) continue;  // freed already as part of an ancestor
            std::unique_ptr<SceneObject> owned;
            RemoveRoot(*o, owned);
            owned.reset();
        }
        ++frees_;  // after the frees: a list taken in an OnDestroy hook above is stale already
    }
}

void World::RequestQuit(std::string reason) {
    // The first reason is kept; later requests change nothing.
    if (quitRequested_) return;
    quitRequested_ = true;
    quitReason_ = std::move(reason);
}

void World::SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }

void World::SetSceneBuilder(std::function<void(World&, const Scene&)> builder) { sceneBuilder_ = std::move(builder); }

bool World::LoadScene(const std::string& name) {
    auto it = std::find(buildScenes_.begin(), buildScenes_.end(), name);
    if (it == buildScenes_.end()) {
        Log::Error("LoadScene: no scene named '" + name + "' is in the build");
        return false;
    }
    return LoadScene(int(it - buildScenes_.begin()));
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || size_t(buildIndex) >= buildScenes_.size()) {
        Log::Error("LoadScene: no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    // Destroy only marks and queues, so roots_ does not change during this loop. The old objects
    // still exist while the builder runs, but Find already passes over them.
    for (auto& root : roots_)
        if (!root->survivesSceneLoads_) Destroy(*root);
    activeScene_ = Scene{buildScenes_[size_t(buildIndex)], buildIndex};
    if (sceneBuilder_) sceneBuilder_(*this, activeScene_);
    return true;
}

int World::NameToLayer(std::string_view name) {
    auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    // At most 32 names are held. The first name beyond the two built-in ones gets 2, the last free
    // index is 31, and after that an unknown name gives -1 while known names still resolve.
    if (names.size() >= 32) return -1;
    names.emplace_back(name);
    return int(names.size() - 1);
}

std::string World::LayerToName(int layer) {
    auto& names = LayerNames();
    return layer >= 0 && size_t(layer) < names.size() ? names[size_t(layer)] : std::string();
}

}  // namespace engine
