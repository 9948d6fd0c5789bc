#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/borrowed.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Frame times add up in floats: an event or clip end this close ahead counts as reached, so
// an event at 0.3 s fires on the third step of 0.1 s and never waits a frame for rounding.
constexpr double kReach = 1e-5;
// A looping clip shorter than a frame wraps several times in one step; beyond this many rounds
// the rest is skipped rather than firing its events over and over.
constexpr int kMaxRounds = 64;

MethodArg ArgumentFor(const std::string& argType, const AnimationEvent& event) {
    if (argType == "bool") return event.intParameter != 0;
    if (argType == "integer") return event.intParameter;
    if (argType == "number") return event.floatParameter;
    if (argType == "string") return event.stringParameter;
    return std::monostate{};
}

std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", t);
    return text;
}

// In time order, keeping the authored order of equal times. Content is sorted once: an animator
// enabled again (an opened cabinet, at every capture) finds it sorted and allocates nothing.
template <class T>
void SortByTime(std::vector<T>& items) {
    auto earlier = [](const T& a, const T& b) { return a.time < b.time; };
    if (!std::is_sorted(items.begin(), items.end(), earlier)) std::stable_sort(items.begin(), items.end(), earlier);
}

template <class V>
void SortKeys(std::vector<AnimationTrack<V>>& tracks) {
    for (auto& track : tracks) SortByTime(track.keys);
}

}  // namespace

namespace detail {

// A world's animators enabled on active objects, in the order they became so, stepped by one
// Animate hook that the system adds to its world when the first animator is enabled there.
// Removing one (disabled or destroyed, also during the pass) only empties its slot; the slots
// are closed before the next pass, so a level leaving with thousands of animators costs one walk.
class AnimatorSteps : public WorldSystem {
public:
    explicit AnimatorSteps(World& world)
        : world_(world), hook_(world.AddFrameHook(FramePhase::Animate, [this] { StepAll(); })) {}
    ~AnimatorSteps() override { world_.RemoveFrameHook(hook_); }

    static void Add(Animator& animator) {
        if (animator.stepped_) return;
        auto& steps = animator.Owner().GetWorld().System<AnimatorSteps>();
        animator.stepSlot_ = steps.live_.size();
        steps.live_.push_back(&animator);
        animator.stepped_ = true;
    }
    // The world's copy of `animator`'s states, made when no equal one is in use.
    static std::shared_ptr<const std::vector<AnimatorState>> Share(Animator& animator) {
        auto& shared = animator.Owner().GetWorld().System<AnimatorSteps>().shared_;
        std::erase_if(shared, [](const auto& copy) { return copy.use_count() == 1; });
        for (const auto& copy : shared)
            if (*copy == animator.states) return copy;
        return shared.emplace_back(std::make_shared<const std::vector<AnimatorState>>(animator.states));
    }
    // Also for an animator that was never in a world (a template's): then there is nothing to do.
    static void Remove(Animator& animator) {
        if (!std::exchange(animator.stepped_, false)) return;
        if (auto* steps = animator.Owner().GetWorld().FindSystem<AnimatorSteps>()) {
            steps->live_[animator.stepSlot_] = nullptr;
            steps->holes_ = true;
        }
    }

private:
    void StepAll() {
        if (!stepping_) CloseHoles();
        const bool outer = !std::exchange(stepping_, true);
        struct Reset {
            bool& flag;
            bool outer;
            ~Reset() {
                if (outer) flag = false;
            }
        } reset{stepping_, outer};
        // Animators enabled during the pass are first stepped in the next one.
        const size_t count = live_.size();
        const double seconds = Time::DeltaTime();
        // A listed animator is enabled on an active object (OnEnable lists it, OnDisable takes
        // it off); only a destroy asked for in this frame is left to test, on the animator itself.
        const bool askAhead = count >= kAskAheadFrom;
        for (size_t i = 0; i < count; ++i) {
            if (askAhead) AskAhead(i, count, seconds);
            if (Animator* animator = live_[i]; animator && !animator->DestroyRequested()) animator->Step(seconds);
        }
    }
    // Thousands of animators lie beyond the second-level cache, and a step would wait for each
    // one's lines: its first line is asked for eight animators ahead, and four ahead, once that
    // line shows that its step will be a full one, the next two lines, which a full step reads.
    // Below kAskAheadFrom the lines are in the caches and asking would only cost.
    static constexpr size_t kAskAheadFrom = 256;
    void AskAhead(size_t i, size_t count, double seconds) const {
        if (i + 8 < count) __builtin_prefetch(live_[i + 8]);
        if (i + 4 >= count) return;
        const Animator* ahead = live_[i + 4];
        if (!ahead || ahead->time_ + std::max(0.0, seconds) < ahead->quietBefore_) return;
        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + ObjectPool::kLineBytes);
        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 2 * ObjectPool::kLineBytes);
    }
    void CloseHoles() {
        if (!holes_) return;
        size_t kept = 0;
        for (Animator* animator : live_)
            if (animator) {
                animator->stepSlot_ = kept;
                live_[kept++] = animator;
            }
        live_.resize(kept);
        holes_ = false;
    }

    World& world_;
    World::HookId hook_;
    std::vector<Animator*> live_;  // nullptr: removed since the last pass began
    std::vector<std::shared_ptr<const std::vector<AnimatorState>>> shared_;  // the states played
    bool holes_ = false;
    bool stepping_ = false;
};

}  // namespace detail

void AnimatorState::Describe(ClassBuilder<AnimatorState>& c) {
    c.Field("name", &AnimatorState::name);
    c.Field("clip", &AnimatorState::clip);
    c.Field("next", &AnimatorState::next);
}

void Animator::Describe(ClassBuilder<Animator>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("states", &Animator::states);
    c.Field("defaultState", &Animator::defaultState);
    c.Method("SetTrigger", &Animator::SetTrigger);
}

Animator::~Animator() { detail::AnimatorSteps::Remove(*this); }

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return current_ && *current_ < Played().size() ? Played()[*current_].name : none;
}

void Animator::SetTrigger(const std::string& name) {
    trigger_ = name;
    quietBefore_ = kNotQuiet;
}

bool Animator::Playing() const { return IsActiveAndEnabled() && !Owner().DestroyRequested(); }

std::optional<size_t> Animator::FindState(const std::string& name) const {
    const auto& played = Played();
    for (size_t i = 0; i < played.size(); ++i)
        if (played[i].name == name) return i;
    return std::nullopt;
}

void Animator::Report(const std::string& problem) {
    if (reported_.insert(problem).second) Log::Error("Animator on '" + Name() + "': " + problem);
}

void Animator::OnEnable() {
    for (AnimatorState& state : states) {
        AnimationClip& clip = state.clip;
        SortKeys(clip.spriteFrames);
        SortKeys(clip.localPosition);
        SortKeys(clip.localScale);
        SortKeys(clip.active);
        SortByTime(clip.events);
    }
    played_ = detail::AnimatorSteps::Share(*this);
    for (size_t i = 0; i < states.size(); ++i)
        if (FindState(states[i].name) != i)
            Report("two states are named '" + states[i].name + "'; the first one is used");
    trigger_.reset();
    current_.reset();
    time_ = 0.0;
    quietBefore_ = kNotQuiet;
    if (states.empty()) {
        Report("it has no states");
    } else if (auto start = defaultState.empty() ? std::optional<size_t>(0) : FindState(defaultState)) {
        Enter(*start);
    } else {
        Report("the default state '" + defaultState + "' is not one of its states; the first state is used");
        Enter(0);
    }
    detail::AnimatorSteps::Add(*this);
}

void Animator::OnDisable() { detail::AnimatorSteps::Remove(*this); }

void Animator::Enter(size_t state) {
    quietBefore_ = kNotQuiet;
    current_ = state;
    time_ = 0.0;
    entered_ = true;
}

void Animator::Step(double seconds) {
    const double to = time_ + std::max(0.0, seconds);
    if (to < quietBefore_) {
        time_ = to;
        return;
    }
    FullStep(seconds);
    quietBefore_ = QuietBefore();
}

double Animator::QuietBefore() const {
    if (trigger_ || entered_ || !current_ || *current_ >= Played().size()) return kNotQuiet;
    const AnimationClip& clip = Played()[*current_].clip;
    // The same comparisons as a step's, in doubles, so a quiet step is one a full step would
    // have found empty.
    double before = double(clip.Duration()) - kReach;
    for (auto& e : clip.events)
        if (e.time - kReach > time_) before = std::min(before, e.time - kReach);
    const float at = float(time_);
    const float change = clip.PoseChangesAfter(at);
    if (!(change > at)) return kNotQuiet;
    // The pose is sampled at float(time): below the float just under `change` it stays.
    return std::min(before, double(std::nextafter(change, -std::numeric_limits<float>::infinity())));
}

void Animator::FullStep(double seconds) {
    if (trigger_) {
        std::string name = std::move(*trigger_);
        trigger_.reset();
        if (auto state = FindState(name)) Enter(*state);
        else if (reported_.insert("trigger " + name).second)
            Log::Warning("Animator on '" + Name() + "': trigger '" + name + "' names no state; ignored");
    }
    if (!current_) return;
    const size_t state = *current_;
    const AnimationClip& clip = Played()[state].clip;
    const double length = clip.Duration();
    const bool loop = clip.loop && length > 0.0;

    // Collect the events passed on the way first: a handler may change the states.
    double after = entered_ ? -std::numeric_limits<double>::infinity() : time_;
    entered_ = false;
    double to = time_ + std::max(0.0, seconds);
    Borrowed<AnimationEvent> borrowed(dueSpare_);
    std::vector<AnimationEvent>& due = borrowed.items;
    bool playedOut = false;
    for (int round = 1;; ++round) {
        const double upTo = std::min(to, length);
        for (auto& e : clip.events)
            if (e.time - kReach > after && e.time - kReach <= upTo) due.push_back(e);
        if (to < length - kReach) {
            time_ = std::max(0.0, to);
            break;
        }
        if (!loop) {
            time_ = length;
            playedOut = true;
            break;
        }
        to -= length;
        after = -std::numeric_limits<double>::infinity();
        if (round == kMaxRounds) {
            time_ = std::fmod(std::max(0.0, to), length);
            break;
        }
    }

    ApplyPose(clip, float(time_));
    for (auto& event : due) {
        if (!Playing()) return;
        FireEvent(event);
    }
    if (!playedOut || !Playing() || current_ != state || trigger_ || state >= Played().size()) return;
    const std::string next = Played()[state].next;
    if (next.empty()) return;
    if (auto target = FindState(next)) Enter(*target);
    else Report("state '" + Played()[state].name + "' goes on to '" + next + "', which is not one of its states");
}

SceneObject* Animator::Target(const std::string& path, const char* trackKind) {
    if (path.empty()) return &Owner();
    if (Transform* t = GetTransform().Find(path)) return &t->Owner();
    Report("state '" + CurrentState() + "': the " + trackKind + " track's path '" + path + "' names no child");
    return nullptr;
}

SpriteRenderer* Animator::OwnRenderer() {
    // Components are only ever appended, so the first renderer stays the first until it is freed;
    // without one, each call looks again for one added since.
    const uint64_t frees = Owner().GetWorld().Frees();
    if (ownRenderer_ && ownRendererAt_ == frees) return ownRenderer_;
    SpriteRenderer* renderer = ownRendererRef_.Get();
    if (!renderer && (renderer = Owner().GetComponent<SpriteRenderer>())) ownRendererRef_ = renderer;
    ownRenderer_ = renderer;
    ownRendererAt_ = frees;
    return renderer;
}

void Animator::ApplyPose(const AnimationClip& clip, float time) {
    for (auto& track : clip.spriteFrames) {
        if (track.keys.empty()) continue;
        SceneObject* target = Target(track.path, "spriteFrames");
        if (!target) continue;
        if (auto* renderer = target == &Owner() ? OwnRenderer() : target->GetComponent<SpriteRenderer>())
            renderer->sprite = SampleStep(track, time);
        else
            Report("state '" + CurrentState() + "': '" + target->Name() +
                   "' has no sprite renderer for its sprite frames");
    }
    for (auto& track : clip.localPosition)
        if (SceneObject* target = track.keys.empty() ? nullptr : Target(track.path, "localPosition"))
            target->GetTransform().localPosition = Sample(track, time);
    for (auto& track : clip.localScale)
        if (SceneObject* target = track.keys.empty() ? nullptr : Target(track.path, "localScale"))
            target->GetTransform().localScale = Sample(track, time);
    for (auto& track : clip.active) {
        if (!Playing()) return;
        if (SceneObject* target = track.keys.empty() ? nullptr : Target(track.path, "active"))
            target->SetActive(SampleStep(track, time));
    }
}

void Animator::FireEvent(const AnimationEvent& event) {
    auto where = [&] {
        return "state '" + CurrentState() + "', event '" + event.function + "' at " + Seconds(event.time);
    };
    if (event.function.empty()) {
        Report("state '" + CurrentState() + "': an event at " + Seconds(event.time) + " names no function");
        return;
    }
    // The receivers: the components of the nearest object, from this one up, that have the method.
    Borrowed<Receiver> borrowed(receiversSpare_);
    std::vector<Receiver>& receivers = borrowed.items;
    for (SceneObject* object = &Owner(); object && receivers.empty();) {
        for (auto& component : object->Components())
            if (const ClassInfo* info = ClassOfObject(*component))
                if (const MethodInfo* method = info->FindMethod(event.function))
                    receivers.emplace_back(component.get(), method);
        Transform* parent = object->GetTransform().Parent();
        object = parent ? &parent->Owner() : nullptr;
    }
    if (receivers.empty()) {
        Report(where() + ": no component of '" + Name() + "' or its parents has that method");
        return;
    }
    for (auto& [receiver, method] : receivers) {
        if (!Playing()) return;
        if (!receiver) continue;
        // Named copies: clang 14 cannot capture a structured binding in a lambda.
        Component* target = receiver.Get();
        const MethodInfo* called = method;
        GuardedCall([&] { InvokeMethod(*target, event.function, ArgumentFor(called->argType, event)); },
                    [&] { return "Animator on '" + Name() + "', " + where(); });
    }
}

}  // namespace engine
