// The registry's multicast callback: order, snapshot runs, removal of the last match, failures.
#include "basic/core/manager_event.h"
#include "core_fixture.h"

namespace core_test {
namespace {

using QORVA::Basic::ManagerBase;
using QORVA::Basic::ManagerEvent;
using ::testing::ElementsAre;

// The operations carry no state of their own: they journal through the probe.
void Update(ManagerBase& m) { m.IUpdate(); }
// Journals the same text whichever manager it gets, so an entry made by this operation can be told
// from one made by Update.
void Other(ManagerBase&) { ManagerJournal().push_back("other op"); }

class ManagerEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestModule();
        ManagerJournal().clear();
    }
    std::shared_ptr<ProbeMgr> Make(bool other = false) {
        auto* info = other ? engine::FindClass<OtherProbeMgr>() : engine::FindClass<ProbeMgr>();
        // release() hands the raw pointer to the shared_ptr, the sole owner from then on. The
        // static_cast is unchecked: a class looked up here must be ProbeMgr or derive from it.
        return std::shared_ptr<ProbeMgr>(static_cast<ProbeMgr*>(info->Create<ManagerBase>().release()));
    }
    ManagerEvent event;
};

TEST_F(ManagerEventTest, RunsInTheOrderAdded) {
    auto a = Make(), b = Make(true);
    // b goes in before a although a was made first, so creation order cannot pass for the order of
    // adding.
    event.Add(b, &Update);
    event.Add(a, &Update);
    event.Add(a, &Other);
    event.Run();
    EXPECT_THAT(ManagerJournal(), ElementsAre("Other.IUpdate", "Probe.IUpdate", "other op"));
}

TEST_F(ManagerEventTest, RunUsesTheListAsItStoodWhenItBegan) {
    auto a = Make(), b = Make(true);
    event.Add(a, &Update);
    event.Add(b, &Update);
    // The flag lives in the mutable closure: exchange yields true on the first call and false
    // afterwards, so the second Run leaves the list as the first one changed it.
    a->onUpdate = [&, once = true]() mutable {
        if (!std::exchange(once, false)) return;
        event.Remove(*b, &Update);
        event.Add(a, &Other);
    };
    event.Run();
    EXPECT_THAT(ManagerJournal(), ElementsAre("Probe.IUpdate", "Other.IUpdate"));
    ManagerJournal().clear();
    event.Run();
    EXPECT_THAT(ManagerJournal(), ElementsAre("Probe.IUpdate", "other op"));
}

TEST_F(ManagerEventTest, SnapshotKeepsAManagerAliveThatIsDroppedDuringTheRun) {
    auto a = Make(), b = Make(true);
    std::weak_ptr<ProbeMgr> weakB = b;
    event.Add(a, &Update);
    event.Add(b, &Update);
    // From here the event's entry is the only owner of b, and weakB watches it without prolonging
    // its life.
    b.reset();
    a->onUpdate = [&, once = true]() mutable {
        if (!std::exchange(once, false)) return;
        event.Clear();  // the last owner of b goes; the running snapshot still holds it
    };
    event.Run();
    EXPECT_THAT(ManagerJournal(), ElementsAre("Probe.IUpdate", "Other.IUpdate"));
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(event.Empty());
}

TEST_F(ManagerEventTest, RemoveTakesTheLastMatchingEntryOnly) {
    auto a = Make(), b = Make(true);
    event.Add(a, &Update);
    event.Add(b, &Update);
    event.Add(a, &Update);
    // The list a, b, a becomes a, b. Taking the first match instead would leave b, a and reverse
    // the journal.
    event.Remove(*a, &Update);
    event.Remove(*b, &Other);  // no such entry: nothing happens
    event.Run();
    EXPECT_THAT(ManagerJournal(), ElementsAre("Probe.IUpdate", "Other.IUpdate"));
}

TEST_F(ManagerEventTest, ExceptionEndsTheRunAndPropagates) {
    auto a = Make(), b = Make(true);
    event.Add(a, &Update);
    event.Add(b, &Update);
    a->onUpdate = [] { throw std::runtime_error("stop"); };
    EXPECT_THROW(event.Run(), std::runtime_error);
    // The probe journals before it calls onUpdate, so the failing call is still recorded; b is
    // never reached.
    EXPECT_THAT(ManagerJournal(), ElementsAre("Probe.IUpdate"));
}

}  // namespace
}  // namespace core_test
