// Animator tracks (sprite frames, local position and scale, active flag) and animators authored
// in templates.
#include <gmock/gmock.h>

#include "anim_fixture.h"
#include "engine/assets/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace anim_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each call makes a new sprite, and the tests compare the shared pointers, not the pixels. A test
// therefore makes its red and its blue once and hands the same pointers to the tracks and to the
// expectations.
std::shared_ptr<engine::Sprite> Picture(const char* colour) {
    std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>") +
                      "<rect width='4' height='4' fill='" + colour + "'/></svg>";
    return engine::Sprite::FromBytes(svg, "SVG", colour);
}

// V has to be named at each call, because it cannot be deduced from a braced list of keys. The
// path starts at the animator's object: "" is that object itself, "Hand" its child of that name.
template <class V>
engine::AnimationTrack<V> Track(std::string path, std::vector<engine::AnimationKey<V>> keys) {
    return {std::move(path), std::move(keys)};
}

// An object "Girl" with a sprite renderer, inactive until the test has set up its animator.
engine::SceneObject& DrawnObject(engine::World& world) {
    auto& object = world.CreateObject("Girl");
    // An animator takes up its states when it is enabled, so they must be assigned before the test
    // calls SetActive(true).
    object.SetActive(false);
    object.AddComponent(engine::FindClass<engine::SpriteRenderer>()->Create<engine::Component>());
    return object;
}

// A frame here is a tenth of a second, so frame 5 shows the pose at 0.5 s: x is 5 and the hand's
// scale is 2. Interpolated values are compared with a tolerance, stepped ones exactly.
TEST_F(AnimTest, TracksPoseTheObjectAndItsChildren) {
    auto red = Picture("red");
    auto blue = Picture("blue");
    auto& object = DrawnObject(world);
    auto& hand = world.CreateObject("Hand", &object.GetTransform());
    auto& animator = object.AddComponent<engine::Animator>();
    engine::AnimatorState state = State("Walk", 1.0f, false);
    // Keys out of order are put in order.
    state.clip.spriteFrames = {Track<std::shared_ptr<engine::Sprite>>("", {{0.3f, blue}, {0.0f, red}})};
    state.clip.localPosition = {Track<engine::Vec3>("", {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}})};
    state.clip.localScale = {Track<engine::Vec3>("Hand", {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}})};
    state.clip.active = {Track<bool>("Hand", {{0.0f, true}, {0.5f, false}})};
    animator.states = {state};
    object.SetActive(true);

    auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    // The clip lasts 1 s and does not loop. Frames 11 and 12 run past its end and must still show
    // the last pose, x at 10 and scale at 3.
    for (int frame = 1; frame <= 12; ++frame) {
        RunFrames();
        float t = std::min(1.0f, 0.1f * float(frame));
        EXPECT_NEAR(object.GetTransform().localPosition.x, 10.0f * t, 1e-4) << "frame " << frame;
        EXPECT_NEAR(hand.GetTransform().localScale.y, 1.0f + 2.0f * t, 1e-4) << "frame " << frame;
        // A stepped key counts from its own time on: the hand is already off in frame 5 (0.5 s),
        // and the sprite is already blue in frame 3 (0.3 s).
        EXPECT_EQ(hand.ActiveSelf(), frame < 5) << "frame " << frame;
        EXPECT_EQ(renderer->sprite, frame < 3 ? red : blue) << "frame " << frame;
    }
    EXPECT_TRUE(problems.empty());
}

// Neither track can be applied in any of the five frames, yet each gives a single message.
// ElementsAre fixes the order too: the missing renderer is named before the missing child.
TEST_F(AnimTest, ATrackWithNothingToPoseIsReportedOnce) {
    engine::AnimatorState state = State("Walk", 1.0f, true);
    state.clip.localPosition = {Track<engine::Vec3>("Body/Arm", {{0.0f, {1, 2, 3}}})};
    state.clip.spriteFrames = {Track<std::shared_ptr<engine::Sprite>>("", {{0.0f, Picture("red")}})};
    Animated("Girl", {state});
    RunFrames(5);
    EXPECT_THAT(
        problems,
        ElementsAre(HasSubstr("'Girl': state 'Walk': 'Girl' has no sprite renderer for its sprite frames"),
                    HasSubstr("'Girl': state 'Walk': the localPosition track's path 'Body/Arm' names no child")));
}

// Most steps of a walking girl are quiet (they pass no key, event or clip end): they only
// advance the time. Every frame must still show the pose of its time, through a looping clip with
// a held stretch, an interpolated one, a stepped sprite and an active flag, at 60 frames a second.
TEST_F(AnimTest, EveryFrameShowsThePoseOfItsTimeQuietStepsIncluded) {
    clock = engine::FixedStepClock{1.0 / 60.0};
    auto red = Picture("red");
    auto blue = Picture("blue");
    auto& object = DrawnObject(world);
    auto& hand = world.CreateObject("Hand", &object.GetTransform());
    auto& animator = object.AddComponent<engine::Animator>();
    // At 60 frames a second the event at 0.7 s falls on frame 42 and, one round later, on frame
    // 102. The next would be frame 162, after the loop below has ended.
    engine::AnimatorState state = State("Walk", 1.0f, true, {Event(0.7f, "Revive")});
    state.clip.spriteFrames = {Track<std::shared_ptr<engine::Sprite>>("", {{0.0f, red}, {0.35f, blue}})};
    // The scale stays 1 until 0.42 s, grows to 2 by 0.63 s and stays 2 to the end of the round.
    // The wrap must then bring it back to 1 although no key stands at time 0.
    state.clip.localScale = {Track<engine::Vec3>("", {{0.42f, {1, 1, 1}}, {0.63f, {2, 2, 2}}})};
    state.clip.localPosition = {Track<engine::Vec3>("Hand", {{0.0f, {3, 0, 0}}})};
    state.clip.active = {Track<bool>("Hand", {{0.0f, true}, {0.8f, false}})};
    animator.states = {state};
    object.AddComponent<Receiver>();
    object.SetActive(true);

    // What is expected comes from the engine's own sampling functions at the animator's own time,
    // so the comparisons can be exact. The reference points into the animator's vector, so states
    // must not be assigned again while it is in use.
    const engine::AnimationClip& clip = animator.states[0].clip;
    auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    for (int frame = 1; frame <= 150; ++frame) {
        RunFrames();
        const float t = float(animator.StateTime());
        EXPECT_EQ(renderer->sprite, engine::SampleStep(clip.spriteFrames[0], t)) << "frame " << frame;
        EXPECT_EQ(object.GetTransform().localScale, engine::Sample(clip.localScale[0], t)) << "frame " << frame;
        EXPECT_EQ(hand.GetTransform().localPosition.x, 3.0f) << "frame " << frame;
        EXPECT_EQ(hand.ActiveSelf(), engine::SampleStep(clip.active[0], t)) << "frame " << frame;
    }
    // 150 frames are 2.5 rounds: the event at 0.7 s fired in the first three.
    EXPECT_THAT(TakeCalls(), ElementsAre("Girl.Revive@42", "Girl.Revive@102"));
    EXPECT_TRUE(problems.empty());
}

// The pose is written when the clip changes it: what other code gives an animated property in
// between stays until the next key.
TEST_F(AnimTest, AValueSetByOtherCodeStaysUntilTheClipNextChanges) {
    auto red = Picture("red");
    auto green = Picture("green");
    auto blue = Picture("blue");
    auto& object = DrawnObject(world);
    auto& animator = object.AddComponent<engine::Animator>();
    engine::AnimatorState state = State("Walk", 1.0f, false);
    state.clip.spriteFrames = {Track<std::shared_ptr<engine::Sprite>>("", {{0.0f, red}, {0.45f, blue}})};
    animator.states = {state};
    object.SetActive(true);
    auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    RunFrames();
    EXPECT_EQ(renderer->sprite, red);
    renderer->sprite = green;
    // Frame 1 wrote red. The next key, at 0.45 s, is passed in the step from frame 4 (0.4 s) to
    // frame 5 (0.5 s), so green has to survive frames 2 to 4 and give way to blue in frame 5.
    for (int frame = 2; frame <= 6; ++frame) {
        RunFrames();
        EXPECT_EQ(renderer->sprite, frame < 5 ? green : blue) << "frame " << frame;
    }
}

// The animator keeps the sprite renderer it poses on its own object: still the first one the
// object has, as renderers come and go.
TEST_F(AnimTest, SpriteFramesPoseTheFirstRendererOfTheObjectAsRenderersComeAndGo) {
    auto red = Picture("red");
    auto blue = Picture("blue");
    auto& object = world.CreateObject("Girl");
    object.SetActive(false);
    auto& animator = object.AddComponent<engine::Animator>();
    // With a round of 0.2 s and frames of 0.1 s, the odd frames show blue and the even ones red.
    // Every frame passes a key, so a renderer that has just been found is written in the very next
    // frame.
    engine::AnimatorState state = State("Walk", 0.2f, true);
    state.clip.spriteFrames = {Track<std::shared_ptr<engine::Sprite>>("", {{0.0f, red}, {0.1f, blue}})};
    animator.states = {state};
    object.SetActive(true);
    // The object is active by the time this is called, so each renderer joins while the animator
    // is already playing.
    auto renderer = [&] {
        return static_cast<engine::SpriteRenderer*>(
            &object.AddComponent(engine::FindClass<engine::SpriteRenderer>()->Create<engine::Component>()));
    };
    RunFrames();
    EXPECT_THAT(problems, ElementsAre(HasSubstr("'Girl' has no sprite renderer for its sprite frames")));
    auto* first = renderer();
    RunFrames();
    EXPECT_EQ(first->sprite, red) << "a renderer added later is found";
    auto* second = renderer();
    RunFrames();
    EXPECT_EQ(first->sprite, blue);
    EXPECT_EQ(second->sprite, nullptr) << "only the first renderer is posed";
    world.Destroy(*first);
    // Two frames make a whole round, red and then blue, so the second renderer ends on blue, where
    // the first one also stood when it was destroyed.
    RunFrames(2);
    EXPECT_EQ(second->sprite, blue) << "once the first is gone, the next one is posed";
}

// Animators whose states are equal when they are enabled play one shared copy: what one of them
// is given afterwards, it plays from its next enabling on, and the others never see it.
TEST_F(AnimTest, AnimatorsPlayTheStatesTheyHadWhenEnabledAndNeverEachOthers) {
    auto red = Picture("red");
    auto blue = Picture("blue");
    // Each call builds a state of its own. The two made with red are equal in content, which is
    // what lets the animators share one copy.
    auto walk = [&](const std::shared_ptr<engine::Sprite>& picture) {
        engine::AnimatorState state = State("Walk", 1.0f, true);
        state.clip.spriteFrames = {Track<std::shared_ptr<engine::Sprite>>("", {{0.0f, picture}})};
        return state;
    };
    std::vector<engine::SceneObject*> objects;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 2; ++i) {
        objects.push_back(&DrawnObject(world));
        animators.push_back(&objects.back()->AddComponent<engine::Animator>());
        animators.back()->states = {walk(red)};
        objects.back()->SetActive(true);
    }
    auto shown = [&](int i) { return objects[size_t(i)]->GetComponent<engine::SpriteRenderer>()->sprite; };
    RunFrames();
    EXPECT_EQ(shown(0), red);
    EXPECT_EQ(shown(1), red);

    animators[0]->states = {walk(blue)};
    // The clip's single key is at 0 and its round lasts 1 s, so new states would not show by
    // themselves in the next frame. The trigger enters Walk afresh and has its first key written;
    // red after that proves that the old states are the ones playing.
    animators[0]->SetTrigger("Walk");
    RunFrames();
    EXPECT_EQ(shown(0), red) << "states changed while playing wait for the next enabling";
    objects[0]->SetActive(false);
    objects[0]->SetActive(true);
    RunFrames();
    EXPECT_EQ(shown(0), blue);
    // Entering Walk again makes the second animator write its sprite anew, so red is what it plays
    // now and not just a value left over from before.
    animators[1]->SetTrigger("Walk");
    RunFrames();
    EXPECT_EQ(shown(1), red) << "the other animator keeps its own states";
}

// BrokenAnimatorContentNamesThePlace replaces pieces of this text, each at its first occurrence,
// so a change of spacing or key order here must be matched there. Captured gives no length; the
// test below expects it to end with its last key and event at 0.3 s and to go on to Walk.
constexpr const char* kGirl = R"({
  "name": "Girl",
  "components": [
    { "class": "test.Receiver" },
    { "class": "engine.Animator", "fields": { "defaultState": "Walk", "states": [
      { "name": "Walk", "clip": { "loop": true, "length": 1,
          "localPosition": [{ "path": "", "keys": [{ "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [1, 0, 0] }] }] } },
      { "name": "Captured", "next": "Walk", "clip": {
          "active": [{ "path": "Body", "keys": [{ "time": 0, "value": false }, { "time": 0.3, "value": true }] }],
          "events": [{ "time": 0.3, "function": "Revive" }] } } ] } }
  ],
  "children": [{ "name": "Body" }]
})";

TEST_F(AnimTest, AnimatorsAreAuthoredInTemplates) {
    auto original = engine::Template::Parse(kGirl, "Girls/Girl1");
    auto& girl = original->Instantiate();
    auto* animator = girl.GetComponent<engine::Animator>();
    auto& body = girl.GetTransform().Find("Body")->Owner();
    RunFrames(5);
    EXPECT_NEAR(girl.GetTransform().localPosition.x, 0.5f, 1e-4);
    animator->SetTrigger("Captured");
    RunFrames(2);
    EXPECT_FALSE(body.ActiveSelf());
    RunFrames();
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_THAT(TakeCalls(), ElementsAre("Girl.Revive@8"));
}

// The message gives the way down to the faulty value, with list places counted from 0: [1] is the
// state Captured and [0] its only event. A number does not pass for a flag, so 0 is refused where
// false stood.
TEST_F(AnimTest, BrokenAnimatorContentNamesThePlace) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {R"("time": 0.3, "function")", R"("time": "soon", "function")",
         "field 'states': [1]: field 'clip': field 'events': [0]: field 'time': expected a number"},
        {R"("loop": true)", R"("lop": true)", "unknown field 'lop' of engine.AnimationClip"},
        {R"("value": false)", R"("value": 0)", "field 'value': expected true or false"},
    };
    for (const Case& c : cases) {
        std::string text = kGirl;
        // If a piece is no longer in the template, find gives npos and replace throws
        // std::out_of_range, so a stale case fails instead of parsing the unchanged text.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        try {
            engine::Template::Parse(text, "Girls/Girl1");
            ADD_FAILURE() << "accepted " << c.to;
        } catch (const engine::ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Girls/Girl1")) << c.to;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.to;
        }
    }
}

}  // namespace
}  // namespace anim_test
