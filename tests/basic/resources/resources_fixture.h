// Shared by the resource tests: the shared world fixture (a world stepped by hand at 60 frames a
// second, the engine log collected), a scratch resource root in front of the built-in one, and
// small described components for templates.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "basic/module.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/template.h"
#include "engine/log/log.h"
#include "engine/reflect/module.h"
#include "tests/support/world_fixture.h"

namespace resources_test {

// Its one described field, note, gives a template something to set by name, which Other, described
// without fields, does not have.
class Tagged : public engine::Component {
public:
    std::string note;
    static void Describe(engine::ClassBuilder<Tagged>& c) {
        c.Base<engine::Component>();
        c.ComponentFactory();
        c.Field("note", &Tagged::note);
    }
};

class Other : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<Other>& c) {
        c.Base<engine::Component>();
        c.ComponentFactory();
    }
};

// A derived fixture has to call this SetUp before its own steps, because root is empty until then,
// and this TearDown after them, because it deletes root.
class ResourcesTest : public test::WorldTest {
protected:
    ResourcesTest() : WorldTest(1.0 / 60.0) {}
    void SetUp() override {
        WorldTest::SetUp();
        QORVA::Basic::RegisterModule();
        engine::Module& m = engine::Module::Define("test-resources");
        m.Add<Tagged>("test.Tagged");
        m.Add<Other>("test.Other");
        engine::Template::UseModule("test-resources");
        // The counter lives as long as the process and the process id is part of the name, so
        // neither two tests of one run nor two runs side by side share a folder: process 4321 gets
        // cc-resources-4321-0, then cc-resources-4321-1.
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("cc-resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root);
        engine::ResourceStore::Instance().SetRoots({root / "Resources"});  // the shipped content stays out
    }
    // The store drops its roots before the folder they point into is deleted. Echo is switched on
    // again here so that the setting does not carry over into the next test.
    void TearDown() override {
        engine::Log::SetEchoToStderr(true);
        engine::ResourceStore::Instance().ResetRoots();
        std::filesystem::remove_all(root);
        WorldTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file on return. An existing file is replaced, and binary mode keeps the bytes as given.
    void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteResource(const std::string& rel, const std::string& text) { Write(root / "Resources" / rel, text); }
    std::vector<std::string> Texts(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (auto& l : logs)
            if (l.level == level) out.push_back(l.text);
        return out;
    }

    std::filesystem::path root;
};

}  // namespace resources_test
