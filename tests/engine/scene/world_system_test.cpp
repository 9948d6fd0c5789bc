// World systems: made on first use, one per world, and freed with the world after its objects,
// so a component going with its world can still reach the system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace {

std::vector<std::string> g_journal;

class Tally : public engine::WorldSystem {
public:
    explicit Tally(engine::World&) { g_journal.push_back("made"); }
    ~Tally() override { g_journal.push_back("freed"); }
    int count = 0;
};

class Counted : public engine::Component {
protected:
    void OnDestroy() override {
        auto* tally = Owner().GetWorld().FindSystem<Tally>();
        g_journal.push_back(tally ? "destroyed, tally " + std::to_string(tally->count) : "destroyed, no tally");
    }
};

TEST(WorldSystem, MadeOnFirstUseOncePerWorldAndFreedAfterTheObjects) {
    engine::Log::SetEchoToStderr(false);
    g_journal.clear();
    {
        engine::World world;
        world.CreateObject("Counted").AddComponent<Counted>();
        EXPECT_EQ(world.FindSystem<Tally>(), nullptr);
        world.System<Tally>().count = 2;
        ++world.System<Tally>().count;
        EXPECT_EQ(world.FindSystem<Tally>(), &world.System<Tally>());
    }
    EXPECT_THAT(g_journal, ::testing::ElementsAre("made", "destroyed, tally 3", "freed"));
    g_journal.clear();
    engine::World next;
    EXPECT_EQ(next.FindSystem<Tally>(), nullptr) << "a new world starts without the old one's systems";
    EXPECT_EQ(next.System<Tally>().count, 0);
}

}  // namespace
