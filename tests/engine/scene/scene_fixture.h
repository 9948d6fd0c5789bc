// Shared by the scene tests: the shared world fixture, and a component that writes every hook it
// receives into one journal.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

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

class SceneTest : public test::WorldTest {
protected:
    Recorder& AddRecorder(engine::SceneObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(journal, label);
    }
    // The journal since the last call.
    Journal Take() { return std::exchange(journal, {}); }

    // The world goes in TearDown: destroying it still runs hooks that write to the journal.
    Journal journal;
};

}  // namespace scene_test
