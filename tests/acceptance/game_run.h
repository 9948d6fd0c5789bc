// Runs the real program headless on a script and reads back its trace, for the acceptance tests.
//
// Every run is small (480x270), steps 30 frames a second and uses the dummy video and audio
// drivers; the resource roots a test names come first (--resources), the shipped ones behind.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace acceptance {

using Event = nlohmann::json;

struct GameRun {
    int status = -1;
    std::vector<Event> trace;
    std::filesystem::path dir;  // the run's own folder (script, trace, screenshots)

    // The events of one kind, in order.
    std::vector<Event> Of(const std::string& ev) const {
        std::vector<Event> out;
        for (const auto& e : trace)
            if (e.value("ev", "") == ev) out.push_back(e);
        return out;
    }
    // Bus messages of one name, in order.
    std::vector<Event> Messages(const std::string& name) const {
        std::vector<Event> out;
        for (const auto& e : Of("msg"))
            if (e.value("name", "") == name) out.push_back(e);
        return out;
    }
    // "enter 1", "SUCCESS 1", "exit 1", ...: what happened to the levels, in order.
    std::vector<std::string> LevelStory() const {
        std::vector<std::string> out;
        for (const auto& e : Of("level")) {
            std::string op = e.value("op", ""), state = e.value("state", "");
            if (op == "state" && (state == "ACTING" || state == "EXIT")) continue;  // told by enter and exit
            out.push_back((op == "state" ? state : op) + " " + std::to_string(e.value("number", 0)));
        }
        return out;
    }
    // The frame of the first event matching, or -1.
    long long FrameOf(const std::string& ev, const std::string& key, const std::string& value, int nth = 0) const {
        for (const auto& e : Of(ev))
            if (e.contains(key) && e[key] == value && nth-- == 0) return e.value("f", -1LL);
        return -1;
    }
};

inline std::filesystem::path Resources(const std::string& name) {
    return std::filesystem::path(CC_TEST_DATA_DIR) / "resources" / name;
}

// Runs cabinet-catch with the script and the extra arguments; a failed start fails the test.
// "{dir}" in the script stands for the run's folder.
inline GameRun RunGame(const std::string& name, std::string script, const std::vector<std::string>& args) {
    GameRun run;
    // In the build folder, not the shared temporary one: builds of other trees run the same
    // tests at the same time, and runs of the same name would overwrite each other's files.
    run.dir = std::filesystem::path(CC_BINARY_DIR) / "acceptance-runs" / name;
    std::filesystem::remove_all(run.dir);
    std::filesystem::create_directories(run.dir);
    for (size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, run.dir.string());
    std::ofstream(run.dir / "script.txt") << script;
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" CC_BINARY_DIR
                          "/bin/cabinet-catch' --headless"
                          " --size 480x270 --fps 30 --script '" +
                          (run.dir / "script.txt").string() + "' --trace '" + (run.dir / "trace.jsonl").string() + "'";
    for (const auto& a : args) command += " '" + a + "'";
    command += " >'" + (run.dir / "out.txt").string() + "' 2>&1";
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(run.dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(run.status, 0) << "cabinet-catch " << name << " failed; see " << (run.dir / "out.txt");
    EXPECT_FALSE(run.trace.empty()) << "no trace from " << name;
    return run;
}

}  // namespace acceptance
