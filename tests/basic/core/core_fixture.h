// Shared by the application-core tests: a world stepped by hand, the framework module, and a
// module "Test-Module" of probe managers that write what the registry does to them into one
// journal.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "basic/core/game_manager.h"
#include "basic/core/manager_internal.h"
#include "basic/module.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "tests/support/world_fixture.h"

namespace core_test {

using Journal = std::vector<std::string>;

// The probes' journal; managers are built by the registry without arguments, so it is global.
inline Journal& ManagerJournal() {
    static Journal journal;
    return journal;
}

// A game-side manager: journals Init/Update/Clear under its label and runs `onUpdate` (when set)
// inside its IUpdate.
class ProbeMgr : public QORVA::Basic::ManagerBase {
public:
    std::function<void()> onUpdate;
    bool initialised = false;

    void IUpdate() override {
        ManagerJournal().push_back(Label() + ".IUpdate");
        if (onUpdate) onUpdate();
    }

    static void Describe(engine::ClassBuilder<ProbeMgr>& c) {
        c.Base<QORVA::Basic::ManagerBase>();
        c.DefaultFactory<QORVA::Basic::ManagerBase>();
    }

protected:
    friend class engine::FactoryAccess;  // the default factory
    ProbeMgr() = default;
    virtual std::string Label() const { return "Probe"; }
    void InitData() override {
        initialised = true;
        ManagerJournal().push_back(Label() + ".InitData");
    }
    void ClearData() override {
        initialised = false;
        ManagerJournal().push_back(Label() + ".ClearData");
    }
};

// A second game manager, derived from the first: GetManager<ProbeMgr> finds either.
class OtherProbeMgr : public ProbeMgr {
public:
    static void Describe(engine::ClassBuilder<OtherProbeMgr>& c) {
        c.Base<ProbeMgr>();
        c.DefaultFactory<QORVA::Basic::ManagerBase>();
    }

protected:
    std::string Label() const override { return "Other"; }

private:
    friend class engine::FactoryAccess;  // the default factory
    OtherProbeMgr() = default;
};

// Described without a factory: the registry cannot make one.
class NoFactoryMgr : public QORVA::Basic::ManagerBase {
public:
    static void Describe(engine::ClassBuilder<NoFactoryMgr>& c) { c.Base<QORVA::Basic::ManagerBase>(); }

private:
    NoFactoryMgr() = default;
};

// Listed by no module at all.
class StrayMgr : public QORVA::Basic::ManagerBase {};

inline void RegisterTestModule() {
    QORVA::Basic::RegisterModule();
    engine::Module& m = engine::Module::Define("Test-Module");
    m.Add<ProbeMgr>("ProbeMgr");
    m.Add<OtherProbeMgr>("OtherProbeMgr");
    m.Add<NoFactoryMgr>("NoFactoryMgr");
}

// A component that owns closures handed to the managers (its Ref is what they hold).
class Holder : public engine::Component {
public:
    int calls = 0;
};

class CoreTest : public test::WorldTest {
protected:
    CoreTest() : WorldTest(0.25) {}  // a binary fraction: timer arithmetic stays exact

    void SetUp() override {
        WorldTest::SetUp();
        RegisterTestModule();
        ManagerJournal().clear();
        engine::Random::Seed(1);
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Time::Reset();
    }
    // The root after its first frame: the six framework managers exist and are initialised.
    QORVA::Basic::GameManager& StartedRoot() {
        auto& root = QORVA::Basic::GameManager::Instance();
        RunFrames();
        return root;
    }
    Journal TakeJournal() { return std::exchange(ManagerJournal(), {}); }
    // What the test's own callbacks wrote, since the last call.
    Journal TakeCalls() { return std::exchange(calls, {}); }

    Journal calls;
};

// The message of the framework exception `fn` throws; empty when it throws none.
template <class F>
std::string ErrorOf(F&& fn) {
    try {
        fn();
    } catch (const QORVA::Basic::FrameworkException& e) {
        return e.what();
    }
    return {};
}

}  // namespace core_test
