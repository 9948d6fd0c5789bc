#include "engine/assets/data_stores.h"

#include <cstdlib>

namespace engine {
namespace fs = std::filesystem;
namespace {

fs::path& PackagedOverride() {
    static fs::path path;
    return path;
}
fs::path& PersistentOverride() {
    static fs::path path;
    return path;
}

fs::path XdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) / ".local" / "share" : fs::temp_directory_path();
}

}  // namespace

fs::path DataStores::PackagedDirectory() {
    if (!PackagedOverride().empty()) return PackagedOverride();
    return fs::path(CC_SOURCE_DIR) / "assets" / "Packaged";
}

void DataStores::SetPackagedDirectory(fs::path directory) { PackagedOverride() = std::move(directory); }

fs::path DataStores::PersistentDirectory() {
    if (!PersistentOverride().empty()) return PersistentOverride();
    fs::path dir = XdgDataHome() / "cabinet-catch";
    std::error_code ec;
    fs::create_directories(dir, ec);  // a failure shows in the read or write that follows
    return dir;
}

void DataStores::SetPersistentDirectory(fs::path directory) { PersistentOverride() = std::move(directory); }

}  // namespace engine
