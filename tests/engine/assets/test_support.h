// Shared pieces of the resource store tests: a scratch resource root on disk and the described
// test components that templates name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resource_store.h"
#include "engine/assets/sprite.h"
#include "engine/assets/template.h"
#include "engine/log/log.h"
#include "engine/module.h"
#include "engine/reflect/module.h"
#include "engine/ui/button_action.h"
#include "tests/support/world_fixture.h"

namespace assets_test {

// Gives the resource store tests two components that templates can name and a fixture that runs
// each test on its own scratch folder. The Describe functions tie field and method names to
// members, RegisterTestModule puts both components into one module and points templates at it, and
// StoreTest does this in SetUp, before a test body loads anything. Probe reports its waking
// through the shared Events list, which SetUp empties so that a test reads only its own events.
enum class Mood { Calm, Angry };

struct Stats {
    int hp = 0;
    std::vector<float> weights;
    static void Describe(engine::ClassBuilder<Stats>& c) {
        c.Field("hp", &Stats::hp);
        c.Field("weights", &Stats::weights);
    }
};

}  // namespace assets_test

// A specialization of an engine template cannot be declared inside assets_test, so that namespace
// is closed above and opened again below.
template <>
struct engine::EnumDescription<assets_test::Mood> {
    static constexpr std::pair<assets_test::Mood, const char*> members[] = {{assets_test::Mood::Calm, "Calm"},
                                                                            {assets_test::Mood::Angry, "Angry"}};
};

namespace assets_test {

// A static inside an inline function is one list for the whole program, whichever source files
// include this header.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Probe : public engine::Component {
public:
    int count = 0;
    std::string label;
    Mood mood = Mood::Calm;
    Stats stats;
    std::vector<Stats> history;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> peer;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Template> spawn;
    std::vector<engine::ButtonAction> calls;  // persistent click actions, as buttons keep them

    // The prefix shows that the method ran and was not bypassed by setting the field: Hit("a")
    // leaves "hit:a" in label.
    void Hit(std::string text) { label = "hit:" + text; }

    static void Describe(engine::ClassBuilder<Probe>& c) {
        c.Base<engine::Component>();
        c.ComponentFactory();
        c.Field("count", &Probe::count);
        c.Field("label", &Probe::label);
        c.Field("mood", &Probe::mood);
        c.Field("stats", &Probe::stats);
        c.Field("history", &Probe::history);
        c.Field("other", &Probe::other);
        c.Field("peer", &Probe::peer);
        c.Field("sprite", &Probe::sprite);
        c.Field("spawn", &Probe::spawn);
        c.Field("calls", &Probe::calls);
        c.Method("Hit", &Probe::Hit);
    }

protected:
    // Records what it sees when it wakes: references must already be set.
    void Awake() override { Events().push_back(Name() + ".Awake peer=" + (peer ? peer->Name() : "none")); }
};

class Marker : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<Marker>& c) {
        c.Base<engine::Component>();
        c.ComponentFactory();
    }
};

// SetUp calls this before every test, so registering the same names again in one process has to
// work.
inline void RegisterTestModule() {
    engine::RegisterEngineModule();
    engine::Module& m = engine::Module::Define("test-assets");
    m.Add<Probe>("test.Probe");
    m.Add<Marker>("test.Marker");
    engine::Template::UseModule("test-assets");
}

// An output stream does not create folders, so they are made first. The stream is a temporary that
// closes at the end of its statement, so the file is complete on return.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The shared world fixture (60 frames a second) with a fresh resource root in front of the
// built-in one, removed afterwards.
class StoreTest : public test::WorldTest {
protected:
    StoreTest() : WorldTest(1.0 / 60.0) {}
    void SetUp() override {
        WorldTest::SetUp();
        RegisterTestModule();
        // The process id keeps test processes running side by side apart, and the counter keeps
        // the tests within one process apart: cc-assets-812-0, then cc-assets-812-1.
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("cc-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root);
        engine::ResourceStore::Instance().SetRoots({root});  // the shipped content stays out of the way
        Events().clear();
    }
    void TearDown() override {
        engine::Log::SetEchoToStderr(true);
        // The store lets go of the scratch root before the folder is deleted.
        engine::ResourceStore::Instance().ResetRoots();
        std::filesystem::remove_all(root);
        WorldTest::TearDown();
    }
    // The path must be relative: joining an absolute one would drop root and write elsewhere.
    void Write(const std::string& rel, const std::string& text) { WriteFile(root / rel, text); }

    std::filesystem::path root;
};

}  // namespace assets_test
