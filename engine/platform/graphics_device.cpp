/*
 * Probes a list of device paths and reports whether at least one exists, answering yes when there
 * is nothing to probe.
 */
#include "engine/platform/graphics_device.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::vector<std::string> GraphicsDevice::Nodes() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    return {"/dev/dri", "/dev/nvidiactl", "/dev/dxg"};
#else
    return {};
#endif
}

bool GraphicsDevice::MayExist(const std::vector<std::string>& nodes) {
    if (nodes.empty()) return true;
    for (const std::string& node : nodes) {
        std::error_code ec;
        // Passing an error code makes a check that fails count as absent instead of throwing.
        if (std::filesystem::exists(node, ec)) return true;
    }
    return false;
}

}  // namespace engine
