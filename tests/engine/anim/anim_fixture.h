// Shared by the animator tests: a world stepped in tenths of a second, a described component
// whose methods animation events call (it writes each call into a journal), and the warnings
// and errors the log printed.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/template.h"
#include "engine/log/log.h"
#include "engine/module.h"
#include "engine/reflect/module.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "tests/support/world_fixture.h"

namespace anim_test {

using Journal = std::vector<std::string>;

// Turns animation events into text a test can compare. An Animator calls Receiver's methods by
// name, and each call that is noted lands in one static journal as object, method and frame
// number. AnimTest registers Receiver once, empties the journal before each test and builds
// objects through Animated(). A test then runs frames and reads the journal with TakeCalls().
// Event() and State() only fill in the engine's structs.
class Receiver : public engine::Component {
public:
    // Static, so the entries outlive the receivers that wrote them and a destroyed object's calls
    // can still be checked.
    static Journal& Calls() {
        static Journal calls;
        return calls;
    }
    static void Describe(engine::ClassBuilder<Receiver>& c) {
        c.Base<engine::Component>();
        c.ComponentFactory();
        // These strings are what an event's function name is matched against. A method left out of
        // the list cannot be reached by an event.
        c.Method("Revive", &Receiver::Revive);
        c.Method("CloseBox", &Receiver::CloseBox);
        c.Method("Say", &Receiver::Say);
        c.Method("Count", &Receiver::Count);
        c.Method("Boom", &Receiver::Boom);
        c.Method("DestroySelf", &Receiver::DestroySelf);
        c.Method("Hide", &Receiver::Hide);
    }

    void Revive() { Note("Revive"); }
    void CloseBox() { Note("CloseBox"); }
    void Say(const std::string& text) { Note("Say " + text); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    // Leaves no journal entry: the throw is seen only through the log.
    void Boom() { throw std::runtime_error("the handler broke"); }
    void DestroySelf() {
        // Noted first, because the entry needs the owner's name.
        Note("DestroySelf");
        Owner().GetWorld().Destroy(Owner());
    }
    void Hide() {
        Note("Hide");
        Owner().SetActive(false);
    }

private:
    void Note(const std::string& what) {
        // For example, Revive on "Girl" in the third frame gives "Girl.Revive@3", and an argument
        // follows the method, as in "Girl.Say hello@1".
        Calls().push_back(Owner().Name() + "." + what + "@" + std::to_string(engine::Time::FrameCount()));
    }
};

inline engine::AnimationEvent Event(float time, std::string function) {
    engine::AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    return e;
}

// An empty next means the clip stays at its end once played out; otherwise it names the state to
// go on to.
inline engine::AnimatorState State(std::string name, float length, bool loop,
                                   std::vector<engine::AnimationEvent> events = {}, std::string next = "") {
    engine::AnimatorState s;
    s.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.events = std::move(events);
    s.next = std::move(next);
    return s;
}

class AnimTest : public test::WorldTest {
protected:
    // Runs once before the suite's first test, so the module is not defined again for each one.
    static void SetUpTestSuite() {
        engine::RegisterEngineModule();
        engine::Module::Define("test-anim").Add<Receiver>("test.Receiver");
        engine::Template::UseModule("test-anim");
    }

    void SetUp() override {
        WorldTest::SetUp();
        Receiver::Calls().clear();
    }
    void TearDown() override {
        // The time scale is global, and a test may leave it at another value, such as 0.5.
        engine::Time::SetTimeScale(1.0f);
        WorldTest::TearDown();
    }

    // An object with a receiver and an animator holding `states`, activated once it is set up.
    engine::Animator& Animated(const std::string& name, std::vector<engine::AnimatorState> states,
                               engine::Transform* parent = nullptr) {
        auto& object = world.CreateObject(name, parent);
        // Activation enters the default state, so the states must be in place before it. On an
        // active object the animator would wake with none.
        object.SetActive(false);
        object.AddComponent<Receiver>();
        auto& animator = object.AddComponent<engine::Animator>();
        animator.states = std::move(states);
        object.SetActive(true);
        return animator;
    }

    // Back to frame 0, for the next case of a table.
    void RestartTime() {
        // Both go back together: the frame count restarts the journal's "@1", and the new clock
        // starts stepping from zero again.
        engine::Time::Reset();
        clock = engine::FixedStepClock{0.1};
    }

    // Empties the journal as it reads it, so each check sees only the calls since the previous
    // one.
    Journal TakeCalls() { return std::exchange(Receiver::Calls(), {}); }
};

}  // namespace anim_test
