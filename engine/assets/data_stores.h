// DataStores: where the two data stores beside the resource store live on this platform.
//
// - Packaged: files shipped with the program (AssetFolders::Current().packaged: the source
//   tree's assets/Packaged, or a package's Packaged folder), read only.
// - Persistent: the program's writable storage, SDL's per-application folder (on the desktop
//   $XDG_DATA_HOME/cabinet-catch or ~/.local/share/cabinet-catch; on a phone the application's
//   internal storage); made on first use. Empty when the system offers none.
// Both can be pointed elsewhere (tests, tools). Main thread only.
#pragma once

#include <string>

namespace engine {

class DataStores {
public:
    static std::string PackagedDirectory();
    static void SetPackagedDirectory(std::string directory);  // empty: back to the default

    static std::string PersistentDirectory();
    static void SetPersistentDirectory(std::string directory);  // empty: back to the default
};

}  // namespace engine
