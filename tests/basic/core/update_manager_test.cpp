// Per-frame functions: registration, the newest-first pass, removal (also from inside a pass),
// failures, and closures whose owner is gone.
#include <map>

#include "basic/core/update_manager.h"
#include "core_fixture.h"

namespace core_test {
namespace {

using QORVA::Basic::UpdateManager;
using ::testing::ElementsAre;

class UpdateManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        updates = &StartedRoot().GetManager<UpdateManager>();
    }
    // Registers a function that journals `label` and reports finished when `finished` says so.
    int Add(
        const std::string& label, std::function<bool()> finished = [] { return false; }) {
        return updates->AddUpdate([this, label, finished] {
            calls.push_back(label);
            return finished();
        });
    }
    void Pass() { updates->IUpdate(); }

    UpdateManager* updates = nullptr;
};

TEST_F(UpdateManagerTest, NewestRunsFirstAndFinishedFunctionsDropOut) {
    Add("once", [] { return true; });
    Add("always");
    Pass();
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre("always", "once", "always"));
    EXPECT_EQ(updates->Count(), 1u);
}

TEST_F(UpdateManagerTest, RootRunsTheFunctionsOncePerFrame) {
    Add("f");
    RunFrames(3);
    EXPECT_THAT(TakeCalls(), ElementsAre("f", "f", "f"));
}

// Seeding the random source twice alike makes the second registration draw the first one's ID:
// it is drawn again, so each caller removes only its own function.
TEST_F(UpdateManagerTest, ACollidingIdIsDrawnAgainSoRemoveUpdateTakesOnlyItsOwnEntry) {
    engine::Random::Seed(42);
    int first = Add("first");
    engine::Random::Seed(42);  // the same GUID again, so the same ID on the first draw
    int second = Add("second");
    ASSERT_NE(first, second) << "a live ID is never handed out twice";
    EXPECT_NE(second, 0);
    EXPECT_TRUE(updates->RemoveUpdate(first));
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre("second"));
    EXPECT_FALSE(updates->RemoveUpdate(first));
    EXPECT_TRUE(updates->RemoveUpdate(second));
    EXPECT_FALSE(updates->RemoveUpdate(12345));
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

// Once an entry is gone its ID is free again: the same seed gives the same ID.
TEST_F(UpdateManagerTest, TheIdOfAFinishedEntryMayBeDrawnAgain) {
    engine::Random::Seed(42);
    int first = Add("once", [] { return true; });
    Pass();
    engine::Random::Seed(42);
    EXPECT_EQ(Add("later"), first);
}

TEST_F(UpdateManagerTest, IdIsTheHashOfAFreshGuid) {
    engine::Random::Seed(7);
    int expected = engine::HashText32(engine::Random::NewGuid());
    engine::Random::Seed(7);
    EXPECT_EQ(Add("f"), expected);
}

TEST_F(UpdateManagerTest, FunctionAddedDuringAPassRunsFromTheNextPass) {
    Add("spawner", [this] {
        Add("spawned", [] { return true; });
        return true;
    });
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre("spawner"));
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre("spawned"));
}

TEST_F(UpdateManagerTest, EmptyFunctionAndMissingListRegisterNothing) {
    EXPECT_EQ(updates->AddUpdate(nullptr), 0);
    EXPECT_EQ(updates->Count(), 0u);
    QORVA::Basic::detail::ManagerAccess::Clear(*updates);
    EXPECT_EQ(Add("late"), 0);
    EXPECT_FALSE(updates->RemoveUpdate(0));
    Pass();
    QORVA::Basic::detail::ManagerAccess::Init(*updates);
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

// Three functions registered oldest to newest as a, b, c (so a pass calls c, b, a); the one
// named `remover` removes `target` when it is called, in the first pass only.
TEST_F(UpdateManagerTest, RemovalInsideAPassNeverSkipsOrRepeatsALiveEntry) {
    struct Case {
        std::string remover;
        std::string target;
        Journal firstPass;
        Journal secondPass;
    };
    const Case cases[] = {
        {"b", "b", {"c", "b", "a"}, {"c", "a"}},       // itself
        {"c", "a", {"c", "b"}, {"c", "b"}},            // one not yet visited
        {"a", "c", {"c", "b", "a"}, {"b", "a"}},       // one already visited
        {"b", "x", {"c", "b", "a"}, {"c", "b", "a"}},  // an unknown ID
    };
    for (const Case& c : cases) {
        QORVA::Basic::detail::ManagerAccess::Clear(*updates);
        QORVA::Basic::detail::ManagerAccess::Init(*updates);
        std::map<std::string, int> ids;
        bool armed = true;
        for (std::string label : {"a", "b", "c"}) {
            ids[label] = updates->AddUpdate([&, label] {
                calls.push_back(label);
                if (label == c.remover && armed) {
                    armed = false;
                    EXPECT_EQ(updates->RemoveUpdate(c.target == "x" ? 99 : ids[c.target]), c.target != "x");
                }
                return false;
            });
        }
        Pass();
        EXPECT_EQ(TakeCalls(), c.firstPass) << c.remover << " removes " << c.target;
        Pass();
        EXPECT_EQ(TakeCalls(), c.secondPass) << c.remover << " removes " << c.target;
        EXPECT_EQ(updates->Count(), c.secondPass.size());
    }
}

TEST_F(UpdateManagerTest, FinishedFunctionRemovedBySomeoneElseIsDroppedOnce) {
    int older = Add("older");
    Add("newer", [&] {
        updates->RemoveUpdate(older);
        return true;
    });
    Add("newest");
    Pass();
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre("newest", "newer", "newest"));
    EXPECT_EQ(updates->Count(), 1u);
}

TEST_F(UpdateManagerTest, ClearingTheListFromInsideAPassEndsThePassSafely) {
    Add("a");
    Add("clearer", [&] {
        QORVA::Basic::detail::ManagerAccess::Clear(*updates);
        return true;
    });
    Add("c");
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre("c", "clearer"));
    EXPECT_EQ(updates->Count(), 0u);
}

TEST_F(UpdateManagerTest, ExceptionEndsThePassAndTheNextFrameStartsAgain) {
    bool fail = true;
    Add("older");
    Add("thrower", [&]() -> bool {
        if (std::exchange(fail, false)) throw std::runtime_error("function failed");
        return false;
    });
    Add("newer");
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("newer", "thrower", "newer", "thrower", "older"));
    EXPECT_THAT(problems, ElementsAre("Update of GameManager failed: function failed"));
    EXPECT_EQ(updates->Count(), 3u);
}

TEST_F(UpdateManagerTest, FunctionOfADestroyedOwnerDoesNothing) {
    auto& owner = world.CreateObject("Girl").AddComponent<Holder>();
    engine::Ref<Holder> ref(&owner);
    updates->AddUpdate([ref] {
        if (!ref) return true;  // the owner is gone: finished
        ++ref->calls;
        return false;
    });
    RunFrames(2);
    EXPECT_EQ(owner.calls, 2);
    world.Destroy(owner.Owner());
    RunFrames(2);  // with ASan, a closure that touched the freed owner would be reported here
    EXPECT_EQ(updates->Count(), 0u);
}

// Given its owner, a function may hold a plain pointer to it: it is never called once the owner
// is gone, and its entry goes.
TEST_F(UpdateManagerTest, AnOwnedFunctionIsNotCalledOnceItsOwnerIsGone) {
    auto& owner = world.CreateObject("Girl").AddComponent<Holder>();
    Holder* plain = &owner;
    updates->AddUpdate(engine::Ref<engine::Object>(plain), [plain] {
        ++plain->calls;
        return false;
    });
    Add("unowned");
    RunFrames(2);
    EXPECT_EQ(owner.calls, 2);
    world.Destroy(owner.Owner());
    RunFrames(2);  // with ASan, a call on the freed owner would be reported here
    EXPECT_EQ(updates->Count(), 1u);
    EXPECT_THAT(TakeCalls(), ElementsAre("unowned", "unowned", "unowned", "unowned"));
}

// Functions that register many more while they run: the running one is never moved (ASan would
// see it), and every added one first runs in the next pass, newest first as always.
TEST_F(UpdateManagerTest, ManyAddedDuringAPassWaitForTheNextPass) {
    Add("old");
    updates->AddUpdate([this] {
        for (int i = 0; i < 100; ++i) Add("new" + std::to_string(i), [] { return true; });
        calls.push_back("adder");
        return true;
    });
    Pass();
    EXPECT_THAT(TakeCalls(), ElementsAre("adder", "old"));
    EXPECT_EQ(updates->Count(), 101u);
    Pass();
    Journal second = TakeCalls();
    ASSERT_EQ(second.size(), 101u);
    EXPECT_EQ(second.front(), "new99");
    EXPECT_EQ(second[99], "new0");
    EXPECT_EQ(second.back(), "old");
}

}  // namespace
}  // namespace core_test
