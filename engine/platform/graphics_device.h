// GraphicsDevice: whether the machine shows a device that a GPU driver could draw through.
//
// On Linux every GPU driver reaches its card through a device node: the DRM nodes under
// /dev/dri (every Mesa driver, and the virtual GPUs of a VM), NVIDIA's /dev/nvidiactl, and
// /dev/dxg for a Windows host's GPU under WSL. Where none of them exists, OpenGL can only draw
// with a software rasteriser, and the window's renderer is chosen without loading OpenGL at
// all. Elsewhere (a phone, other systems) the answer is "maybe": the renderer has to be asked.
// Any thread; nothing is kept.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct GraphicsDevice {
    // The nodes looked for on this system; empty where a GPU is not found through files.
    static std::vector<std::string> Nodes();
    // False only when `nodes` names paths and none of them exists.
    static bool MayExist(const std::vector<std::string>& nodes = Nodes());
};

}  // namespace engine
