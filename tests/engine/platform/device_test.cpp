// Device facts for the debug console: read through SDL, an identifier that stays the same for an
// installation, and reading them never draws from the game's seeded random source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/platform/device.h"
#include "engine/random/random.h"

namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("cc-device-" + std::to_string(::getpid()));
        // The process id keeps parallel runs apart, but ids are reused: a leftover folder could
        // supply an old identifier where the tests expect a new one.
        fs::remove_all(data);
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // An unset variable and an empty one both leave oldXdg empty; this flag lets TearDown
        // choose between unsetting and restoring.
        hadXdg = xdg != nullptr;
        oldXdg = xdg ? xdg : "";
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    }
    void TearDown() override {
        if (hadXdg) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(data);
    }
    fs::path data;
    bool hadXdg = false;
    std::string oldXdg;
};

TEST_F(DeviceTest, TheIdentifierIsMadeOnceAndKeptInTheDataFolder) {
    engine::DeviceFacts first = engine::DeviceFacts::Read();
    // The form is lowercase hexadecimal in groups of 8, 4, 4, 4 and 12 digits.
    EXPECT_TRUE(std::regex_match(first.uniqueIdentifier,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << first.uniqueIdentifier;
    EXPECT_TRUE(fs::is_regular_file(data / "cabinet-catch" / "device-id"));
    EXPECT_EQ(engine::DeviceFacts::Read().uniqueIdentifier, first.uniqueIdentifier) << "the same installation";
    // The file alone carries the identity, so removing it is enough to make the next read create
    // another.
    fs::remove(data / "cabinet-catch" / "device-id");
    EXPECT_NE(engine::DeviceFacts::Read().uniqueIdentifier, first.uniqueIdentifier) << "a new installation";

    EXPECT_FALSE(first.operatingSystem.empty());
    EXPECT_GT(first.processorCount, 0);
    EXPECT_GT(first.systemMemoryMB, 0);
    EXPECT_EQ(first.deviceType, "Desktop");
}

TEST_F(DeviceTest, ReadingTheFactsLeavesTheGamesRandomSequenceAlone) {
    engine::Random::Seed(42);
    uint32_t expected = engine::Random::NextUInt32();
    // Seeding again rewinds the sequence to the draw just taken as the reference. Had Read() drawn
    // even once from it, the next draw would be the second number for seed 42 instead of the
    // first.
    engine::Random::Seed(42);
    engine::DeviceFacts::Read();  // makes a new identifier: the data folder is empty
    EXPECT_EQ(engine::Random::NextUInt32(), expected) << "a run must stay reproducible from its seed";
}

}  // namespace
