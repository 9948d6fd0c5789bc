/*
 * Turns scene files on disk into objects in a world. A scene name is checked and joined to the
 * directory, its file is read and parsed into a template document, and that document is then
 * either handed out as a view, built as a trial, or built when the world loads the scene. Files
 * are read again on each request, as nothing is kept here between calls.
 */
#include "engine/assets/scene_files.h"

#include "engine/assets/resource_store.h"
#include "engine/assets/template_document.h"
#include "engine/log/log.h"
#include "engine/platform/asset_folders.h"
#include "engine/platform/files.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

std::string ReadText(const std::string& file) {
    std::optional<std::string> text = Files::Read(file);
    if (!text) throw ContentError(file + ": cannot be read");
    return std::move(*text);
}

std::unique_ptr<detail::TemplateDocument> ReadScene(const std::string& directory, const std::string& name) {
    try {
        // Refuses names that would step out of the directory. The error is rethrown as
        // ContentError, the type the scene builder in Use catches.
        ResourceStore::CheckPath(name, false);
    } catch (const AssetError& e) {
        throw ContentError("scene '" + name + "': " + e.what());
    }
    std::string file = Files::Join(directory, name + ".json");
    return detail::ReadTemplateDocument(ReadText(file), file, true);
}

}  // namespace

TemplateView SceneFiles::Read(const std::string& directory, const std::string& name) {
    return TemplateView(ReadScene(directory, name));
}

std::string SceneFiles::BuiltInDirectory() { return AssetFolders::Current().scenes; }

std::vector<std::string> SceneFiles::ReadBuildList(const std::string& directory) {
    std::string file = Files::Join(directory, "build.json");
    Json j;
    try {
        // The last two arguments make the parser throw on bad syntax and skip comments in the
        // file.
        j = Json::parse(ReadText(file), nullptr, true, true);
    } catch (const Json::exception& e) {
        throw ContentError(file + ": " + e.what());
    }
    if (!j.is_array()) throw ContentError(file + ": expected an array of scene names");
    std::vector<std::string> names;
    for (size_t i = 0; i < j.size(); ++i) {
        // The message gives the index counted from zero: ["Start", ""] fails with "[1]: expected a
        // scene name". Duplicate names are kept, and an empty array gives an empty list.
        if (!j[i].is_string() || j[i].get<std::string>().empty())
            throw ContentError(file + ": [" + std::to_string(i) + "]: expected a scene name");
        names.push_back(j[i].get<std::string>());
    }
    return names;
}

void SceneFiles::Check(const std::string& directory, const std::string& name) {
    detail::TryBuildTemplateDocument(*ReadScene(directory, name));
}

void SceneFiles::Use(World& world, const std::string& directory) {
    // The list is read first, so a broken one throws before the world is changed.
    world.SetBuildScenes(ReadBuildList(directory));
    // The directory is captured by value because the world calls the builder long after Use has
    // returned.
    world.SetSceneBuilder([directory](World&, const Scene& scene) {
        try {
            auto document = ReadScene(directory, scene.name);
            detail::BuildTemplateDocument(*document, nullptr);
        } catch (const ContentError& e) {
            Log::Error(std::string("scene '") + scene.name + "' was not loaded: " + e.what());
        }
    });
}

}  // namespace engine
