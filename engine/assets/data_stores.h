// DataStores: where the two data stores beside the resource store live on this platform.
//
// - Packaged: files shipped with the program (assets/Packaged of the source tree), read only.
// - Persistent: the program's writable storage, $XDG_DATA_HOME/cabinet-catch, or
//   ~/.local/share/cabinet-catch when XDG_DATA_HOME is unset; made on first use.
// Both can be pointed elsewhere (tests, tools). Main thread only.
#pragma once

#include <filesystem>

namespace engine {

class DataStores {
public:
    static std::filesystem::path PackagedDirectory();
    static void SetPackagedDirectory(std::filesystem::path directory);  // empty: back to the default

    static std::filesystem::path PersistentDirectory();
    static void SetPersistentDirectory(std::filesystem::path directory);  // empty: back to the default
};

}  // namespace engine
