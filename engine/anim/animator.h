// Animator: plays the clip of one state at a time on its scene object (animation_clip.h).
//
// - Entering a state starts its clip at time 0. The state named defaultState (the first state
//   when it is empty or names none) is entered whenever the animator becomes enabled on an
//   active object, so an object shown again always starts from the beginning.
// - SetTrigger(name) enters the state of that name, from time 0, at the animator's next step;
//   the last trigger set before a step wins. Triggering the current state restarts it. A name
//   that no state has is logged as a warning and changes nothing.
// - Steps: once per frame in the Animate phase, every enabled animator on an active object
//   advances by the scaled frame time (a time scale of 0 stands it still). A step applies the
//   clip's tracks at the new time, then fires the events passed on the way in time order:
//   those after the previous time up to the new one, and on entering a state also those at 0.
//   A looping clip wraps and fires its events again each round; a clip that does not loop stays
//   at its end, or, when the state names `next`, enters that state there.
// - A quiet step only advances the time: one that passes no key of a stepped track (sprite
//   frames, active), no event and no clip end, with every position and scale track before its
//   first key or past its last, would write the pose that is already there. So a walking girl
//   costs her animator a few bytes on most frames. The pose is written again at the clip's next
//   change: a value that other code gives an animated property meanwhile stays until then.
// - The states are taken when the animator becomes enabled (keys and events put in time order):
//   animators whose states are then equal play one shared copy, so the thousands made from one
//   template read the same clip data. A change to `states` shows from its next enabling on.
// - Events call the described method `function` (engine::InvokeMethod) on every component of
//   the animator's object that has one; when none has it, on the nearest parent object that
//   does (an animator on a child drives its parent's component). An exception from an event
//   is logged at error level and the frame goes on; a method that nothing has is an error too.
// - An event or track that deactivates, disables or destroys the animator ends its step there.
// - Content problems (unknown state names, a track path that names nothing, an object without
//   a sprite renderer for sprite frames) are logged once per animator, naming object and state.
// Main thread only.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace engine {

class SceneObject;
class SpriteRenderer;
namespace detail {
class AnimatorSteps;
}

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::string next;  // entered when the clip, not looping, has played out; "" stays at its end

    bool operator==(const AnimatorState&) const = default;

    static void Describe(ClassBuilder<AnimatorState>& c);
};

// On a cache line of its own (object_pool.h): thousands are stepped in every frame.
class alignas(ObjectPool::kLineBytes) Animator : public Component {
    // First, on the object's first line beside the component's flags: a quiet step reads and
    // writes nothing else of the animator. SetTrigger and entering a state set quietBefore_ to
    // kNotQuiet, the end of every other step to QuietBefore().
    double time_ = 0.0;
    double quietBefore_ = kNotQuiet;
    bool entered_ = false;  // no step since entering: events at time 0 are still to fire
    // Then what a full step reads, on the next two lines (one in nine frames of a walking girl).
    std::optional<size_t> current_;
    std::shared_ptr<const std::vector<AnimatorState>> played_;  // see Played()
    std::optional<std::string> trigger_;
    // OwnRenderer(), found through ownRendererRef_ again once the world has freed anything since
    // ownRendererAt_ (World::Frees): a full step reads no liveness cell.
    SpriteRenderer* ownRenderer_ = nullptr;
    uint64_t ownRendererAt_ = 0;
    // Storage kept for the lists a step makes (a step in play allocates nothing).
    std::vector<AnimationEvent> dueSpare_;

public:
    Animator() = default;
    ~Animator() override;
    static void Describe(ClassBuilder<Animator>& c);

    std::vector<AnimatorState> states;
    std::string defaultState;

    void SetTrigger(const std::string& name);

    // The state being played ("" before the first entry) and the seconds into its clip.
    const std::string& CurrentState() const;
    double StateTime() const { return time_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::AnimatorSteps;

    void Step(double seconds);
    void FullStep(double seconds);
    // The time below which the next step is quiet (see above), for quietBefore_: kNotQuiet while
    // a trigger is set or a state was just entered.
    double QuietBefore() const;
    static constexpr double kNotQuiet = -std::numeric_limits<double>::infinity();
    bool Playing() const;
    std::optional<size_t> FindState(const std::string& name) const;
    void Enter(size_t state);
    void ApplyPose(const AnimationClip& clip, float time);
    // The first sprite renderer of the animator's own object (what GetComponent finds), kept.
    SpriteRenderer* OwnRenderer();
    SceneObject* Target(const std::string& path, const char* trackKind);
    void FireEvent(const AnimationEvent& event);
    void Report(const std::string& problem);

    // What plays: the states as they were when it was last enabled, shared with every animator
    // of the world whose states were equal (detail::AnimatorSteps keeps the shared copies).
    const std::vector<AnimatorState>& Played() const { return played_ ? *played_ : states; }

    std::set<std::string> reported_;
    Ref<SpriteRenderer> ownRendererRef_;
    bool stepped_ = false;  // listed in its world's AnimatorSteps
    size_t stepSlot_ = 0;   // where, while stepped_
    using Receiver = std::pair<Ref<Component>, const MethodInfo*>;
    std::vector<Receiver> receiversSpare_;  // kept like dueSpare_
};

}  // namespace engine
