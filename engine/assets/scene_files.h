// SceneFiles: the program's scenes, read from files of the template format (template_document.h)
// in a scenes folder (AssetFolders::Current().scenes: assets/Scenes, or a package's Scenes): "build.json" lists the
// scene names in build order
// (["Start"]) and "<name>.json" holds each scene's top-level objects.
//
// Use() gives the world the build list and a scene builder that reads the scene's file each
// time the scene loads. A scene file that fails to read or build is logged at error level with
// the file and the place, and nothing of it enters the world.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/template_view.h"

namespace engine {

class World;

class SceneFiles {
public:
    static std::string BuiltInDirectory();  // the platform's scenes folder

    // Throws ContentError when the build list is missing or broken.
    static void Use(World& world, const std::string& directory);
    static std::vector<std::string> ReadBuildList(const std::string& directory);
    // Reads one scene file for looking at its contents, unbuilt; throws ContentError naming the
    // file and the place.
    static TemplateView Read(const std::string& directory, const std::string& name);
    // Reads one scene file and builds it in the current world without waking it (the trial copy
    // goes at the world's next flush); throws ContentError.
    static void Check(const std::string& directory, const std::string& name);
};

}  // namespace engine
