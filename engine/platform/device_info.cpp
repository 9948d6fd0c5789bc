/*
 * Turns the platform's DeviceFacts and the renderer's details into the DeviceInfo that is shown.
 * DeviceInfo::Read passes texts through OrUnknown and copies numbers as they are, so 0 keeps its
 * meaning, while ReadGraphics fills the graphics texts from SDL and from GlStrings.
 */
#include "engine/platform/device_info.h"

#include <SDL.h>

#include "engine/platform/device.h"

namespace engine {
namespace {

constexpr const char* kUnknown = "unknown";

std::string OrUnknown(std::string s) { return s.empty() ? std::string(kUnknown) : s; }

void ReadGraphics(SDL_Renderer* renderer, DeviceInfo& info) {
    // Set first, so the steps below overwrite only what they learn.
    info.graphicsDeviceName = info.graphicsDeviceType = info.graphicsDeviceVendor = kUnknown;
    SDL_RendererInfo r{};
    // Must come before the "software" test below, which reads this value.
    if (renderer && SDL_GetRendererInfo(renderer, &r) == 0 && r.name) info.graphicsDeviceType = r.name;
    // An OpenGL renderer names its device and vendor; the software one draws on the processor.
    if (SDL_GL_GetCurrentContext()) {
        // Describes the context current on the calling thread, whichever renderer was passed in.
        GlStrings gl = GlStrings::Current();
        if (!gl.renderer.empty()) info.graphicsDeviceName = gl.renderer;
        if (!gl.vendor.empty()) info.graphicsDeviceVendor = gl.vendor;
    } else if (info.graphicsDeviceType == "software") {
        info.graphicsDeviceName = "SDL software renderer";
    }
}

}  // namespace

GlStrings GlStrings::Current() {
    GlStrings out;
    using GetString = const unsigned char* (*)(unsigned int);
    if (!SDL_GL_GetCurrentContext()) return out;
    // Looked up at run time, so this code needs no direct link to an OpenGL library.
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
        constexpr unsigned kVendor = 0x1F00, kRenderer = 0x1F01;  // GL_VENDOR, GL_RENDERER
        // glGetString returns null on an error, and a std::string must not be assigned from null.
        if (const unsigned char* s = get(kRenderer)) out.renderer = reinterpret_cast<const char*>(s);
        if (const unsigned char* s = get(kVendor)) out.vendor = reinterpret_cast<const char*>(s);
    }
    return out;
}

DeviceInfo DeviceInfo::Read(SDL_Renderer* renderer) {
    engine::DeviceFacts facts = engine::DeviceFacts::Read();
    DeviceInfo info;
    info.operatingSystem = OrUnknown(facts.operatingSystem);
    info.systemMemoryMB = facts.systemMemoryMB;
    info.processorType = OrUnknown(facts.processorType);
    info.processorCount = facts.processorCount;
    ReadGraphics(renderer, info);
    info.deviceModel = OrUnknown(facts.deviceModel);
    info.deviceName = OrUnknown(facts.deviceName);
    info.deviceType = OrUnknown(facts.deviceType);
    info.deviceUniqueIdentifier = OrUnknown(facts.uniqueIdentifier);
    return info;
}

int DeviceInfo::DisplayRefreshRate() {
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0) return mode.refresh_rate;
    return 0;
}

}  // namespace engine
