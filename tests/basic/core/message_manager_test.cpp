// The message bus: shape matching, subscription order and duplicates, the absent map, changes to
// a name's list during a dispatch, failures, subscriptions destroyed while subscribed, the trace,
// and dispatching through a topic.
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "basic/core/message_manager.h"
#include "core_fixture.h"
#include "engine/trace/trace.h"

namespace core_test {
namespace {

using QORVA::Basic::MessageManager;
using QORVA::Basic::MessageTopic;
using QORVA::Basic::MsgAct0;
using QORVA::Basic::MsgAct1;
using QORVA::Basic::MsgAct2;
using QORVA::Basic::MsgAct3;
using ::testing::ElementsAre;

// Gives each test the bus of a started root, so its map already exists. The pointer is borrowed
// from that root and must be fetched again when the root is replaced.
class MessageManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        bus = &StartedRoot().GetManager<MessageManager>();
    }
    // A subscription under `name` that journals `label` and runs `then` (when set) afterwards.
    template <class... Args>
    std::unique_ptr<QORVA::Basic::MsgBase> Sub(const std::string& name, const std::string& label,
                                               std::function<void()> then = nullptr) {
        // The label is journaled before `then` runs, so a callback that changes the bus,
        // dispatches again or throws has already left its mark. The arguments are ignored; only
        // the shape matters to tests that use this helper.
        auto callback = [this, label, then](Args...) {
            calls.push_back(label);
            if (then) then();
        };
        std::unique_ptr<QORVA::Basic::MsgBase> sub;
        // The number of types picks the class at compile time. Zero needs a branch of its own
        // because MsgAct0 is not a template.
        if constexpr (sizeof...(Args) == 0) sub = std::make_unique<MsgAct0>(name, callback);
        else if constexpr (sizeof...(Args) == 1) sub = std::make_unique<MsgAct1<Args...>>(name, callback);
        else if constexpr (sizeof...(Args) == 2) sub = std::make_unique<MsgAct2<Args...>>(name, callback);
        else sub = std::make_unique<MsgAct3<Args...>>(name, callback);
        // The bus receives a plain pointer and the caller keeps ownership. A test has to hold on
        // to the result, because destroying a subscription also takes it off the bus.
        bus->AddMsg(sub.get());
        return sub;
    }

    MessageManager* bus = nullptr;
};

// A subscription class derived from a shape counts as that shape.
class CounterMsg : public MsgAct2<int, int> {
public:
    using MsgAct2::MsgAct2;
};

TEST_F(MessageManagerTest, DispatchReachesOnlySubscriptionsOfItsExactShape) {
    auto s0 = Sub<>("X", "act0");
    auto sInt = Sub<int>("X", "act1<int>");
    auto sFloat = Sub<float>("X", "act1<float>");
    auto sIntInt = Sub<int, int>("X", "act2<int,int>");
    auto sFloatFloat = Sub<float, float>("X", "act2<float,float>");
    auto s3 = Sub<int, bool, std::string>("X", "act3");
    // Added after sIntInt and matched as the same shape, so a dispatch of 1 and 2 journals
    // "act2<int,int>" first and "derived 3" second.
    CounterMsg derived("X", [this](int a, int b) { calls.push_back("derived " + std::to_string(a + b)); });
    bus->AddMsg(&derived);
    auto other = Sub<int>("x", "lowercase name");
    // Sits in the list of "X" with the shape of sInt but without a callback. The int dispatch must
    // pass over it rather than call an empty function.
    auto empty = std::make_unique<MsgAct1<int>>("X", nullptr);
    bus->AddMsg(empty.get());

    struct Case {
        std::function<void()> dispatch;
        Journal reached;
    };
    // The last three rows reach nobody: "X" has no subscription taking a single bool, "Y" has no
    // subscribers, and an empty name never has any. The arguments 1 and 2 in the float row are
    // converted to the shape named in the call, not the other way round.
    const Case cases[] = {
        {[&] { bus->DispatchMsg0("X"); }, {"act0"}},
        {[&] { bus->DispatchMsg1<int>("X", 5); }, {"act1<int>"}},
        {[&] { bus->DispatchMsg1<float>("X", 5.0f); }, {"act1<float>"}},
        {[&] { bus->DispatchMsg2<int, int>("X", 1, 2); }, {"act2<int,int>", "derived 3"}},
        {[&] { bus->DispatchMsg2<float, float>("X", 1, 2); }, {"act2<float,float>"}},
        {[&] { bus->DispatchMsg3<int, bool, std::string>("X", 1, true, "s"); }, {"act3"}},
        {[&] { bus->DispatchMsg1<bool>("X", true); }, {}},
        {[&] { bus->DispatchMsg1<int>("Y", 5); }, {}},
        {[&] { bus->DispatchMsg1<int>("", 5); }, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].dispatch();
        EXPECT_EQ(TakeCalls(), cases[i].reached) << "case " << i;
    }
}

TEST_F(MessageManagerTest, ArgumentsArriveInOrder) {
    std::string seen;
    MsgAct3<int, float, std::string> sub("Args", [&](int a, float b, std::string c) {
        // to_string gives "2.500000" for 2.5, and the first three characters keep "2.5". Three
        // different types and values make a swapped or lost argument show.
        seen = std::to_string(a) + "/" + std::to_string(b).substr(0, 3) + "/" + c;
    });
    bus->AddMsg(&sub);
    bus->DispatchMsg3<int, float, std::string>("Args", 7, 2.5f, "line");
    EXPECT_EQ(seen, "7/2.5/line");
}

TEST_F(MessageManagerTest, SubscriptionsRunInOrderAndDuplicatesRunTwice) {
    auto a = Sub<int>("X", "a");
    auto b = Sub<int>("X", "b");
    // The list is now a, b, a. Removing a once takes the copy in front and leaves b, a, so the
    // order of the survivors tells which copy went.
    bus->AddMsg(a.get());
    bus->DispatchMsg1<int>("X", 1);
    EXPECT_THAT(TakeCalls(), ElementsAre("a", "b", "a"));
    bus->RemoveMsg(a.get());
    bus->DispatchMsg1<int>("X", 1);
    EXPECT_THAT(TakeCalls(), ElementsAre("b", "a")) << "one RemoveMsg takes the first copy only";
    bus->RemoveMsg(a.get());
    bus->RemoveMsg(b.get());
    EXPECT_EQ(bus->CountOf("X"), 0u);
}

TEST_F(MessageManagerTest, RejectedSubscriptionsAreNoOps) {
    // An empty name is refused when subscribing, so neither the count nor the later dispatch of ""
    // finds this one.
    auto unnamed = std::make_unique<MsgAct0>("", [this] { calls.push_back("unnamed"); });
    bus->AddMsg(unnamed.get());
    bus->AddMsg(nullptr);
    bus->RemoveMsg(nullptr);
    EXPECT_EQ(bus->CountOf(""), 0u);
    // Has the name and shape of `member` but is never added. Removal goes by the subscription
    // object itself, so passing this one must leave `member` in place.
    auto stranger = std::make_unique<MsgAct0>("X", [this] { calls.push_back("stranger"); });
    auto member = Sub<>("X", "member");
    bus->RemoveMsg(stranger.get());
    // No list was ever made for this name; removing from it must be harmless too.
    auto other = std::make_unique<MsgAct0>("Never", nullptr);
    bus->RemoveMsg(other.get());
    bus->DispatchMsg0("X");
    bus->DispatchMsg0("");
    EXPECT_THAT(TakeCalls(), ElementsAre("member"));
}

TEST_F(MessageManagerTest, NothingWorksWhileTheMapIsAbsent) {
    auto before = Sub<>("X", "before");
    // Until Init runs again there is no map: adding, dispatching and removing do nothing, and the
    // count is 0. `during` is not kept for later, so it stays silent after Init just as `before`
    // does.
    QORVA::Basic::detail::ManagerAccess::Clear(*bus);
    auto during = Sub<>("X", "during");
    bus->DispatchMsg0("X");
    bus->RemoveMsg(before.get());
    EXPECT_EQ(bus->CountOf("X"), 0u);
    QORVA::Basic::detail::ManagerAccess::Init(*bus);
    bus->DispatchMsg0("X");
    EXPECT_THAT(TakeCalls(), ElementsAre()) << "subscriptions made before ClearData are gone";
    auto after = Sub<>("X", "after");
    bus->DispatchMsg0("X");
    EXPECT_THAT(TakeCalls(), ElementsAre("after"));
}

TEST_F(MessageManagerTest, SubscriptionAddedDuringADispatchIsCalledInIt) {
    std::unique_ptr<QORVA::Basic::MsgBase> late;
    // The dispatch walks the live list, unlike ManagerEvent::Run with its snapshot, so an entry
    // appended by a callback is still reached. `late` is declared outside the closure because it
    // has to stay alive until the walk gets to it.
    auto first = Sub<int>("X", "first", [&] {
        if (!late) late = Sub<int>("X", "late");
    });
    bus->DispatchMsg1<int>("X", 0);
    EXPECT_THAT(TakeCalls(), ElementsAre("first", "late"));
}

// Subscriptions a, b, c under "X" in that order; the one named `remover` removes `target` in
// the first dispatch.
TEST_F(MessageManagerTest, RemovalDuringADispatchNeverSkipsOrRepeatsALiveSubscription) {
    struct Case {
        std::string remover;
        std::string target;
        Journal first;
        Journal second;
    };
    // The rows cover the entry being called, one still ahead, one already passed and the direct
    // neighbour. When c removes a, the remaining entries are b and c, yet c must not run a second
    // time; when a removes b, c must not be skipped along with it.
    const Case cases[] = {
        {"b", "b", {"a", "b", "c"}, {"a", "c"}},
        {"a", "c", {"a", "b"}, {"a", "b"}},
        {"c", "a", {"a", "b", "c"}, {"b", "c"}},
        {"a", "b", {"a", "c"}, {"a", "c"}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::unique_ptr<QORVA::Basic::MsgBase>> subs;
        // Lets the removal happen once per case. The label is compared first, so calls to the
        // other subscriptions do not use the flag up.
        bool armed = true;
        for (std::string label : {"a", "b", "c"})
            subs[label] = Sub<>("X", label, [&, label] {
                if (label == c.remover && std::exchange(armed, false)) bus->RemoveMsg(subs[c.target].get());
            });
        bus->DispatchMsg0("X");
        EXPECT_EQ(TakeCalls(), c.first) << c.remover << " removes " << c.target;
        // Checked between the two dispatches: once the first has ended, the removed entry no
        // longer counts.
        EXPECT_EQ(bus->CountOf("X"), 2u);
        bus->DispatchMsg0("X");
        EXPECT_EQ(TakeCalls(), c.second) << c.remover << " removes " << c.target;
        // Empties the list so that the next case starts with only its own three. For the target
        // this is a second removal, which does nothing.
        for (auto& [label, sub] : subs) bus->RemoveMsg(sub.get());
        ASSERT_EQ(bus->CountOf("X"), 0u);
    }
}

TEST_F(MessageManagerTest, RemovalInsideANestedDispatchIsSafe) {
    std::unique_ptr<QORVA::Basic::MsgBase> b;
    // b is still null when this closure is made. It is captured by reference and read only when
    // "Inner" is dispatched, by which time it has been subscribed.
    auto inner = Sub<>("Inner", "inner", [&] { bus->RemoveMsg(b.get()); });
    auto a = Sub<>("Outer", "a", [&] { bus->DispatchMsg0("Inner"); });
    b = Sub<>("Outer", "b");
    auto c = Sub<>("Outer", "c");
    // The outer dispatch stands at a while the inner one runs and ends. The removal made in
    // between must hold for the outer walk: b is passed over and c still gets its call.
    bus->DispatchMsg0("Outer");
    EXPECT_THAT(TakeCalls(), ElementsAre("a", "inner", "c"));
    EXPECT_EQ(bus->CountOf("Outer"), 2u);
}

TEST_F(MessageManagerTest, CallbackExceptionEndsTheDispatchAndReachesThePublisher) {
    auto a = Sub<>("X", "a", [] { throw std::runtime_error("subscriber failed"); });
    auto b = Sub<>("X", "b");
    // The bus does not swallow the exception: it reaches the code that dispatched, and b, next in
    // line, is not called.
    EXPECT_THROW(bus->DispatchMsg0("X"), std::runtime_error);
    EXPECT_THAT(TakeCalls(), ElementsAre("a"));
    // The bus is back to normal: a removal now really removes.
    bus->RemoveMsg(a.get());
    bus->DispatchMsg0("X");
    EXPECT_THAT(TakeCalls(), ElementsAre("b"));
}

TEST_F(MessageManagerTest, DestroyedSubscriptionLeavesTheBus) {
    auto a = Sub<>("X", "a");
    auto b = Sub<>("X", "b");
    // b is now in the list twice. Its destruction must take out both copies, since one left behind
    // would be a pointer to freed memory; the count of 1 is a alone.
    bus->AddMsg(b.get());
    b.reset();
    EXPECT_EQ(bus->CountOf("X"), 1u);
    bus->DispatchMsg0("X");
    EXPECT_THAT(TakeCalls(), ElementsAre("a"));
}

TEST_F(MessageManagerTest, SubscriptionDestroyedDuringADispatchIsNotCalled) {
    std::unique_ptr<QORVA::Basic::MsgBase> b;
    // Destroys the next subscription while the walk stands just before it. The walk must not read
    // the freed object and must still go on to c.
    auto a = Sub<>("X", "a", [&] { b.reset(); });
    b = Sub<>("X", "b");
    auto c = Sub<>("X", "c");
    bus->DispatchMsg0("X");
    EXPECT_THAT(TakeCalls(), ElementsAre("a", "c"));
    EXPECT_EQ(bus->CountOf("X"), 2u);
}

TEST_F(MessageManagerTest, ClearingTheBusDuringADispatchEndsItSafely) {
    // Takes the whole map away while one of its lists is being walked. b is still alive, but it is
    // no longer subscribed, so the dispatch ends after a.
    auto a = Sub<>("X", "a", [&] { QORVA::Basic::detail::ManagerAccess::Clear(*bus); });
    auto b = Sub<>("X", "b");
    bus->DispatchMsg0("X");
    EXPECT_THAT(TakeCalls(), ElementsAre("a"));
    QORVA::Basic::detail::ManagerAccess::Init(*bus);
    a.reset();  // a subscription the cleared bus forgot: destroying it touches nothing
    bus->DispatchMsg0("X");
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

TEST_F(MessageManagerTest, SubscriptionOfADestroyedOwnerDoesNothing) {
    auto& owner = world.CreateObject("Hud").AddComponent<Holder>();
    engine::Ref<Holder> ref(&owner);
    // The closure holds a Ref by value rather than a pointer. The Ref tests false once the
    // component is destroyed, so the subscription can outlive its owner and turn into a no-op.
    MsgAct2<int, int> sub("LevelCorrectCount", [ref](int, int) {
        if (ref) ++ref->calls;
    });
    bus->AddMsg(&sub);
    bus->DispatchMsg2<int, int>("LevelCorrectCount", 1, 3);
    EXPECT_EQ(owner.calls, 1);
    world.Destroy(owner.Owner());
    RunFrames();
    bus->DispatchMsg2<int, int>("LevelCorrectCount", 2, 3);  // ASan reports a touch of the freed owner
    bus->RemoveMsg(&sub);
}

TEST_F(MessageManagerTest, EveryDispatchIsTraced) {
    std::string path = ::testing::TempDir() + "core_msg_trace.jsonl";
    ASSERT_TRUE(engine::Trace::Open(path));
    auto sub = Sub<bool>("PauseInGame", "pause");
    bus->DispatchMsg1<bool>("PauseInGame", true);
    // Nobody listens to this name, nor to the two dispatched after it, yet each still gets its
    // line: four dispatches, four lines.
    bus->DispatchMsg2<float, float>("LevelTimePast", 1.5f, 60.0f);  // no subscribers
    bus->DispatchMsg1<std::string>("DialogShow", "你好");
    bus->DispatchMsg0("Nothing");
    // Closed before the file is read, so that all the events are in it.
    engine::Trace::Close();
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    // parse throws on malformed text, so this also checks that each line is a complete JSON
    // document by itself.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["ev"], "msg");
    EXPECT_EQ(lines[0]["name"], "PauseInGame");
    EXPECT_EQ(lines[0]["args"], nlohmann::json::array({true}));
    // Both values have an exact float form, so comparing them with doubles needs no tolerance.
    EXPECT_EQ(lines[1]["args"], nlohmann::json::array({1.5, 60.0}));
    EXPECT_EQ(lines[2]["args"], nlohmann::json::array({"你好"}));
    EXPECT_EQ(lines[3]["args"], nlohmann::json::array());
    EXPECT_TRUE(lines[0].contains("f") && lines[0].contains("t"));
}

// A topic reaches what a dispatch by name reaches, whenever it first finds its list: before the
// name has subscribers, across a cleared and restarted bus, and on a bus that replaced its own.
TEST_F(MessageManagerTest, ATopicReachesWhatTheNameReaches) {
    MessageTopic early("X");  // first used while nobody listens to "X"
    // A topic stands for a name only; the dispatch supplies the shape. The bool dispatched through
    // this one therefore reaches neither the int nor the float subscription.
    MessageTopic wrongShape("X");
    // Uses the topic while "X" has no list. Finding nothing now must not be remembered as a
    // lasting answer, or a would be missed below.
    bus->DispatchMsg1<int>(early, 0);
    auto a = Sub<int>("X", "a");
    auto other = Sub<float>("X", "float");
    bus->DispatchMsg1<int>(early, 1);
    bus->DispatchMsg1<bool>(wrongShape, true);
    EXPECT_THAT(TakeCalls(), ElementsAre("a")) << "a subscription made after the topic's first use";

    QORVA::Basic::detail::ManagerAccess::Clear(*bus);
    // The topic has already reached a list that Clear has since taken away. It must notice this
    // and not walk the old one, although a itself is still alive.
    bus->DispatchMsg1<int>(early, 2);
    EXPECT_THAT(TakeCalls(), ElementsAre()) << "nothing is dispatched while the map is absent";
    QORVA::Basic::detail::ManagerAccess::Init(*bus);
    auto b = Sub<int>("X", "b");
    bus->DispatchMsg1<int>(early, 3);
    EXPECT_THAT(TakeCalls(), ElementsAre("b")) << "only what was subscribed since InitData";

    MessageTopic empty("");
    bus->DispatchMsg1<int>(empty, 4);
    EXPECT_THAT(TakeCalls(), ElementsAre());

    // A new root with a new bus: the topic finds the name's list there.
    a.reset();
    b.reset();
    other.reset();
    NewWorld();
    // The old pointer belonged to the replaced root, so the bus is fetched again before anything
    // uses it.
    bus = &StartedRoot().GetManager<MessageManager>();
    auto c = Sub<int>("X", "c");
    // The same topic object now has to find the list in a different bus. One call through it and
    // one by name give "c" twice.
    bus->DispatchMsg1<int>(early, 5);
    bus->DispatchMsg1<int>("X", 6);
    EXPECT_THAT(TakeCalls(), ElementsAre("c", "c"));
}

// The re-entrancy rules hold for topics as for names: each case changes the list from inside
// the first dispatch of "X" (through a topic), then "X" is dispatched again.
TEST_F(MessageManagerTest, ChangesDuringATopicDispatchFollowTheRules) {
    struct Case {
        std::string what;
        std::function<void()> change;
        Journal first;
        Journal second;
    };
    std::unique_ptr<QORVA::Basic::MsgBase> added, a, b;
    MessageTopic topic("X");
    // Drops every subscription and leaves an empty map, which serves both as a change under test
    // and as the clean start of each case.
    auto restart = [&] {
        QORVA::Basic::detail::ManagerAccess::Clear(*bus);
        QORVA::Basic::detail::ManagerAccess::Init(*bus);
    };
    // After a restart inside the dispatch, the new "added" belongs to the new map: the running
    // dispatch ends after "a", and only the second one reaches it. Without a restart, an added
    // subscription is reached at once.
    const std::vector<Case> cases = {
        {"subscribe", [&] { added = Sub<>("X", "added"); }, {"a", "b", "added"}, {"a", "b", "added"}},
        {"unsubscribe the next", [&] { bus->RemoveMsg(b.get()); }, {"a"}, {"a"}},
        {"destroy the next", [&] { b.reset(); }, {"a"}, {"a"}},
        {"clear, restart and subscribe",
         [&] {
             restart();
             added = Sub<>("X", "added");
         },
         {"a"},
         {"added"}},
        {"clear and dispatch it again inside",
         [&] {
             QORVA::Basic::detail::ManagerAccess::Clear(*bus);
             bus->DispatchMsg0(topic);
             QORVA::Basic::detail::ManagerAccess::Init(*bus);
         },
         {"a"},
         {}},
        {"dispatch it again inside",
         [&, nested = false]() mutable {
             if (std::exchange(nested, true)) return;
             // A second topic of the same name walks the list while the first stands at a. The
             // inner walk journals a and b, then the outer one resumes with b, which gives a, a,
             // b, b.
             MessageTopic inner("X");
             bus->DispatchMsg0(inner);
         },
         {"a", "a", "b", "b"},
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        added.reset();
        // Must come before the new a and b are subscribed. Those of the previous case are still
        // alive until they are replaced below, and the restart makes the bus forget them.
        restart();
        bool changed = false;
        a = Sub<>("X", "a", [&] {
            // The flag is set before the change runs, so when a is called again by a nested
            // dispatch, or by the second one below, it only journals.
            if (!std::exchange(changed, true)) c.change();
        });
        b = Sub<>("X", "b");
        bus->DispatchMsg0(topic);
        EXPECT_EQ(TakeCalls(), c.first);
        bus->DispatchMsg0(topic);
        EXPECT_EQ(TakeCalls(), c.second);
    }
}

// Whether a subscription has a callback is asked at every dispatch, not when it subscribes.
TEST_F(MessageManagerTest, ACallbackSetOrDroppedAfterSubscribingCountsFromTheNextDispatch) {
    // A subscription without a callback is accepted and keeps its place in the list; dispatches
    // pass over it until it has one.
    MsgAct2<int, int> sub("X", nullptr);
    bus->AddMsg(&sub);
    MessageTopic topic("X");
    struct Case {
        std::string what;
        std::function<void()> dispatch;
    };
    const Case cases[] = {
        {"by name", [&] { bus->DispatchMsg2<int, int>("X", 1, 2); }},
        {"through a topic", [&] { bus->DispatchMsg2<int, int>(topic, 1, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case goes from no callback to a callback and back without subscribing again, so
        // both ways of dispatching must look at the current value each time.
        sub.onCallback = nullptr;
        c.dispatch();
        EXPECT_THAT(TakeCalls(), ElementsAre());
        sub.onCallback = [this](int a, int b) { calls.push_back(std::to_string(a) + "," + std::to_string(b)); };
        c.dispatch();
        EXPECT_THAT(TakeCalls(), ElementsAre("1,2"));
        sub.onCallback = nullptr;
        c.dispatch();
        EXPECT_THAT(TakeCalls(), ElementsAre());
    }
    bus->RemoveMsg(&sub);
}

TEST_F(MessageManagerTest, ATopicDispatchIsTracedUnderItsName) {
    std::string path = ::testing::TempDir() + "core_topic_trace.jsonl";
    ASSERT_TRUE(engine::Trace::Open(path));
    MessageTopic topic("LevelTimePast");
    bus->DispatchMsg2<float, float>(topic, 1.5f, 60.0f);
    engine::Trace::Close();
    // The trace is global state: left open, it would go on recording the dispatches of later
    // tests.
    EXPECT_FALSE(engine::Trace::Enabled());
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    nlohmann::json event = nlohmann::json::parse(line);
    EXPECT_EQ(event["ev"], "msg");
    EXPECT_EQ(event["name"], "LevelTimePast");
    EXPECT_EQ(event["args"], nlohmann::json::array({1.5, 60.0}));
}

}  // namespace
}  // namespace core_test
