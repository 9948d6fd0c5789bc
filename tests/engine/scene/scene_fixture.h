// Shared by the scene tests: a world stepped by hand, a component that writes every hook it
// receives into one journal, and the error lines the log printed.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace scene_test {

using Journal = std::vector<std::string>;

// Writes "<label>.<Hook>" for every hook; `onHook` (when set) runs inside the hook after the entry.
class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::function<void(const std::string& hook)> onHook;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& hook) {
        journal_.push_back(label_ + "." + hook);
        if (onHook) onHook(hook);
    }
    Journal& journal_;
    std::string label_;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Log::SetEnabled(true);
        engine::Log::SetEchoToStderr(false);
        logSubscription_ = engine::Log::Subscribe([this](const engine::LogMessage& m) {
            if (m.level != engine::LogLevel::Info) errors.push_back(m.text);
        });
    }
    void TearDown() override { logSubscription_.Reset(); }

    void RunFrames(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(clock);
    }
    Recorder& AddRecorder(engine::SceneObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(journal, label);
    }
    // The journal since the last call.
    Journal Take() { return std::exchange(journal, {}); }

    // The journal outlives the world: destroying the world still runs hooks that write to it.
    Journal journal;
    std::vector<std::string> errors;
    engine::FixedStepClock clock{0.1};
    engine::World world;

private:
    engine::LogSubscription logSubscription_;
};

}  // namespace scene_test
