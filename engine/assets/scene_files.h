// SceneFiles: the program's scenes, read from files of the template format (template_document.h)
// in a scenes folder (assets/Scenes): "build.json" lists the scene names in build order
// (["Start"]) and "<name>.json" holds each scene's top-level objects.
//
// Use() gives the world the build list and a scene builder that reads the scene's file each
// time the scene loads. A scene file that fails to read or build is logged at error level with
// the file and the place, and nothing of it enters the world.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class World;

class SceneFiles {
public:
    static std::filesystem::path BuiltInDirectory();  // <source>/assets/Scenes

    // Throws ContentError when the build list is missing or broken.
    static void Use(World& world, const std::filesystem::path& directory);
    static std::vector<std::string> ReadBuildList(const std::filesystem::path& directory);
    // Reads one scene file and builds it in the current world without waking it (the trial copy
    // goes at the world's next flush); throws ContentError.
    static void Check(const std::filesystem::path& directory, const std::string& name);
};

}  // namespace engine
