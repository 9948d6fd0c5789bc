// Whether a GPU may exist, from the device nodes a GPU driver would draw through: any one
// present (a file or a folder) says maybe, none present says no, and a system with no nodes to
// look at always says maybe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/graphics_device.h"

namespace {

namespace fs = std::filesystem;

TEST(GraphicsDevice, MayExistWhereAnyOfItsNodesExists) {
    const fs::path dir = fs::temp_directory_path() / ("cc-gpu-nodes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "dri");
    std::ofstream(dir / "nvidiactl") << "";
    const std::string missing = (dir / "missing").string(), folder = (dir / "dri").string(),
                      file = (dir / "nvidiactl").string();
    EXPECT_FALSE(engine::GraphicsDevice::MayExist({missing}));
    EXPECT_FALSE(engine::GraphicsDevice::MayExist({missing, missing + "2"}));
    EXPECT_TRUE(engine::GraphicsDevice::MayExist({missing, folder}));
    EXPECT_TRUE(engine::GraphicsDevice::MayExist({file, missing}));
    EXPECT_TRUE(engine::GraphicsDevice::MayExist({})) << "nothing to go by: a GPU may exist";
    fs::remove_all(dir);
}

}  // namespace
