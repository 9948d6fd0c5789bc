// The lists of live cameras, sprites, canvases, event systems and audio sources belong to the
// world they were enabled in: a world that follows another starts with none of the old one's,
// even of components that never left their list because their OnDisable failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/headless_scene.h"
#include "engine/scene/live_list.h"
#include "engine/ui/button.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Components whose OnDisable fails before their own bookkeeping runs: the world logs it and goes
// on, and they are freed while still listed.
template <class C>
class Stuck : public C {
protected:
    void OnDisable() override { throw std::runtime_error("stuck"); }
};

std::vector<engine::Camera*> Cameras(const engine::World& world) {
    std::vector<engine::Camera*> out;
    engine::Camera::CollectInDrawOrder(world, out);
    return out;
}

std::vector<engine::Canvas*> Canvases(const engine::World& world) {
    engine::RootCanvases roots(world);
    return {roots.begin(), roots.end()};
}

// A canvas with one button, an event system and a camera showing a sprite.
struct OneOfEach {
    OneOfEach(engine::World& world, bool stuck) {
        auto& object = world.CreateObject("Canvas");
        canvas = stuck ? &object.AddComponent<Stuck<engine::Canvas>>() : &object.AddComponent<engine::Canvas>();
        object.AddComponent<engine::RectTransform>();
        object.AddComponent<engine::GraphicRaycaster>();
        auto& events = world.CreateObject("EventSystem");
        eventSystem =
            stuck ? &events.AddComponent<Stuck<engine::EventSystem>>() : &events.AddComponent<engine::EventSystem>();
        button =
            &test::AddColorBox(object, "Button", 0, 0, 50, 50, {1, 1, 1, 1}).Owner().AddComponent<engine::Button>();
        auto& eye = world.CreateObject("Camera");
        camera = stuck ? &eye.AddComponent<Stuck<engine::Camera>>() : &eye.AddComponent<engine::Camera>();
        auto& body = world.CreateObject("Sprite");
        sprite =
            stuck ? &body.AddComponent<Stuck<engine::SpriteRenderer>>() : &body.AddComponent<engine::SpriteRenderer>();
        sprite->sprite = test::TwoToneSprite(8, 8, "#ff0000", "#ff0000");
        audio = &world.CreateObject("Audio").AddComponent<engine::AudioSource>();
    }
    engine::Canvas* canvas;
    engine::EventSystem* eventSystem;
    engine::Button* button;
    engine::Camera* camera;
    engine::SpriteRenderer* sprite;
    engine::AudioSource* audio;
};

TEST(WorldLists, EachWorldSeesOnlyItsOwnComponents) {
    engine::Log::SetEchoToStderr(false);
    std::optional<test::HeadlessScene> first{std::in_place};
    OneOfEach old(first->world, true);
    first->Frame();
    EXPECT_THAT(Cameras(first->world), ElementsAre(old.camera));
    EXPECT_THAT(Canvases(first->world), ElementsAre(old.canvas));
    EXPECT_THAT(engine::detail::LiveList<engine::AudioSource>::In(first->world), ElementsAre(old.audio));
    EXPECT_EQ(engine::EventSystem::Current(), old.eventSystem);
    EXPECT_EQ(engine::EventSystem::FindButton("Button"), old.button);
    first.reset();

    test::HeadlessScene next;
    EXPECT_THAT(Cameras(next.world), IsEmpty());
    EXPECT_THAT(Canvases(next.world), IsEmpty());
    EXPECT_THAT(engine::detail::LiveList<engine::SpriteRenderer>::In(next.world), IsEmpty());
    EXPECT_THAT(engine::detail::LiveList<engine::AudioSource>::In(next.world), IsEmpty());
    EXPECT_EQ(engine::EventSystem::Current(), nullptr);
    EXPECT_EQ(engine::EventSystem::FindButton("Button"), nullptr);
    next.Frame();  // draws and raycasts nothing of the old world

    OneOfEach own(next.world, false);
    next.Frame();
    EXPECT_THAT(Cameras(next.world), ElementsAre(own.camera));
    EXPECT_THAT(Canvases(next.world), ElementsAre(own.canvas));
    EXPECT_THAT(engine::detail::LiveList<engine::SpriteRenderer>::In(next.world), ElementsAre(own.sprite));
    EXPECT_THAT(engine::detail::LiveList<engine::AudioSource>::In(next.world), ElementsAre(own.audio));
    EXPECT_EQ(engine::EventSystem::Current(), own.eventSystem);
    EXPECT_EQ(own.eventSystem->Tap({25, 25}).hit, &own.button->Owner());
}

}  // namespace
