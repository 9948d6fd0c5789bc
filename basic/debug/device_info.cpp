/*
 * Builds a DeviceInfo snapshot out of SDL queries, uname and small text files under /etc, /proc
 * and /sys. Read fills the fields in turn. The file helpers return an empty string when a file or
 * key is absent, and OrUnknown turns that into "unknown", so one absent source does not stop the
 * rest. ReadGraphics also looks at the OpenGL context current on the calling thread, so the device
 * and vendor names depend on where Read is called.
 */
#include "basic/debug/device_info.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace QORVA::Basic {
namespace {

constexpr const char* kUnknown = "unknown";

// Absent, unreadable and empty files all give "", so callers need a single test. Trailing blanks
// are trimmed because results are compared with empty and joined to other text.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// The value of "key=value" (quotes dropped) in a file of such lines, or "".
std::string KeyValue(const char* file, std::string_view key, char separator) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find(separator);
        if (at == std::string::npos) continue;
        std::string_view name(line.data(), at);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        // The name must match whole once its padding is gone: "model name\t: X" split at ':' gives
        // "model name". The first match wins, so a file that repeats the key for each processor
        // yields the first one's value.
        if (name != key) continue;
        std::string value = line.substr(at + 1);
        // When only blanks and quotes follow the separator, the search gives npos and the erase
        // empties the string.
        value.erase(0, value.find_first_not_of(" \t\""));
        while (!value.empty() && (value.back() == '"' || value.back() == ' ')) value.pop_back();
        return value;
    }
    return {};
}

std::string OrUnknown(std::string s) { return s.empty() ? std::string(kUnknown) : s; }

std::string OperatingSystem() {
    std::string out;
    utsname u{};
    if (uname(&u) == 0) out = std::string(u.sysname) + " " + u.release + " " + u.machine;
    std::string distribution = KeyValue("/etc/os-release", "PRETTY_NAME", '=');
    // The " / " goes in only when uname supplied a first half, so the distribution can also stand
    // alone.
    if (!distribution.empty()) out += (out.empty() ? "" : " / ") + distribution;
    return OrUnknown(out.empty() ? std::string(SDL_GetPlatform()) : out);
}

// A hexadecimal PCI identifier file ("0x10de") as a number; 0 when absent.
int HexFile(const char* file) {
    std::string text = FirstLine(file);
    // Base 16 accepts the "0x" prefix: "0x10de" becomes 4318. Text without hexadecimal digits also
    // gives 0.
    return text.empty() ? 0 : int(std::strtol(text.c_str(), nullptr, 16));
}

// An identifier stable for this machine that does not show the machine id itself: a 64-bit
// FNV-1a hash of it, salted with the program's own purpose.
std::string DeviceIdentifier() {
    std::string id = FirstLine("/etc/machine-id");
    if (id.empty()) return kUnknown;
    uint64_t h = 1469598103934665603ull;
    for (char c : "debug-console:" + id) {
        // The cast keeps a char above 127 from being sign-extended into the upper bits of h. The
        // prefix is hashed too, so changing it changes the identifier of every machine.
        h ^= uint8_t(c);
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

void ReadGraphics(SDL_Renderer* renderer, DeviceInfo& info) {
    // The defaults go in first because each later step may fail by itself and then leaves its
    // field alone.
    info.graphicsDeviceName = info.graphicsDeviceType = info.graphicsDeviceVendor = kUnknown;
    SDL_RendererInfo r{};
    if (renderer && SDL_GetRendererInfo(renderer, &r) == 0 && r.name) info.graphicsDeviceType = r.name;
    // An OpenGL renderer names its device and vendor; the software one draws on the processor.
    using GetString = const unsigned char* (*)(unsigned int);
    // glGetString answers only for a current context; its address is looked up at run time.
    if (SDL_GL_GetCurrentContext()) {
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            constexpr unsigned kVendor = 0x1F00, kRenderer = 0x1F01;  // GL_VENDOR, GL_RENDERER
            if (const unsigned char* s = get(kRenderer)) info.graphicsDeviceName = reinterpret_cast<const char*>(s);
            if (const unsigned char* s = get(kVendor)) info.graphicsDeviceVendor = reinterpret_cast<const char*>(s);
        }
    } else if (info.graphicsDeviceType == "software") {
        info.graphicsDeviceName = "SDL software renderer";
    }
    info.graphicsDeviceVendorID = HexFile("/sys/class/drm/card0/device/vendor");
    info.graphicsDeviceID = HexFile("/sys/class/drm/card0/device/device");
    std::string vram = FirstLine("/sys/class/drm/card0/device/mem_info_vram_total");  // bytes, where told
    // The division comes before the narrowing, as a byte count can exceed an int: 8589934592 bytes
    // become 8192.
    if (!vram.empty()) info.graphicsMemoryMB = int(std::strtoll(vram.c_str(), nullptr, 10) / (1024 * 1024));
}

}  // namespace

DeviceInfo DeviceInfo::Read(SDL_Renderer* renderer) {
    DeviceInfo info;
    info.operatingSystem = OperatingSystem();
    info.systemMemoryMB = SDL_GetSystemRAM();
    info.processorType = OrUnknown(KeyValue("/proc/cpuinfo", "model name", ':'));
    info.processorCount = SDL_GetCPUCount();
    ReadGraphics(renderer, info);
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // If one half is absent the other stands alone, without a stray space; if both are, the result
    // is "unknown".
    info.deviceModel = OrUnknown(vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product);
    char host[256] = {};
    // The last byte of the zeroed buffer is never offered to gethostname, so a name cut short
    // still ends in a terminator.
    info.deviceName = OrUnknown(gethostname(host, sizeof host - 1) == 0 ? host : "");
    info.deviceType = "Desktop";
    info.deviceUniqueIdentifier = DeviceIdentifier();
    return info;
}

}  // namespace QORVA::Basic
