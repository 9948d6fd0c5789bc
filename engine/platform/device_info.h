// DeviceInfo: what the debug console shows about the machine, read from the platform layer
// (engine/platform/device.h) and the renderer. Read once (Read) and kept by the caller; a value the system does not
// tell is "unknown" (texts) or 0 (numbers, memory sizes).
#pragma once

#include <string>

struct SDL_Renderer;

namespace engine {

// The renderer and vendor strings of the current OpenGL context ("" each without one).
struct GlStrings {
    std::string renderer;  // "llvmpipe (LLVM 15.0.6, 256 bits)", "NVIDIA GeForce ..."
    std::string vendor;

    static GlStrings Current();
};

struct DeviceInfo {
    std::string operatingSystem;
    int systemMemoryMB = 0;
    std::string processorType;
    int processorCount = 0;
    std::string graphicsDeviceName;
    std::string graphicsDeviceType;  // the drawing interface: "software", "opengl", ...
    int graphicsMemoryMB = 0;
    int graphicsDeviceID = 0;
    std::string graphicsDeviceVendor;
    int graphicsDeviceVendorID = 0;
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType;
    std::string deviceUniqueIdentifier;

    // `renderer` may be null (no video output): the graphics values are then unknown.
    static DeviceInfo Read(SDL_Renderer* renderer);
    // The refresh rate of the first display in Hz, read each call; 0 without video or when untold.
    static int DisplayRefreshRate();
};

}  // namespace engine
