// AssetFolders: where the files the program ships with are on this platform — the resource
// roots, the scenes, the packaged data store and the bundled font.
//
// - A package is one folder laid out as an application package's assets: Resources/ (authored
//   content with the cooked pictures among it), Scenes/, Packaged/, Fonts/ and the index that
//   lists them all (Files::kIndexName). On a phone the package is the APK's assets themselves.
// - A desktop build reads the source tree's assets/ folders, with the pictures and the font that
//   the build made in front of them, so content can be edited without packaging.
// - Current() is what the stores start from; Use() changes it (the command line's --assets, and
//   tests). Main thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct AssetFolders {
    std::vector<std::string> resources;  // the resource roots, searched in this order
    std::string scenes;
    std::string packaged;
    std::string font;  // the font every text is drawn with

    static constexpr const char* kFontFile = "Fonts/GameSans.ttf";  // inside a package

    // The package at `top` ("" for the application package's own assets).
    static AssetFolders Package(const std::string& top);
    // What this build ships with: a package on a phone, the source tree and build on the desktop.
    static AssetFolders BuiltIn();

    static const AssetFolders& Current();
    static void Use(AssetFolders folders);
};

}  // namespace engine
