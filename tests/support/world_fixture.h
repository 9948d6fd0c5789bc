// WorldTest: the fixture the engine tests share. A world stepped by hand with a fixed-step
// clock, and what the log said during the test.
//
// - SetUp starts the frame clock afresh and switches the log on, without echo on stderr.
// - `logs` holds every line logged during the test and `logged` their texts; `infos` the texts
//   of the info lines among them, `problems` those of the warnings and errors.
// - The world is destroyed in TearDown, before the members of a derived fixture: hooks that run
//   while it goes (OnDisable, OnDestroy) may still write into them.
// - NewWorld destroys the world and makes a fresh one in its place; `world` names the new one.
//   A fixture whose world must come after its own set-up (resource roots, modules) calls it there.
// A derived fixture that overrides SetUp calls it first; one that overrides TearDown calls it
// last, or first where the world must end before the fixture's own clean-up (resource roots).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace test {

class WorldTest : public ::testing::Test {
protected:
    explicit WorldTest(double step = 0.1) : clock(step) {}

    void SetUp() override {
        engine::Time::Reset();
        engine::Log::SetEnabled(true);
        engine::Log::SetEchoToStderr(false);
        logSubscription_ = engine::Log::Subscribe([this](const engine::LogMessage& m) {
            logs.push_back(m);
            logged.push_back(m.text);
            (m.level == engine::LogLevel::Info ? infos : problems).push_back(m.text);
        });
    }
    void TearDown() override {
        world_.reset();
        logSubscription_.Reset();
    }

    void NewWorld() {
        world_.reset();
        world_.emplace();
    }

    void RunFrames(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(clock);
    }

    std::vector<engine::LogMessage> logs;
    std::vector<std::string> logged;
    std::vector<std::string> infos;
    std::vector<std::string> problems;
    engine::FixedStepClock clock;

private:
    std::optional<engine::World> world_{std::in_place};

protected:
    engine::World& world = *world_;

private:
    engine::LogSubscription logSubscription_;
};

}  // namespace test
